/*
 * Gathers a range, a report type and the ticked kinds of event into one parameter set and sends
 * the printer the command built from it. The range type decides which pair of fields is shown and
 * can force the report type; the report type decides which kinds the list offers and whether one
 * or several may be ticked. Because of that dependence, ReportTypeChange fills the list before
 * RangeTypeChange settles visibility and layout. ButtonSendClick then reads the widgets as they
 * stand, so the order of the combo and list items is part of what is sent.
 */
#include "Operations.Views.EventsReport.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Reports.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

using App::ExceptionGuard::Slot;

namespace {

// Indexes of RangeType's items, completed by RangeByTime (2) in the class; they must follow the
// order in which the constructor adds the items.
constexpr int EventsByNumbers = 0;
constexpr int EventsByDates = 1;

// Report types 0 and 1: any of these; the index is the bit sent.
constexpr std::array<const char*, 5> OnlineEventKinds = {
    TRANSLATABLE("Paragony"),
    TRANSLATABLE("Faktury"),
    TRANSLATABLE("Raporty dobowe"),
    TRANSLATABLE("Zmiany stawek"),
    TRANSLATABLE("Rozliczenie ulg"),
};

// Report type 2: one at most; the index is the code sent.
constexpr std::array<const char*, 15> SoftwareEventKinds = {
    TRANSLATABLE("Wszystkie zdarzenia"),
    TRANSLATABLE("Stawki VAT"),
    TRANSLATABLE("Zmiana waluty"),
    TRANSLATABLE("Fiskalizacja"),
    TRANSLATABLE("Zamknięcie trybu fiskalnego"),
    TRANSLATABLE("Zmiana daty/czasu"),
    TRANSLATABLE("Adres repozytorium"),
    TRANSLATABLE("Adres źródła aktualizacji aplikacji"),
    TRANSLATABLE("Klucz publiczny kasy"),
    TRANSLATABLE("Zmiana aplikacji"),
    TRANSLATABLE("Adres punktu sprzedaży"),
    TRANSLATABLE("Awaria zasilania"),
    TRANSLATABLE("Blokada sprzedaży"),
    TRANSLATABLE("Błąd aktualizacji aplikacji"),
    TRANSLATABLE("Błąd licznika wydruków"),
};

// The data type is set before the value. The width is only a starting one, as LayOutFields sets it
// again, but the height of 24 is kept from here on.
TDateTimeSelector* AddSelector(QWidget* parent, DateTimeSelector::TDataType type, TDateTime value, int width)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(type);
    selector->SetDateTime(value);
    selector->resize(width, 24);
    return selector;
}

TDateTime Today()
{
    return Common::Conversions::EncodeDate(QDate::currentDate());
}

TDateTime Now()
{
    return Common::Conversions::EncodeDateTime(QDateTime::currentDateTime());
}

} // namespace

// The ranges start filled in: 30 days back for dates, one day back for dates with times, both
// ending now. The number fields start empty.
TEventsReportView::TEventsReportView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Raport zdarzeń")))
    , RangeTypeLabel(AddLabel(QStringLiteral("RangeTypeLabel"), QStringLiteral(TRANSLATABLE("Zakres raportu"))))
    , RangeType(AddCombo(QStringLiteral("RangeType"),
          { QStringLiteral(TRANSLATABLE("Numerami raportów dobowych")), QStringLiteral(TRANSLATABLE("Datami")),
              QStringLiteral(TRANSLATABLE("Czasem")) },
          0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , FromNumber(AddEdit(QStringLiteral("FromNumber"), QString()))
    , ToNumber(AddEdit(QStringLiteral("ToNumber"), QString()))
    , FromDate(AddSelector(this, DateTimeSelector::dtDate, Today() - 30, 211))
    , ToDate(AddSelector(this, DateTimeSelector::dtDate, Today(), 211))
    , FromDateTime(AddSelector(this, DateTimeSelector::dtDateTime, Now() - 1, 270))
    , ToDateTime(AddSelector(this, DateTimeSelector::dtDateTime, Now(), 270))
    , ReportTypeLabel(AddLabel(QStringLiteral("ReportTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj raportu"))))
    , ReportType(AddCombo(QStringLiteral("ReportType"),
          { QStringLiteral(TRANSLATABLE("Szczegółowy (kasy online)")),
              QStringLiteral(TRANSLATABLE("Podsumowanie (kasy online)")),
              QStringLiteral(TRANSLATABLE("Dla kas mających postać oprogramowania")) },
          0))
    , OptionsLabel(AddLabel(QStringLiteral("OptionsLabel"), QStringLiteral(TRANSLATABLE("Zdarzenia do uwzględnienia"))))
    , Options(new QListWidget(this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    Options->setObjectName(QStringLiteral("Options"));
    Options->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(RangeType, &QComboBox::activated, this, Slot([this] { RangeTypeChange(); }));
    connect(ReportType, &QComboBox::activated, this, Slot([this] { ReportTypeChange(); }));
    // A list widget emits itemChanged for check marks set in code as well as for clicks.
    // ReportTypeChange therefore blocks the signals and OptionsClickCheck guards itself with
    // FUpdating.
    connect(Options, &QListWidget::itemChanged, this, Slot([this](QListWidgetItem* item) { OptionsClickCheck(item); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The list has to be filled here first, because RangeTypeChange fills it only for the range by
    // time.
    ReportTypeChange();
    RangeTypeChange();
}

// The number of items tells which list is loaded: 5 for the online types, 15 for the software one.
// Going from type 0 to 1 finds 5 where 5 are needed and changes nothing; going to type 2 finds 5
// where 15 are needed and rebuilds. Should both arrays ever have the same length, this test could
// no longer tell them apart.
void TEventsReportView::ReportTypeChange()
{
    const bool software = ReportType->currentIndex() == SoftwareReport;
    const int needed = software ? int(SoftwareEventKinds.size()) : int(OnlineEventKinds.size());
    // Check marks survive a change between the two online report types.
    if (Options->count() == needed)
        return;
    // Without the blocker each new item's flags and check state would run OptionsClickCheck, which
    // for the software report would move the single check mark to the item just added.
    const QSignalBlocker blocker(Options);
    Options->setUpdatesEnabled(false);
    Options->clear();
    for (int i = 0; i < needed; ++i) {
        auto* item = new QListWidgetItem(
            Translate(QString::fromUtf8(software ? SoftwareEventKinds[i] : OnlineEventKinds[i])), Options);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The single-choice list starts with its first item ticked, so a code is chosen from the
        // outset; the online list starts with nothing ticked.
        item->setCheckState(software && i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    Options->setUpdatesEnabled(true);
}

// Makes the software report's check boxes act like radio buttons. With item 0 ticked, a click on
// item 4 ticks 4 and the loop clears 0. A second click on item 4 unticks it, and the loop ticks it
// again, so the choice can't be emptied by clicking. The online types return early and keep
// several marks.
void TEventsReportView::OptionsClickCheck(QListWidgetItem* item)
{
    if (FUpdating || !item || ReportType->currentIndex() != SoftwareReport)
        return;
    // Single choice: the clicked item stays checked, every other goes.
    FUpdating = true;
    // Each state changed here emits itemChanged and enters this method again; FUpdating makes
    // those nested calls return at once.
    for (int i = 0; i < Options->count(); ++i)
        Options->item(i)->setCheckState(Options->item(i) == item ? Qt::Checked : Qt::Unchecked);
    Options->setCurrentItem(item);
    FUpdating = false;
}

// The three pairs share one place on the form, so exactly one may be visible. The hidden pairs are
// disabled too but keep their values for when their range is chosen again.
void TEventsReportView::RangeTypeChange()
{
    const int range = RangeType->currentIndex();
    const auto showPair = [](QWidget* from, QWidget* to, bool shown) {
        for (QWidget* field : { from, to }) {
            field->setVisible(shown);
            field->setEnabled(shown);
        }
    };
    showPair(FromNumber, ToNumber, range == EventsByNumbers);
    showPair(FromDate, ToDate, range == EventsByDates);
    showPair(FromDateTime, ToDateTime, range == RangeByTime);
    // A range by time goes only with the software report. Setting the index in code does not emit
    // activated, so the list has to be rebuilt by an explicit call.
    if (range == RangeByTime) {
        ReportType->setCurrentIndex(SoftwareReport);
        ReportTypeChange();
    }
    // The report type is locked while the range is by time; on leaving that range it is unlocked
    // but stays at the software report. The list is hidden, not cleared, so ButtonSendClick still
    // gathers its marks.
    ReportType->setEnabled(range != RangeByTime);
    Options->setVisible(range != RangeByTime);
    OptionsLabel->setVisible(range != RangeByTime);
    LayOutFields();
}

// Indexes set in code do not emit activated, so both handlers run again, in the constructor's
// order.
void TEventsReportView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    ReportTypeChange();
    RangeTypeChange();
}

// Only sending is held back; the range and the options can still be edited.
void TEventsReportView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TEventsReportView::ButtonSendClick()
{
    TEventsReportParams params;
    params.RangeTypeIndex = RangeType->currentIndex();
    params.ReportTypeIndex = ReportType->currentIndex();
    params.FromNumber = FromNumber->text().trimmed();
    params.ToNumber = ToNumber->text().trimmed();
    const bool withTime = params.RangeTypeIndex == RangeByTime;
    // For a range of numbers the plain date selectors are read as well; RangeTypeIndex tells the
    // builder which values count.
    params.FromValue = (withTime ? FromDateTime : FromDate)->DateTime();
    params.ToValue = (withTime ? ToDateTime : ToDate)->DateTime();
    params.SingleOption = -1;
    // The ticks are gathered in two forms: a bit for each ticked index and the first ticked index
    // alone, which stays -1 when nothing is ticked. Ticks at 0 and 2 add the bits 1 and 4, making
    // 5, with SingleOption 0; a single tick at 4 adds 16, with SingleOption 4. The bound of 31
    // keeps the shift within a positive int.
    for (int i = 0; i < Options->count() && i < 31; ++i) {
        if (Options->item(i)->checkState() != Qt::Checked)
            continue;
        params.OptionFlags |= 1 << i;
        if (params.SingleOption < 0)
            params.SingleOption = i;
    }
    // The session is fetched inside the runner, so getting it and the exchange itself both count
    // as the busy action.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::Reports::BuildEventsReportCommand(params, session.OutputCodePage()));
    });
}

// Works from the right edge inwards and gives the range combo what is left. In a view 600 wide
// with a range of numbers, the right field starts at 600 - 8 - 110 = 482 and the left one at 482 -
// 8 - 110 = 364. The combo never gets narrower than 60. The widths depend on the range, so
// RangeTypeChange calls this as well as ArrangeControls.
void TEventsReportView::LayOutFields()
{
    const int range = RangeType->currentIndex();
    const int fieldWidth = range == RangeByTime ? 250 : range == EventsByDates ? 160 : 110;
    const int toLeft = width() - 8 - fieldWidth;
    const int fromLeft = toLeft - 8 - fieldWidth;
    for (QWidget* field : std::initializer_list<QWidget*> { FromNumber, FromDate, FromDateTime })
        field->setGeometry(fromLeft, 41, fieldWidth, field->height());
    for (QWidget* field : std::initializer_list<QWidget*> { ToNumber, ToDate, ToDateTime })
        field->setGeometry(toLeft, 41, fieldWidth, field->height());
    FromLabel->setGeometry(fromLeft, 24, fieldWidth, FromLabel->height());
    ToLabel->setGeometry(toLeft, 24, fieldWidth, ToLabel->height());
    const int rangeWidth = qMax(60, fromLeft - 8 - Margin);
    RangeTypeLabel->setGeometry(Margin, 24, rangeWidth, RangeTypeLabel->height());
    RangeType->setGeometry(Margin, 41, rangeWidth, RangeType->height());
}

// The button is placed first, because the list is stretched down to its top edge.
void TEventsReportView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutFields();
    LayOutRow(66, { ReportType }, { ReportTypeLabel });
    OptionsLabel->setGeometry(Margin, 108, qMax(0, width() - 2 * Margin), OptionsLabel->height());
    StretchDownTo(Options, 125, ButtonSend->y());
}
