// The protected-memory printout views and the service inspection
// confirmation against the scripted printer: the exact orders, which inputs
// each choice enables, and what a reopened view shows.
#include "DateTimeSelector.h"
#include "OnlineSettingsTestSupport.h"
#include "Operations.Views.ProtectedMemoryDocument.h"
#include "Operations.Views.ProtectedMemoryPrintouts.h"
#include "Operations.Views.ServiceInspectionConfirmation.h"
#include "Protocol.Commands.Online.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace OnlineSettingsTest;

namespace {

// Sets the controls of three views, clicks ButtonSend and compares the exact bytes of the orders
// sent. The printouts view sends an @PR order for a range or @PML for the last document, the
// document view sends @PMR with a mask of ticked types, and the inspection view sends a short or a
// full $o order. Other tests walk through the choices to check which inputs are shown and enabled,
// then reopen the view to see what was kept. The three suites share one fixture under different
// names, so each failure points at its view.
constexpr int PrintoutsOperation = 150;
constexpr int DocumentOperation = 155;
constexpr int InspectionOperation = 120;

using PrintoutsViewTest = OnlineSettingsViewTest;
using DocumentViewTest = OnlineSettingsViewTest;
using InspectionViewTest = OnlineSettingsViewTest;

// Only adds ticks and clears none, so earlier ones stay. The rows must exist: item() returns null
// beyond the list's end.
void Tick(QListWidget* list, std::initializer_list<int> rows)
{
    for (const int row : rows)
        list->item(row)->setCheckState(Qt::Checked);
}

// Gives one value per row in row order, so a single comparison checks both the number of rows and
// each tick.
QList<bool> TickedRows(const QListWidget* list)
{
    QList<bool> ticks;
    for (int row = 0; row < list->count(); ++row)
        ticks << (list->item(row)->checkState() == Qt::Checked);
    return ticks;
}

} // namespace

TEST_F(PrintoutsViewTest, EachTypeAndRangeMakesItsOrder)
{
    auto view = Make<TProtectedMemoryPrintoutsView>(PrintoutsOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->RangeType->currentIndex(), 1);
    EXPECT_EQ(view->FromNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(view->ToNumber->text(), QStringLiteral("10000"));
    view->FromDate->SetDateTime(Date(2026, 1, 2, 3, 4, 5));
    view->ToDate->SetDateTime(Date(2026, 12, 31, 23, 59, 58));
    // The blanks and the tab must be trimmed: the orders below hold 12 and 34.
    view->FromNumber->setText(QStringLiteral(" 12 "));
    view->ToNumber->setText(QStringLiteral("34\t"));
    const QByteArray dates = "2026-01-02 03:04:05\r2026-12-31 23:59:58\r";
    // An @PR order is built from the mode, a range digit, the type and two values ended by a
    // carriage return. The range digit is not the list index: index 0 sends 2, index 1 sends 0 and
    // index 2 sends 1. So type 1, range 2, mode 1 with 12 and 34 gives "1@PR1/1/12\r34\r". The
    // digit of @PML is mapped as well: type 0 gives 0, type 1 gives 2, type 2 gives 1, and types 3
    // and 7 give 3.
    const struct
    {
        int Type, Range, Mode;
        QByteArray Expected;
    } cases[] = {
        // "Wszystkie" whatever the edits hold.
        { 0, 0, 0, "0@PR2/0/0\r0\r" },
        { 0, 1, 0, "0@PR0/0/" + dates },
        { 1, 2, 1, "1@PR1/1/12\r34\r" },
        { 8, 2, 0, "0@PR1/8/12\r34\r" },
        // The last document: receipts, invoices, reports, any other type.
        { 0, 3, 0, "0@PML0/" },
        { 1, 3, 0, "0@PML2/" },
        { 2, 3, 1, "1@PML1/" },
        { 3, 3, 0, "0@PML3/" },
        { 7, 3, 0, "0@PML3/" },
        // Events know only the first two ranges.
        { 4, 0, 0, "0@PR2/4/0\r0\r" },
        { 4, 1, 1, "1@PR0/4/" + dates },
    };
    for (const auto& c : cases) {
        // The type goes first because it decides how many ranges the list offers; a range chosen
        // before it could be replaced.
        Choose(view->PrintoutType, c.Type);
        Choose(view->RangeType, c.Range);
        Choose(view->PrintingMode, c.Mode);
        view->ButtonSend->click();
        EXPECT_EQ(Sent().last(), c.Expected) << c.Type << " " << c.Range;
    }
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();

    // Every field is taken whatever the range.
    Choose(view->PrintoutType, 0);
    Choose(view->RangeType, 0);
    // Range 0 uses neither numbers nor dates in its order, yet all four come back, the numbers
    // already trimmed.
    const TProtectedMemoryPrintouts printouts = view->GetPrintouts();
    EXPECT_EQ(printouts.FromNumber, QStringLiteral("12"));
    EXPECT_EQ(printouts.ToNumber, QStringLiteral("34"));
    EXPECT_EQ(printouts.FromDate, Date(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(printouts.ToDate, Date(2026, 12, 31, 23, 59, 58));

    // The printer's refusal is the checked command's error.
    Model.Fail("@PML", 5);
    // Range 3 is what makes the view send @PML, the command set to fail with code 5.
    Choose(view->RangeType, 3);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], EDeviceCommandFailed(5).Message());
}

TEST_F(PrintoutsViewTest, TheRangeListFollowsTheType)
{
    auto view = Make<TProtectedMemoryPrintoutsView>(PrintoutsOperation);
    struct TStep
    {
        int Type; // -1 keeps it
        int Range; // -1 keeps it
        int Count, Selected;
        bool Labels, SelectorsShown, SelectorsEnabled, NumbersShown;
    };
    // The steps are cumulative: each starts from the state the previous one left, so their order
    // matters. Changing to events cuts the list from four ranges to two, and a choice of 2 or 3
    // falls back to 1, the dates. Returning to another type restores four entries but not the lost
    // choice, which stays 1. The date selectors are hidden only for the number range; ranges 0 and
    // 3 show them disabled.
    const TStep steps[] = {
        { -1, -1, 4, 1, true, true, true, false },
        { -1, 0, 4, 0, false, true, false, false },
        { -1, 2, 4, 2, true, false, false, true },
        { -1, 3, 4, 3, false, true, false, false },
        // Events while the last document is chosen: dates, not "Wszystkie".
        { 4, -1, 2, 1, true, true, true, false },
        { 0, -1, 4, 1, true, true, true, false },
        { -1, 2, 4, 2, true, false, false, true },
        { 4, -1, 2, 1, true, true, true, false },
        { -1, 0, 2, 0, false, true, false, false },
        // "Wszystkie" stays "Wszystkie" both ways.
        { 6, -1, 4, 0, false, true, false, false },
        { 4, -1, 2, 0, false, true, false, false },
        // Another type of four ranges keeps the list and its choice.
        { 1, 2, 4, 2, true, false, false, true },
        { 8, -1, 4, 2, true, false, false, true },
    };
    for (const TStep& step : steps) {
        if (step.Type >= 0)
            Choose(view->PrintoutType, step.Type);
        if (step.Range >= 0)
            Choose(view->RangeType, step.Range);
        // Names the type and range actually selected, as a step may keep either with -1.
        const std::string where = std::to_string(view->PrintoutType->currentIndex()) + " "
            + std::to_string(view->RangeType->currentIndex());
        EXPECT_EQ(view->RangeType->count(), step.Count) << where;
        EXPECT_EQ(view->RangeType->currentIndex(), step.Selected) << where;
        EXPECT_EQ(view->FromLabel->isEnabled(), step.Labels) << where;
        EXPECT_EQ(view->ToLabel->isEnabled(), step.Labels) << where;
        for (TDateTimeSelector* selector : { view->FromDate, view->ToDate }) {
            // isHidden() tells whether the widget itself was hidden; isVisible() would also be
            // false while its window is not shown.
            EXPECT_EQ(!selector->isHidden(), step.SelectorsShown) << where;
            EXPECT_EQ(selector->isEnabled(), step.SelectorsEnabled) << where;
        }
        for (QLineEdit* edit : { view->FromNumber, view->ToNumber }) {
            EXPECT_EQ(!edit->isHidden(), step.NumbersShown) << where;
            EXPECT_EQ(edit->isEnabled(), step.NumbersShown) << where;
        }
    }
    EXPECT_EQ(view->RangeType->itemText(3), QStringLiteral("Ostatni dokument"));

    // Left with events and dates, it reopens so.
    Choose(view->PrintoutType, 4);
    Choose(view->RangeType, 1);
    Choose(view->PrintingMode, 1);
    view->FromNumber->setText(QStringLiteral("5"));
    view = Reopen(std::move(view), PrintoutsOperation);
    EXPECT_EQ(view->PrintoutType->currentIndex(), 4);
    // Two entries show that the restored type shaped the list again; the range index alone would
    // not tell, as 1 is also the starting choice.
    EXPECT_EQ(view->RangeType->count(), 2);
    EXPECT_EQ(view->RangeType->currentIndex(), 1);
    EXPECT_EQ(view->PrintingMode->currentIndex(), 1);
    EXPECT_EQ(view->FromNumber->text(), QStringLiteral("5"));
    EXPECT_TRUE(view->FromDate->isEnabled());
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
}

TEST_F(DocumentViewTest, TheTickedTypesAndTheRangeMakeTheOrder)
{
    auto view = Make<TProtectedMemoryDocumentView>(DocumentOperation);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->DocumentType->count(), 9);
    EXPECT_EQ(TickedRows(view->DocumentType), QList<bool>(9, false));
    EXPECT_EQ(view->RangeType->currentIndex(), 1);
    view->FromDateAndTime->SetDateTime(Date(2026, 3, 4, 5, 6, 7));
    view->ToDateAndTime->SetDateTime(Date(2026, 3, 5, 0, 0, 0));

    // None ticked is sent as it is.
    view->ButtonSend->click();
    // The click above used the starting range 1 and the untouched numbers, hence "0/0\r10000\r" in
    // the first order.
    Choose(view->RangeType, 2);
    Tick(view->DocumentType, { 1, 3 });
    view->FromNumber->setText(QStringLiteral(" 100 "));
    view->ToNumber->setText(QStringLiteral("200"));
    view->ButtonSend->click();
    // Replaces the two ticks with all nine; the range then changes to dates before the third
    // order.
    view->SelectAllButton->click();
    Choose(view->RangeType, 0);
    view->ButtonSend->click();
    view->SelectNoneButton->click();
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The digit after @PMR is the range index plus one. The next field is a bit mask of the ticked
    // rows: rows 1 and 3 give 2 + 8 = 10, all nine give 511, none gives 0. Dates go day first and
    // without seconds, so 05:06:07 is sent as 05:06, unlike the year-first dates with seconds in
    // the printouts view.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "@PMR2/0/0\r10000\r", "@PMR3/10/100\r200\r",
            "@PMR1/511/04-03-2026 05:06\r05-03-2026 00:00\r", "@PMR1/0/04-03-2026 05:06\r05-03-2026 00:00\r" }));
}

TEST_F(DocumentViewTest, DatesOrNumbersByTheRange)
{
    auto view = Make<TProtectedMemoryDocumentView>(DocumentOperation);
    // Enters range 0 from both number ranges, so each change is tested in both directions. It also
    // ends on 0, the range expected after the reopening below.
    for (const int range : { 1, 0, 2, 0 }) {
        Choose(view->RangeType, range);
        const bool dates = range == 0;
        for (TDateTimeSelector* selector : { view->FromDateAndTime, view->ToDateAndTime }) {
            EXPECT_EQ(!selector->isHidden(), dates) << range;
            EXPECT_EQ(selector->isEnabled(), dates) << range;
        }
        for (QLineEdit* edit : { view->FromNumber, view->ToNumber }) {
            EXPECT_EQ(!edit->isHidden(), !dates) << range;
            EXPECT_EQ(edit->isEnabled(), !dates) << range;
        }
    }
    // The selectors start today and tomorrow at midnight.
    const TDateTime today = Common::Conversions::EncodeDate(QDate::currentDate());
    EXPECT_EQ(view->FromDateAndTime->DateTime(), today);
    EXPECT_EQ(view->ToDateAndTime->DateTime(), today + 1);

    // The ticks are not kept; the range and the numbers are.
    Tick(view->DocumentType, { 0 });
    view->ToNumber->setText(QStringLiteral("77"));
    view = Reopen(std::move(view), DocumentOperation);
    EXPECT_EQ(view->RangeType->currentIndex(), 0);
    EXPECT_FALSE(view->FromDateAndTime->isHidden());
    EXPECT_TRUE(view->FromNumber->isHidden());
    EXPECT_EQ(view->ToNumber->text(), QStringLiteral("77"));
    EXPECT_EQ(TickedRows(view->DocumentType), QList<bool>(9, false));
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    // Selecting types sends nothing to the printer, so this button stays usable while the actions
    // are off.
    EXPECT_TRUE(view->SelectAllButton->isEnabled());
}

TEST_F(InspectionViewTest, EachVersionSendsItsCommand)
{
    auto view = Make<TServiceInspectionConfirmationView>(InspectionOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CommandType->currentIndex(), 1);
    // The blanks around the identifier are sent as typed, unlike those around the numbers in the
    // printout views: both orders carry " S-7 ".
    view->ServicemanID->setText(QStringLiteral(" S-7 "));
    view->Forename->setText(U("Łukasz"));
    view->Surname->setText(QStringLiteral("Nowak"));
    view->Phone->setText(QStringLiteral("600 100 200"));
    view->FNextDate->SetDateTime(Date(2027, 3, 5));
    view->ButtonSend->click();
    // The basic version sends "2$o" with the identifier alone; the names, phone and date stay
    // filled in the form but are left out.
    Choose(view->CommandType, 0);
    view->ButtonSend->click();
    // Texts go out in the link's code page.
    UseCodePages(QStringLiteral("Mazovia"), QStringLiteral("Windows-1250"));
    Choose(view->CommandType, 1);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The first and third orders differ only in the byte for "Ł": 0x9C in Mazovia, 0xA3 in
    // Windows-1250. The text is therefore encoded at each click, not once when typed. The hex
    // escapes end before "ukasz" because "u" is not a hex digit.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "20$o S-7 \r\x9Cukasz\rNowak\r600 100 200\r05-03-2027\r", "2$o S-7 \r",
            "20$o S-7 \r\xA3ukasz\rNowak\r600 100 200\r05-03-2027\r" }));
}

TEST_F(InspectionViewTest, TheBasicVersionDisablesTheFullData)
{
    auto view = Make<TServiceInspectionConfirmationView>(InspectionOperation);
    // Captures the view by reference and builds the list at each call, so after the reopening it
    // returns the new view's controls. A list stored once would point to destroyed widgets.
    const auto fullData = [&] {
        return QList<QWidget*> { view->Forename, view->ForenameLabel, view->Surname, view->SurnameLabel, view->Phone,
            view->PhoneLabel, view->NextDateLabel, view->FNextDate };
    };
    // The view starts with the full version, so this goes to basic, back to full and to basic
    // again, which is the version the reopened view must show.
    for (const int type : { 0, 1, 0 }) {
        Choose(view->CommandType, type);
        for (QWidget* control : fullData())
            EXPECT_EQ(control->isEnabled(), type == 1) << control->objectName().toStdString() << " " << type;
        EXPECT_TRUE(view->ServicemanID->isEnabled());
    }
    // Set while the edit is disabled; the text must still be kept for the reopened view.
    view->Phone->setText(QStringLiteral("123"));
    view = Reopen(std::move(view), InspectionOperation);
    EXPECT_EQ(view->CommandType->currentIndex(), 0);
    EXPECT_EQ(view->Phone->text(), QStringLiteral("123"));
    for (QWidget* control : fullData())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Position and height are fixed, while the width follows the selector's own size hint and so
    // may vary with font and style.
    EXPECT_EQ(view->FNextDate->geometry(), QRect(224, 188, view->FNextDate->sizeHint().width(), 24));
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
}
