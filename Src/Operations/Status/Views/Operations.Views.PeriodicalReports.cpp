/*
 * Collects the parameters of a periodical report and sends them as one command. The chosen dialect
 * decides what the report and range lists contain, and the range type decides whether the date
 * fields or the number fields show; both pairs occupy the same place. Changes therefore run in one
 * direction: ProtocolVersionChange rebuilds the lists and ends with RangeTypeChange, which
 * switches the fields. Loading the stored state follows the same order, and ButtonSendClick reads
 * the controls only when the command is built.
 */
#include "Operations.Views.PeriodicalReports.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Reports.h"
#include "Translation.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace Reports = Protocol::Commands::Reports;
using App::ExceptionGuard::Slot;

namespace {

const QString ReportTypeKey = QStringLiteral("ReportType");
const QString RangeTypeKey = QStringLiteral("RangeType");

// These are positions in RangeType, so they must match the order in which ProtocolVersionChange
// adds the entries: dates first, numbers second.
constexpr int PeriodicalByDates = 0;
constexpr int PeriodicalByNumbers = 1;
constexpr int PeriodicalFieldWidth = 160;
constexpr int MinWidthForFields = 420;

// Only marked for translation here; the text is translated each time the range list is filled.
const char* const ByDatesCaption = TRANSLATABLE("Datami raportów dobowych");
const char* const ByNumbers = TRANSLATABLE("Numerami raportów dobowych");

// The date value counts in days, so daysBack is simply subtracted: 365 starts the default range
// about a year ago and 0 ends it today.
TDateTimeSelector* AddPeriodDate(QWidget* parent, int daysBack)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()) - daysBack);
    selector->resize(PeriodicalFieldWidth, 24);
    return selector;
}

// A template because the two kind tables are separate arrays whose lengths may differ. The labels
// keep the table's order, so an index in the list is also an index in the table.
template <std::size_t N> QStringList KindLabels(const std::array<TPeriodicalReportKind, N>& kinds)
{
    QStringList labels;
    for (const TPeriodicalReportKind& kind : kinds)
        labels << Translate(QString::fromUtf8(kind.Label));
    return labels;
}

} // namespace

// The report and range lists start empty with index -1, because their contents depend on the
// dialect. The call of ProtocolVersionChange at the end fills them, once all the fields it shows
// or hides exist.
TPeriodicalReportsView::TPeriodicalReportsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Raporty okresowe")))
    , ProtocolVersionLabel(
          AddLabel(QStringLiteral("ProtocolVersionLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , ProtocolVersion(AddCombo(QStringLiteral("ProtocolVersion"),
          { Translate(QStringLiteral(TRANSLATABLE("ORVANTA zgodny"))), QStringLiteral("ORVANTA") }, 0))
    , ReportTypeLabel(AddLabel(QStringLiteral("ReportTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj raportu"))))
    , ReportType(AddCombo(QStringLiteral("ReportType"), {}, -1))
    , RangeTypeLabel(AddLabel(QStringLiteral("RangeTypeLabel"), QStringLiteral(TRANSLATABLE("Zakres określony"))))
    , RangeType(AddCombo(QStringLiteral("RangeType"), {}, -1))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , FromNumber(AddEdit(QStringLiteral("FromNumber"), QString()))
    , ToNumber(AddEdit(QStringLiteral("ToNumber"), QString()))
    , FromDate(AddPeriodDate(this, 365))
    , ToDate(AddPeriodDate(this, 0))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    for (QWidget* field : std::initializer_list<QWidget*> { FromNumber, ToNumber, FromDate, ToDate })
        field->resize(PeriodicalFieldWidth, field->height());
    connect(ProtocolVersion, &QComboBox::activated, this, Slot([this] { ProtocolVersionChange(); }));
    connect(RangeType, &QComboBox::activated, this, Slot([this] { RangeTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ProtocolVersionChange();
}

// Rebuilding puts both lists back to their first entry, so an earlier choice of report or range is
// lost, even if the same dialect was picked again.
void TPeriodicalReportsView::ProtocolVersionChange()
{
    const bool compatible = ProtocolVersion->currentIndex() == 0;
    {
        // Clearing and refilling would emit currentIndexChanged for lists that are only half
        // built. The blockers last until the end of this block, before the fields are switched.
        const QSignalBlocker reportBlocker(ReportType);
        const QSignalBlocker rangeBlocker(RangeType);
        ReportType->clear();
        ReportType->addItems(compatible ? KindLabels(Reports::PeriodicalReportKinds)
                                        : KindLabels(Reports::CompatiblePeriodicalReportKinds));
        RangeType->clear();
        RangeType->addItem(Translate(QString::fromUtf8(ByDatesCaption)));
        // Ranges by number exist only in the first dialect. In the other one the list has a single
        // entry, so the number fields cannot appear.
        if (compatible)
            RangeType->addItem(Translate(QString::fromUtf8(ByNumbers)));
        for (QComboBox* list : { ReportType, RangeType }) {
            if (list->count() > 0)
                list->setCurrentIndex(0);
            Operations::Views::FitDropDownCount(list);
        }
    }
    RangeTypeChange();
}

// Shows and enables one pair of fields and hides the other. The hidden pair keeps its values, so
// switching back brings them up again. With no range chosen (index -1) both pairs are hidden.
void TPeriodicalReportsView::RangeTypeChange()
{
    const int range = RangeType->currentIndex();
    for (QWidget* field : std::initializer_list<QWidget*> { FromDate, ToDate }) {
        field->setVisible(range == PeriodicalByDates);
        field->setEnabled(range == PeriodicalByDates);
    }
    for (QWidget* field : std::initializer_list<QWidget*> { FromNumber, ToNumber }) {
        field->setVisible(range == PeriodicalByNumbers);
        field->setEnabled(range == PeriodicalByNumbers);
    }
}

void TPeriodicalReportsView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // The kind lists depend on the dialect: rebuilt first, then the stored
    // choices applied where the rebuilt lists have them.
    ProtocolVersionChange();
    const TViewStateStore& store = StateStore();
    const int report = store.ReadInteger(StateSection(), ReportTypeKey, 0);
    // A stored index may come from the other dialect or be out of range, and then the first entry
    // stays. For the range list, a stored 1 is refused when only the dates entry exists, since 1
    // is not below a count of 1.
    if (report >= 0 && report < ReportType->count())
        ReportType->setCurrentIndex(report);
    const int range = store.ReadInteger(StateSection(), RangeTypeKey, 0);
    if (range >= 0 && range < RangeType->count())
        RangeType->setCurrentIndex(range);
    // Setting the index from code does not emit activated, so the fields have to be switched by
    // hand.
    RangeTypeChange();
}

void TPeriodicalReportsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPeriodicalReportsView::ButtonSendClick()
{
    TDeviceSession& session = Device();
    TPeriodicalReportParams params;
    params.ProtocolIndex = ProtocolVersion->currentIndex();
    params.ReportTypeIndex = ReportType->currentIndex();
    params.RangeTypeIndex = RangeType->currentIndex();
    // Dates and numbers are both filled in whatever the range type; RangeTypeIndex tells the
    // builder which pair was chosen.
    params.FromDate = FromDate->DateTime();
    params.ToDate = ToDate->DateTime();
    params.FromNumber = FromNumber->text().trimmed();
    params.ToNumber = ToNumber->text().trimmed();
    params.CashName = session.OptionalCashName();
    params.CashierName = session.OptionalCashierName();
    const QByteArray command = Reports::BuildPeriodicalReportCommand(params, session.OutputCodePage());
    // An empty command means that the builder has none for this combination. The user is told so,
    // and nothing is sent.
    if (command.isEmpty()) {
        TDialog::ShowWarning(
            QStringLiteral(TRANSLATABLE("Funkcjonalność nie jest obsługiwana dla wybranego zestawu parametrów.")));
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { session.ExecuteChecked(command); });
}

void TPeriodicalReportsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { ProtocolVersion }, { ProtocolVersionLabel });
    LayOutRow(66, { ReportType }, { ReportTypeLabel });
    // The range list is moved even in a narrow view; only its width and the From and To fields
    // depend on the check below.
    RangeTypeLabel->move(Margin, 108);
    RangeType->move(Margin, 125);
    // Narrower than this the fields keep their last places.
    if (width() < MinWidthForFields)
        return;
    // Each field takes its 160 pixels plus a gap of 8, which gives 168 for one and 336 for two. In
    // a view 600 wide the From field starts at 264 and the To field at 432, and the range list
    // ends at 256, 8 pixels before the From field.
    const int toLeft = width() - 168;
    const int fromLeft = width() - 336;
    FromDate->move(fromLeft, 125);
    FromNumber->setGeometry(fromLeft, 125, PeriodicalFieldWidth, FromNumber->height());
    ToDate->move(toLeft, 125);
    ToNumber->setGeometry(toLeft, 125, PeriodicalFieldWidth, ToNumber->height());
    FromLabel->setGeometry(fromLeft, 108, PeriodicalFieldWidth, FromLabel->height());
    ToLabel->setGeometry(toLeft, 108, PeriodicalFieldWidth, ToLabel->height());
    RangeTypeLabel->resize(qMax(0, fromLeft - 8 - Margin), RangeTypeLabel->height());
    RangeType->resize(qMax(0, fromLeft - 8 - Margin), RangeType->height());
}
