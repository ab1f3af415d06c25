/*
 * Offers the switch into read-only mode as a small form: a mode, and for a settlement report its
 * type and date range. Mode decides what applies, so ModeChange runs after construction, after
 * stored values are loaded and after a user's choice. Sending goes from the confirmation, through
 * the busy wrapper, to one command built from the controls' current values.
 */
#include "Operations.Views.EndFiscalMode.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.EndFiscalMode.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace Operations::Views::EndFiscalMode {

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise stay private to this unit. The bytes are UTF-8, so the caller converts
// them with fromUtf8 before showing them.
const char* const ConfirmationText = TRANSLATABLE("Ta operacja spowoduje NIEODWRACALNE \r\n"
                                                  "przestawienie drukarki w tryb tylko do odczytu.\r\n\r\n"
                                                  "Czy rzeczywiście tego chcesz?");

} // namespace Operations::Views::EndFiscalMode

namespace {

constexpr int EndSelectorWidth = 180;
constexpr int EndSelectorHeight = 24;

TDateTimeSelector* AddEndDateSelector(QWidget* parent, TDateTime value)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(value);
    selector->resize(EndSelectorWidth, EndSelectorHeight);
    return selector;
}

// The date starts as 0 and the result of the encoding is not checked, since the first of January
// 2000 is a valid date.
TDateTime FirstOf2000()
{
    TDateTime date = 0;
    Common::Conversions::TryEncodeDate(2000, 1, 1, date);
    return date;
}

} // namespace

// QComboBox::activated fires only on a user's choice, so the closing ModeChange call sets the
// initial state: index 0, no report, report controls disabled.
TEndFiscalModeView::TEndFiscalModeView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Koniec trybu fiskalnego")))
    , ModeLabel(AddLabel(QStringLiteral("ModeLabel"), QStringLiteral(TRANSLATABLE("Tryb"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Bez wydruku raportu rozliczeniowego")),
              QStringLiteral(TRANSLATABLE("Z wydrukiem raportu rozliczeniowego")) },
          0))
    , ReportTypeLabel(
          AddLabel(QStringLiteral("ReportTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj raportu rozliczeniowego"))))
    , ReportType(AddCombo(QStringLiteral("ReportType"),
          { QStringLiteral(TRANSLATABLE("Pełny")), QStringLiteral(TRANSLATABLE("Podsumowanie")) }, 0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , FFromDate(AddEndDateSelector(this, FirstOf2000()))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , FToDate(AddEndDateSelector(this, Common::Conversions::EncodeDate(QDate::currentDate())))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    connect(Mode, &QComboBox::activated, this, Slot([this] { ModeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ModeChange();
}

// An index set by code does not emit activated, so the enabled state is brought in line with the
// loaded mode here.
void TEndFiscalModeView::AfterLoadState()
{
    ModeChange();
}

void TEndFiscalModeView::ModeChange()
{
    // Index 0 means no report and index 1 a report; an empty selection (-1) counts as no report.
    const bool withReport = Mode->currentIndex() >= 1;
    for (QWidget* control :
        std::initializer_list<QWidget*> { ReportTypeLabel, ReportType, FromLabel, FFromDate, ToLabel, FToDate })
        control->setEnabled(withReport);
}

void TEndFiscalModeView::ButtonSendClick()
{
    // A refusal returns before the device is touched.
    if (!TDialog::Confirmed(QString::fromUtf8(Operations::Views::EndFiscalMode::ConfirmationText), false))
        return;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // The dates and the report type go only with a report, whatever their
        // (disabled) controls hold.
        session.ExecuteChecked(Protocol::Commands::EndFiscalMode::BuildEndFiscalModeCommand(
            Mode->currentIndex(), FFromDate->DateTime(), FToDate->DateTime(), ReportType->currentIndex()));
    });
}

void TEndFiscalModeView::ArrangeControls()
{
    // The row is built from the right: the end date sits at the margin, the start date to its
    // left, and the report type takes what remains. The labels copy their widths from the
    // controls, so they are placed after them.
    LayOutButtons({ ButtonSend });
    const int labelTop = 24;
    ModeLabel->setGeometry(Margin, labelTop, qMax(0, width() - 2 * Margin), ModeLabel->height());
    Mode->setGeometry(Margin, labelTop + 17, qMax(0, width() - 2 * Margin), Mode->height());
    // With labelTop 24 the mode combo starts at 41, the second row's labels at 72 and its controls
    // at 89.
    const int rowLabelTop = labelTop + 48;
    const int rowTop = rowLabelTop + 17;
    FToDate->move(width() - Margin - FToDate->width(), rowTop);
    FFromDate->move(FToDate->x() - Margin - FFromDate->width(), rowTop);
    ReportType->setGeometry(Margin, rowTop, qMax(0, FFromDate->x() - 8 - Margin), ReportType->height());
    ReportTypeLabel->setGeometry(Margin, rowLabelTop, ReportType->width(), ReportTypeLabel->height());
    FromLabel->setGeometry(FFromDate->x(), rowLabelTop, FFromDate->width(), FromLabel->height());
    ToLabel->setGeometry(FToDate->x(), rowLabelTop, FToDate->width(), ToLabel->height());
}
