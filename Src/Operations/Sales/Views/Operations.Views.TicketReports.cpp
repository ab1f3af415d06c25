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

QString L(const char* text)
{
    return QString::fromUtf8(text);
}

TDateTimeSelector* MakeDaySelector(QWidget* parent, int monthsFromToday)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->resize(160, 24);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate().addMonths(monthsFromToday)));
    return selector;
}

} // namespace

TTicketReportsView::TTicketReportsView(QWidget* owner)
    : TSalesView(owner, L(TRANSLATABLE("Raporty biletowe")))
    , ReportTypeLabel(AddLabel(QStringLiteral("ReportTypeLabel"), L(TRANSLATABLE("Rodzaj raportu"))))
    , ReportType(AddCombo(QStringLiteral("ReportType"),
          { L(TRANSLATABLE("Okresowy raport dopłat")), L(TRANSLATABLE("Miesięczny raport dopłat")),
              L(TRANSLATABLE("Dobowy raport dopłat")), L(TRANSLATABLE("Raport ulg i grup ulg")),
              L(TRANSLATABLE("Raport zmian ulg i grup ulg")) },
          0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), L(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), L(TRANSLATABLE("Do"))))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), L(TRANSLATABLE("Kasjer"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QString()))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), L(TRANSLATABLE("Numer kasy"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QString()))
    , ButtonSend(
          AddButton(QStringLiteral("ButtonSend"), L(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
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
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command = Protocol::Commands::Tickets::BuildTicketReportCommand(
            ReportType->currentIndex(), from, to, Cashier->text(), CashDesk->text(), session.OutputCodePage());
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
    FToDate->move(FFromDate->x() + 176, FFromDate->y());
    ToLabel->move(FToDate->x(), 64);
    LayOutRow(114, { Cashier, CashDesk }, { CashierLabel, CashDeskLabel });
}
