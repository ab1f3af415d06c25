/*
 * Builds the ticket report view and sends the chosen report order to the device. The constructor
 * creates the widgets, presets the day range to the last twelve months and connects the button to
 * ButtonSendClick. A click reads both days, then, inside the busy run, builds one command from the
 * report index, the days, the cashier and the cash desk, checks its framing and executes it.
 * ArrangeControls places everything at fixed rows, with the two day selectors side by side.
 */
#include "Operations.Views.TicketReports.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Tickets.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// Counts from the day on which the view is constructed; a view left open past midnight keeps its
// preset. QDate::addMonths falls back to the last day of a shorter month, so 29 February 2024 with
// -12 gives 28 February 2023.
TDateTimeSelector* MakeDaySelector(QWidget* parent, int monthsFromToday)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    // ArrangeControls only moves the selectors, so this size stays and its spacing there depends
    // on it.
    selector->resize(160, 24);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate().addMonths(monthsFromToday)));
    return selector;
}

} // namespace

TTicketReportsView::TTicketReportsView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Raporty biletowe")))
    , ReportTypeLabel(AddLabel(QStringLiteral("ReportTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj raportu"))))
    , ReportType(AddCombo(QStringLiteral("ReportType"),
          { QString::fromUtf8(TRANSLATABLE("Okresowy raport dopłat")),
              QString::fromUtf8(TRANSLATABLE("Miesięczny raport dopłat")),
              QString::fromUtf8(TRANSLATABLE("Dobowy raport dopłat")),
              QString::fromUtf8(TRANSLATABLE("Raport ulg i grup ulg")),
              QString::fromUtf8(TRANSLATABLE("Raport zmian ulg i grup ulg")) },
          0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QString::fromUtf8(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QString::fromUtf8(TRANSLATABLE("Do"))))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QString::fromUtf8(TRANSLATABLE("Kasjer"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QString()))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QString::fromUtf8(TRANSLATABLE("Numer kasy"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , FFromDate(MakeDaySelector(this, -12))
    , FToDate(MakeDaySelector(this, 0))
{
    Operations::Views::FitDropDownCount(ReportType);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TTicketReportsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TTicketReportsView::ButtonSendClick()
{
    // The days go as the selectors give them, unchecked.
    const TDateTime from = FFromDate->DateTime();
    const TDateTime to = FToDate->DateTime();
    // The cashier, the cash desk and the report index are read inside the run, after the days. The
    // lambda captures by reference, so it must not outlive this method.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command = Protocol::Commands::Tickets::BuildTicketReportCommand(
            ReportType->currentIndex(), from, to, Cashier->text(), CashDesk->text(), session.OutputCodePage());
        // Checked before the send, so that an exception here keeps ExecuteChecked from being
        // reached.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TTicketReportsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { ReportType }, { ReportTypeLabel });
    FromLabel->move(Margin, 64);
    FFromDate->move(Margin, 64 + 18);
    // The step of 176 is the selector width of 160 plus a gap of 16. FFromDate must be moved
    // first, because this position and then that of ToLabel derive from it.
    FToDate->move(FFromDate->x() + 176, FFromDate->y());
    ToLabel->move(FToDate->x(), 64);
    LayOutRow(114, { Cashier, CashDesk }, { CashierLabel, CashDeskLabel });
}
