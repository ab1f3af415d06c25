/*
 * Collects a proxy address, port, user, password and one option, and sends them to the device as a
 * single command. ButtonSendClick first copies the inputs, then opens a secret scope on the
 * session and builds and runs the command inside it. Nothing is sent before the button is clicked.
 */
#include "Operations.Views.ProxySettings.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.EDocumentTypes.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.KWZ.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace KWZ = Protocol::Commands::KWZ;
using App::ExceptionGuard::Slot;
using Protocol::Commands::Fields::Trim;

TProxySettingsView::TProxySettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Ustawienia proxy")))
    , URLLabel(AddLabel(QStringLiteral("URLLabel"), QStringLiteral(TRANSLATABLE("Adres serwera proxy"))))
    , URL(AddEdit(QStringLiteral("URL"), QString()))
    , PortLabel(AddLabel(QStringLiteral("PortLabel"), QStringLiteral(TRANSLATABLE("Port serwera proxy"))))
    , Port(AddEdit(QStringLiteral("Port"), QString()))
    , UserLabel(AddLabel(QStringLiteral("UserLabel"), QStringLiteral(TRANSLATABLE("Użytkownik"))))
    , User(AddEdit(QStringLiteral("User"), QString()))
    , PasswordLabel(AddLabel(QStringLiteral("PasswordLabel"), QStringLiteral(TRANSLATABLE("Hasło"))))
    , Password(AddEdit(QStringLiteral("Password"), QString()))
    , OptionsLabel(AddLabel(QStringLiteral("OptionsLabel"), QStringLiteral(TRANSLATABLE("Opcje"))))
    , Options(Operations::Views::EDocumentTypes::AddCheckList(
          this, QStringLiteral("Options"), { QStringLiteral(TRANSLATABLE("1 - Nie używaj do synchronizacji czasu")) }))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    // The echo mode changes only what is drawn; text() still returns the typed password, which
    // ButtonSendClick needs.
    Password->setEchoMode(QLineEdit::Password);
    MarkSecret(Password);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ArrangeControls();
}

void TProxySettingsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TProxySettingsView::ButtonSendClick()
{
    const QString address = Trim(URL->text());
    const QString port = Trim(Port->text());
    // Item 0 is the single option added by the constructor, so it is there to be read.
    const bool noTimeSync = Options->item(0)->checkState() == Qt::Checked;
    // User and password are not trimmed, as a space at either end may belong to them.
    const QString user = User->text();
    const QString password = Password->text();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // The scope needs a name: an unnamed temporary would end with its own statement, before
        // the command carrying the password is run.
        const TDeviceSession::TSecretScope secret(session, KWZ::MaskProxyPassword);
        session.ExecuteChecked(
            KWZ::BuildProxySettingsCommand(address, port, noTimeSync, user, password, session.OutputCodePage()));
    });
}

void TProxySettingsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { URL, Port }, { URLLabel, PortLabel });
    LayOutRow(70, { User, Password }, { UserLabel, PasswordLabel });
    OptionsLabel->setGeometry(Margin, 116, qMax(0, width() - 2 * Margin), OptionsLabel->height());
    // The list starts 17 below the top of its label at 116; move the two together.
    Options->setGeometry(Margin, 133, qMax(0, width() - 2 * Margin), 40);
}
