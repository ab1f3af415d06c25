/*
 * Orders the daily report, either with a date or left to confirmation on the printer's keyboard.
 * The list picks the mode, which enables the date selector and sets the flag passed with the
 * command. The chosen date lives in one variable shared by the views of this class: activation
 * copies it into the selector and saving the state copies it back, except during a snapshot.
 */
#include "Operations.Views.DailyReport.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.SessionDate.h"
#include "Protocol.Commands.Reports.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// The date between views of this class for the program's run.
TSessionDate RememberedReportDate;

// The index of the second entry of CommandType. Reordering the entries in the constructor means
// changing this too.
constexpr int WithDate = 1;

TDateTimeSelector* AddReportDate(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    selector->setGeometry(300, 42, 133, 24);
    return selector;
}

} // namespace

TDailyReportView::TDailyReportView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Raport dobowy")))
    , CommandTypeLabel(AddLabel(QStringLiteral("CommandTypeLabel"), QStringLiteral(TRANSLATABLE("Tryb potwierdzenia"))))
    , CommandType(AddCombo(QStringLiteral("CommandType"),
          { QStringLiteral(TRANSLATABLE("Wymaga potwierdzenia z klawiatury")),
              QStringLiteral(TRANSLATABLE("Nie wymaga potwierdzenia - wysyłana data")) },
          0))
    , FReportDate(AddReportDate(this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    setTabOrder(CommandType, FReportDate);
    // The signal comes from the user's choice only, not from an index set by code. That is why the
    // constructor and AfterLoadState call the handler themselves.
    connect(CommandType, &QComboBox::activated, this, Slot([this] { CommandTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    CommandTypeChange();
}

void TDailyReportView::CommandTypeChange()
{
    FReportDate->setEnabled(CommandType->currentIndex() == WithDate);
}

void TDailyReportView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    CommandTypeChange();
}

void TDailyReportView::Activate()
{
    TDedicatedViewBase::Activate();
    Operations::Views::SessionDate::RestoreSessionDate(RememberedReportDate, FReportDate);
}

void TDailyReportView::SaveState()
{
    TDedicatedViewBase::SaveState();
    // A recorder's snapshot is no choice of the user's.
    if (!InSnapshot())
        Operations::Views::SessionDate::RememberSessionDate(RememberedReportDate, FReportDate);
}

void TDailyReportView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TDailyReportView::ButtonSendClick()
{
    // An index other than 1 means no date, and so does -1, an empty selection.
    const bool noDate = CommandType->currentIndex() != WithDate;
    // Read even while the selector is disabled; noDate tells the command builder which mode
    // applies.
    const TDateTime date = FReportDate->DateTime();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(
            Protocol::Commands::Reports::BuildDailyReportCommand(noDate, date, session.IgnoredParameter(),
                session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage(), false));
    });
}

void TDailyReportView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // The selector keeps its distance from the right edge.
    FReportDate->move(width() - (DesignWidth - 300), 42);
    // Label and list end 8 before the date: at the design width it stands at 300, so they run to
    // 292. In a narrow view the minimum width of 60 takes over.
    CommandTypeLabel->setGeometry(Margin, 24, qMax(60, FReportDate->x() - 8 - Margin), CommandTypeLabel->height());
    CommandType->setGeometry(Margin, 41, qMax(60, FReportDate->x() - 8 - Margin), CommandType->height());
}
