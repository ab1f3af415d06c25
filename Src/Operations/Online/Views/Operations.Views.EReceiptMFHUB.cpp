/*
 * Edits the hub settings held by the printer: a send builds one command from the form, and a read
 * sends one query and fills the form from the answer. Both take the session inside a busy run that
 * disables the clicked button, and both keep form access outside that run. The document types pass
 * between the check list and the settings as one integer of bits, converted by the shared document
 * type helpers.
 */
#include "Operations.Views.EReceiptMFHUB.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.EDocumentTypes.h"
#include "Protocol.Commands.EDocuments.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace EDocuments = Protocol::Commands::EDocuments;
using App::ExceptionGuard::Slot;

namespace {

// Called once, while the constructor makes the address field, so a later change of the setting
// does not reach a view already built.
QString ConfiguredHubAddress()
{
    namespace K = Configuration::EDokumenty;
    return Configuration::Config().ReadString(QLatin1String(K::Section), QLatin1String(K::AdresHUBMF), QString());
}

} // namespace

TEReceiptMFHUBView::TEReceiptMFHUBView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Ustawienia dla HUB'a e-paragonowego MF")))
    , ServerAddressLabel(AddLabel(QStringLiteral("ServerAddressLabel"), QStringLiteral(TRANSLATABLE("Adres serwera"))))
    , ServerAddress(AddEdit(QStringLiteral("ServerAddress"), ConfiguredHubAddress()))
    , SendEReceiptMaxSize(AddCheck(QStringLiteral("SendEReceiptMaxSize"),
          QStringLiteral(TRANSLATABLE("Maksymalny rozmiar danych e-paragonu (w bajtach)"))))
    , EReceiptMaxSize(AddEdit(QStringLiteral("EReceiptMaxSize"), QString()))
    , SendDocumentTypes(
          AddCheck(QStringLiteral("SendDocumentTypes"), QStringLiteral(TRANSLATABLE("Wysyłane typy dokumentów"))))
    , DocumentTypes(Operations::Views::EDocumentTypes::AddCheckList(
          this, QStringLiteral("DocumentTypes"), Operations::Views::EDocumentTypes::DocumentTypeCaptions()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    // Sized before ArrangeControls, which works from the current width.
    resize(DesignWidth, 330);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ArrangeControls();
}

void TEReceiptMFHUBView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

// This and SetDocumentTypesFlags use the same helpers on the same list, so which bit belongs to
// which row is settled there and not in this view.
int TEReceiptMFHUBView::GetDocumentTypesFlags() const
{
    return Operations::Views::EDocumentTypes::CheckedBits(DocumentTypes);
}

void TEReceiptMFHUBView::SetDocumentTypesFlags(int flags)
{
    Operations::Views::EDocumentTypes::SetCheckedBits(DocumentTypes, flags);
}

void TEReceiptMFHUBView::ButtonSendClick()
{
    const QString serverAddress = ServerAddress->text();
    // Trimming serves the test alone: three blanks count as empty and stop here, before the device
    // is touched.
    if (serverAddress.trimmed().isEmpty()) {
        TDialog::ShowWarning(QStringLiteral(TRANSLATABLE("Podaj adres serwera HUB'a e-paragonowego MF.")));
        return;
    }
    // Each value goes to the builder together with its tick, also when the box is clear; the
    // builder gets both and decides what enters the command.
    const bool sendMaxSize = SendEReceiptMaxSize->isChecked();
    const QString maxSize = EReceiptMaxSize->text().trimmed();
    const bool sendDocumentTypes = SendDocumentTypes->isChecked();
    const int documentTypesFlags = GetDocumentTypesFlags();
    // The lambda holds references to the locals above, so it must finish before this method
    // returns.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(EDocuments::BuildMFHUBSettingsCommand(
            serverAddress, sendMaxSize, maxSize, sendDocumentTypes, documentTypesFlags, session.OutputCodePage()));
    });
}

void TEReceiptMFHUBView::ButtonReadClick()
{
    // Filled inside the busy run but shown only after it. When the run returns false or throws,
    // the form keeps what the user had typed.
    TEReceiptMFHUBSettings settings;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            settings = EDocuments::ParseMFHUBSettings(Protocol::Encoding::DecodeFromPrinter(
                session.SendAndReceive(QByteArrayLiteral("?EMF"), true), session.InputCodePage()));
        }))
        return;
    ServerAddress->setText(settings.ServerAddress);
    EReceiptMaxSize->setText(settings.MaxSize);
    SetDocumentTypesFlags(settings.DocumentTypesFlags);
}

void TEReceiptMFHUBView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { ServerAddress }, { ServerAddressLabel });
    // The check box takes the place of a label here, standing over the field it governs.
    LayOutRow(70, { EReceiptMaxSize }, { SendEReceiptMaxSize });
    SendDocumentTypes->setGeometry(Margin, 116, qMax(0, width() - 2 * Margin), SendDocumentTypes->height());
    // Needs the buttons laid out already, since the list ends at the top of ButtonSend.
    StretchDownTo(DocumentTypes, 135, ButtonSend->y());
}
