/*
 * Collects the data for cancelling a taxi receipt and sends it as one command. A click copies the
 * fields into a parameter record, then builds, checks and executes the command while the button is
 * held busy.
 */
#include "Operations.Views.TaxiReceiptCancel.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Taxi.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

TTaxiReceiptCancelView::TTaxiReceiptCancelView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Anulowanie paragonu taxi")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QString::fromUtf8(TRANSLATABLE("Kasjer"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QString()))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QString::fromUtf8(TRANSLATABLE("Kasa"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QString()))
    , SystemNumberLabel(AddLabel(QStringLiteral("SystemNumberLabel"), QString::fromUtf8(TRANSLATABLE("Nr systemowy"))))
    , SystemNumber(AddEdit(QStringLiteral("SystemNumber"), QString()))
    , TripTimeLabel(
          AddLabel(QStringLiteral("TripTimeLabel"), QString::fromUtf8(TRANSLATABLE("Czas trwania kursu [s]"))))
    , TripTime(AddEdit(QStringLiteral("TripTime"), QString()))
    , DistanceLabel(
          AddLabel(QStringLiteral("DistanceLabel"), QString::fromUtf8(TRANSLATABLE("Odległość przejechana [setki m]"))))
    , Distance(AddEdit(QStringLiteral("Distance"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// Switches the send button alone, so the fields can still be filled in while sending is disabled.
void TTaxiReceiptCancelView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TTaxiReceiptCancelView::ButtonSendClick()
{
    // The values are matched to the record by position, so their order must follow its
    // declaration. They go in as typed, without conversion: by the captions, a trip of 10 minutes
    // over 5 km is entered as 600 and 50.
    const TTaxiReceiptCancelParams params { Cashier->text(), CashDesk->text(), SystemNumber->text(), TripTime->text(),
        Distance->text() };
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Taxi::BuildTaxiReceiptCancelCommand(params, session.OutputCodePage());
        // Runs before anything is sent. Its result is not used, so only an exception from it can
        // keep the command from going out.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TTaxiReceiptCancelView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Cashier, CashDesk }, { CashierLabel, CashDeskLabel });
    LayOutRow(64, { SystemNumber }, { SystemNumberLabel });
    LayOutRow(106, { TripTime, Distance }, { TripTimeLabel, DistanceLabel });
}
