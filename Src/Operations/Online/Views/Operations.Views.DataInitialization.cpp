/*
 * Sends three numbers typed by the user to the printer in a single command. The click handler
 * trims the texts, then builds and executes the command inside the busy runner, using the output
 * code page of the current session. Nothing is read back, and the fields keep what was typed.
 */
#include "Operations.Views.DataInitialization.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TDataInitializationView::TDataInitializationView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Inicjalizacja danych początkowych")))
    , UniqueNumberLabel(AddLabel(QStringLiteral("UniqueNumberLabel"), QStringLiteral(TRANSLATABLE("Numer unikatowy"))))
    , UniqueNumber(AddEdit(QStringLiteral("UniqueNumber"), QString()))
    , SerialNumberLabel(AddLabel(QStringLiteral("SerialNumberLabel"), QStringLiteral(TRANSLATABLE("Numer seryjny"))))
    , SerialNumber(AddEdit(QStringLiteral("SerialNumber"), QString()))
    , MACNumberLabel(AddLabel(QStringLiteral("MACNumberLabel"), QStringLiteral(TRANSLATABLE("Numer MAC"))))
    , MACNumber(AddEdit(QStringLiteral("MACNumber"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TDataInitializationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TDataInitializationView::ButtonSendClick()
{
    using Protocol::Commands::Fields::Trim;
    // The texts are copied before the busy action starts, so the command is built from what the
    // fields held at the click. An empty field goes to the builder as an empty string.
    const QString uniqueNumber = Trim(UniqueNumber->text());
    const QString serialNumber = Trim(SerialNumber->text());
    const QString mac = Trim(MACNumber->text());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::Online::BuildDataInitializationCommand(
            uniqueNumber, serialNumber, mac, session.OutputCodePage()));
    });
}

void TDataInitializationView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // Fields and labels are paired by their position in the two lists, so both must keep the same
    // order.
    LayOutRow(24, { UniqueNumber, SerialNumber, MACNumber }, { UniqueNumberLabel, SerialNumberLabel, MACNumberLabel });
}
