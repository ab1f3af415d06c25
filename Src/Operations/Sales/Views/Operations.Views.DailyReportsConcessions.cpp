/*
 * Reads concession values for a range of daily reports and shows them as text. The range type
 * decides which pair of inputs is visible, dates or numbers, and which of two range commands opens
 * the read. After that command the same block request is repeated until an answer is marked as the
 * last or the request limit is reached. The lines gather in a local list, which a scope guard
 * writes to the memo when the read ends, however it ends.
 */
#include "Operations.Views.DailyReportsConcessions.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Tickets.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace Tickets = Protocol::Commands::Tickets;
using App::ExceptionGuard::Slot;

namespace {

// The day is today shifted by whole months: -12 gives the same day a year ago and 0 gives today.
// Where the target month is shorter, Qt takes its last day, so 29 February 2024 less 12 months is
// 28 February 2023.
TDateTimeSelector* MakeReportDaySelector(QWidget* parent, int monthsFromToday)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate().addMonths(monthsFromToday)));
    return selector;
}

// Shows the lines collected when it goes, also when the read failed.
class TShowLines
{
public:
    TShowLines(QPlainTextEdit* memo, const QStringList& lines)
        : FMemo(memo)
        , FLines(lines)
    {
    }
    ~TShowLines() { FMemo->setPlainText(FLines.join(QLatin1Char('\n'))); }
    // A copy would write the memo a second time from its own destructor.
    TShowLines(const TShowLines&) = delete;
    TShowLines& operator=(const TShowLines&) = delete;

private:
    QPlainTextEdit* FMemo;
    // Held by reference so that the destructor sees lines added after construction. The list must
    // therefore outlive this object.
    const QStringList& FLines;
};

} // namespace

TDailyReportsConcessionsView::TDailyReportsConcessionsView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Odczyt wartości ulg z zakresu raportów dobowych")))
    , RangeTypeLabel(AddLabel(QStringLiteral("RangeTypeLabel"), QString::fromUtf8(TRANSLATABLE("Zakres raportów"))))
    , RangeType(AddCombo(QStringLiteral("RangeType"),
          { QString::fromUtf8(TRANSLATABLE("Zakres raportów określony za pomocą dat")),
              QString::fromUtf8(TRANSLATABLE("Zakres raportów określony za pomocą numerów")) },
          ByDates))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QString::fromUtf8(TRANSLATABLE("Od"))))
    , FromNumber(AddEdit(QStringLiteral("FromNumber"), QStringLiteral("0")))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QString::fromUtf8(TRANSLATABLE("Do"))))
    , ToNumber(AddEdit(QStringLiteral("ToNumber"), QStringLiteral("10000")))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QString::fromUtf8(TRANSLATABLE("Odczytane dane"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), QString::fromUtf8(TRANSLATABLE("Odbierz")),
          QStringLiteral("fiscalprinterread")))
    , FFromDate(MakeReportDaySelector(this, -12))
    , FToDate(MakeReportDaySelector(this, 0))
{
    Data->setReadOnly(true);
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Operations::Views::FitDropDownCount(RangeType);
    connect(RangeType, &QComboBox::activated, this, Slot([this] { RangeTypeChange(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // Hides the pair of inputs that the initial range type does not use, before the form is first
    // shown.
    RangeTypeChange();
}

void TDailyReportsConcessionsView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TDailyReportsConcessionsView::AfterLoadState()
{
    // A loaded index does not raise activated, so the visible pair is matched to it here.
    RangeTypeChange();
}

void TDailyReportsConcessionsView::RangeTypeChange()
{
    // The date selectors lie on the same spot as the number fields, so one pair must be hidden
    // whenever the other is shown.
    const bool byDates = RangeType->currentIndex() == ByDates;
    for (QWidget* selector : std::initializer_list<QWidget*> { FFromDate, FToDate }) {
        selector->setVisible(byDates);
        selector->setEnabled(byDates);
    }
    for (QWidget* edit : std::initializer_list<QWidget*> { FromNumber, ToNumber }) {
        edit->setVisible(!byDates);
        edit->setEnabled(!byDates);
    }
}

void TDailyReportsConcessionsView::ButtonReadClick()
{
    // Declared outside the lambda so that it is still alive when the guard inside reads it.
    QStringList lines;
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        // Created before the first exchange. If the range command throws, the memo is emptied
        // rather than left with an earlier read; if the third block fails, the lines of the first
        // two are shown.
        const TShowLines show(Data, lines);
        TDeviceSession& session = Device();
        // The range goes as typed or as the selectors give it, unchecked.
        if (RangeType->currentIndex() == ByDates)
            session.ExecuteChecked(Tickets::BuildDailyReportsRangeRequest(FFromDate->DateTime(), FToDate->DateTime()));
        else
            session.ExecuteChecked(Tickets::BuildDailyReportsNumberRangeRequest(
                FromNumber->text().trimmed(), ToNumber->text().trimmed(), session.OutputCodePage()));
        // The lines of a block are added before its Last mark is tested, so the closing block
        // counts too. The limit keeps the loop finite when no answer carries the mark.
        for (int request = 0; request < MaxBlockRequests; ++request) {
            // This request is a constant and names no range, so the range command above has to go
            // first.
            const QByteArray answer = session.SendAndReceive(Tickets::ConcessionValuesRequest, true, true);
            const Tickets::TConcessionValues values = Tickets::ParseConcessionValues(QString::fromLatin1(answer));
            lines << values.Lines;
            if (values.Last)
                break;
        }
    });
}

void TDailyReportsConcessionsView::ArrangeControls()
{
    LayOutButtons({ ButtonRead });
    LayOutRow(22, { RangeType }, { RangeTypeLabel });
    // Must run before the selectors are placed, since they copy position and height from these
    // fields, hidden or not. Their width is the smaller of field and size hint: a field 300 wide
    // with a hint of 120 gives 120, and a field 80 wide gives 80.
    LayOutRow(64, { FromNumber, ToNumber }, { FromLabel, ToLabel });
    // Where the numbers stand, as wide as their fields need.
    for (const auto& [selector, number] : { std::pair { FFromDate, FromNumber }, std::pair { FToDate, ToNumber } })
        selector->setGeometry(
            number->x(), number->y(), std::min(number->width(), selector->sizeHint().width()), number->height());
    DataLabel->setGeometry(Margin, 106, width() - 2 * Margin, DataLabel->height());
    StretchDownTo(Data, 123, ButtonRead->y());
}
