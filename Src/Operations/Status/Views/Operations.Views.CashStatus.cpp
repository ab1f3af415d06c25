/*
 * Sends the cash state report of the kind picked in a two-entry list. The click handler builds the
 * command and executes it on the device session within the busy run, which is handed the button.
 * The cash desk name, cashier name and code page come from the session, not from the form.
 */
#include "Operations.Views.CashStatus.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Cash.h"
#include "Translation.h"

#include <QComboBox>
#include <QPushButton>

TCashStatusView::TCashStatusView(QWidget* owner)
    : TDeviceFormView(owner, QStringLiteral(TRANSLATABLE("Stan kasy")))
    , ReportType(AddList(QStringLiteral("ReportType"),
          { QStringLiteral(TRANSLATABLE("Drukowanie raportu niezerującego")),
              QStringLiteral(TRANSLATABLE("Drukowanie raportu zerującego")) },
          QRect(4, 24, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TCashStatusView::ButtonSendClick()
{
    // The list index goes out as the report type, so the order of the entries in the constructor
    // matters: 0 is non-zeroing, 1 is zeroing.
    const int reportType = ReportType->currentIndex();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::Cash::BuildCashStatusReportCommand(
            reportType, session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage()));
    });
}
