// The report orders that send one command (daily, shift, periodical, events,
// reprints) or a printout (service inspection), against the scripted printer.
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "Operations.Views.DailyReport.h"
#include "Operations.Views.ECopyPrintouts.h"
#include "Operations.Views.EventsReport.h"
#include "Operations.Views.PeriodicalReports.h"
#include "Operations.Views.ServiceInspectionReport.h"
#include "Operations.Views.ShiftReport.h"
#include "Protocol.Commands.Fields.h"
#include "StatusViewsTestSupport.h"
#include "TestValues.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <functional>

using namespace StatusTest;
using AppTest::U;

namespace {

// Drives the report views through their own controls and compares the exact bytes that reach the
// scripted printer. A test makes a view, fills its boxes and fields, and lets SentBy click the
// send button and hand back the frames of that click. The names that some frames carry come from
// Session, and reported failures collect in Errors, which the tests check at the end or after a
// failing step. Restart drops the loaded configuration between two views, so the second one shows
// what was really stored. The service inspection tests build on the same fixture and add a filled
// form with its expected printout.
class ReportOrdersTest : public StatusViewTest
{
protected:
    void SetUp() override
    {
        StatusViewTest::SetUp();
        UseErrorMode(ehmQueryResults);
    }

    // The settings file written and read again, as at a restart.
    static void Restart()
    {
        // Flush has to come first: it writes the values still held in memory, and FreeConfig then
        // drops the object, so the next Config() call starts from the file.
        Configuration::Config().Flush();
        Configuration::FreeConfig();
    }

    // Clicks and returns what the printer got from this click.
    QList<QByteArray> SentBy(QPushButton* button)
    {
        // Sent() keeps growing during a test, so the count before the click marks where the new
        // frames begin. With three frames before and one sent now, mid(3) returns that one; a
        // click that sends nothing gives an empty list. Frames count here only if they are sent
        // before click() returns.
        const qsizetype before = Sent().size();
        button->click();
        return Sent().mid(before);
    }
};

// "YY;MM;DD;" of a day counted from today.
QByteArray ShortDay(const QDate& day)
{
    // The trailing semicolon lets two days be joined directly in front of a report number: 5 March
    // 2025 gives "25;03;05;".
    return day.toString(QStringLiteral("yy;MM;dd;")).toLatin1();
}

TEST_F(ReportOrdersTest, DailyReportWithAndWithoutTheDate)
{
    // Mode 0 sends the ignored parameter before "#r" and drops both names. Mode 1 sends "1;" and
    // the date instead, leaves the ignored parameter out, and adds the two name lines as soon as
    // one name is set, so a lone cashier follows an empty line.
    const struct
    {
        const char* name;
        int mode;
        const char* ignored;
        const char* cash;
        const char* cashier;
        QByteArray expected;
    } cases[] = {
        { "confirmed on the keyboard", 0, "", "", "", "#r" },
        { "confirmed: the ignored parameter, never the names", 0, "9", "K1", "Jan", "9#r" },
        { "dated, no names", 1, "9", "", "", "1;25;03;05#r" },
        { "dated, the names in the link's code page", 1, "", "Kasa ł", "Jan", "1;25;03;05#rKasa \x92\rJan\r" },
        { "dated, the cashier alone", 1, "", "", "Jan", "1;25;03;05#r\rJan\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameter and both names are set again in each round, because Session outlives the
        // view and would otherwise carry the previous row's values over.
        Session.SetIgnoredParameter(c.ignored);
        Session.SetOptionalCashName(U(c.cash));
        Session.SetOptionalCashierName(U(c.cashier));
        auto view = Make<TDailyReportView>(18);
        ASSERT_NE(view, nullptr);
        Choose(view->CommandType, c.mode);
        EXPECT_EQ(view->FReportDate->isEnabled(), c.mode == 1);
        // The date is filled in mode 0 too, where the field is disabled; the expected "#r" shows
        // that it stays out of the frame.
        view->FReportDate->SetDateTime(Date(2025, 3, 5));
        // Comparing the whole list also checks that the click sent exactly one frame.
        EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { c.expected });
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ReportOrdersTest, DailyReportDateStaysForTheRunButNotFromASnapshot)
{
    auto view = Make<TDailyReportView>(18);
    view->Activate();
    view->FReportDate->SetDateTime(Date(2024, 7, 1));
    view->SaveState();
    // The view is destroyed here, so the date found below cannot come from its own field.
    view.reset();

    auto again = Make<TDailyReportView>(18);
    again->Activate();
    EXPECT_DOUBLE_EQ(again->FReportDate->DateTime(), Date(2024, 7, 1));
    // A recorder's snapshot holds the date shown but remembers nothing.
    again->FReportDate->SetDateTime(Date(2020, 1, 1));
    QStringList snapshot;
    again->CaptureSnapshot(snapshot);
    EXPECT_TRUE(snapshot.join('\n').contains(QStringLiteral("2020-01-01")));
    // This view goes without SaveState. If CaptureSnapshot had remembered its date, the third view
    // would show 1 January 2020 instead of 1 July 2024.
    again.reset();
    auto third = Make<TDailyReportView>(18);
    third->Activate();
    EXPECT_DOUBLE_EQ(third->FReportDate->DateTime(), Date(2024, 7, 1));
    // The mode is kept in the settings file, the date is not.
    Choose(third->CommandType, 1);
    third->SaveState();
    Restart();
    auto restarted = Make<TDailyReportView>(18);
    EXPECT_EQ(restarted->CommandType->currentIndex(), 1);
    // The enabled state follows from the restored mode: index 1 is the dated report, and nothing
    // was chosen on this view by hand.
    EXPECT_TRUE(restarted->FReportDate->isEnabled());
    QFile settings(Configuration::SettingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The raw file is searched for the year-month-day text, the form in which the snapshot above
    // wrote its date.
    EXPECT_FALSE(settings.readAll().contains("2024-07-01"));
}

TEST_F(ReportOrdersTest, ShiftReportSendsTheCashNameButNeverTheCashier)
{
    // Type 1 sends the number 23 and type 0 sends 0. After "#k" come the shift and the cashier,
    // each closed by a carriage return even when empty, and then the cash name if there is one.
    // The blank after the cashier's name in the last row is sent as typed.
    const struct
    {
        const char* name;
        int type;
        const char* shift;
        const char* cashier;
        const char* cash;
        QByteArray expected;
    } cases[] = {
        { "defaults", 1, "01", "003", "", "23#k01\r003\r" },
        { "with the cash name", 1, "01", "003", "K1", "23#k01\r003\rK1\r" },
        { "resetting, empty texts", 0, "", "", "", "0#k\r\r" },
        { "Polish letters", 0, "Ś", "Łucja ", "",
            "0#k\x98\r\x9C"
            "ucja \r" },
    };
    // Set for all rows and found in none of the expected frames: the cashier in this report comes
    // from the view's field, not from Session.
    Session.SetOptionalCashierName(QStringLiteral("Nigdy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session.SetOptionalCashName(U(c.cash));
        auto view = Make<TShiftReportView>(16);
        ASSERT_NE(view, nullptr);
        // The first row leaves the view untouched, so it checks the initial values themselves:
        // type 1, shift 01 and cashier 003.
        if (QByteArray(c.name) != "defaults") {
            Choose(view->ReportType, c.type);
            view->Shift->setText(U(c.shift));
            view->Cashier->setText(U(c.cashier));
        }
        EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { c.expected });
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ReportOrdersTest, PeriodicalReportsInEveryDialectReportAndRange)
{
    const QByteArray F = "24;05;01;";
    const QByteArray T = "24;05;31;";
    // With dialect 0 a date range stands before the report number and a number range after "#o".
    // Reports 0 to 2 use 0 to 2 by dates and 16 to 18 by numbers, so report 1 gives 1 or 17.
    // Reports 3 to 5 exist by dates alone, report 9 by numbers alone, and 6 to 8 use the same
    // number for both. Dialect 1 has four reports and one range, and its two "@" frames carry no
    // names.
    const struct
    {
        int dialect;
        int report;
        int range;
        QByteArray expected; // empty: warned, nothing sent
    } cases[] = {
        { 0, 0, 0, F + T + "0#oK\r\r" },
        { 0, 0, 1, "16#o3/7/K\r\r" },
        { 0, 1, 0, F + T + "1#oK\r\r" },
        { 0, 1, 1, "17#o3/7/K\r\r" },
        { 0, 2, 0, F + T + "2#oK\r\r" },
        { 0, 2, 1, "18#o3/7/K\r\r" },
        { 0, 3, 0, F + T + "6#oK\r\r" },
        { 0, 3, 1, "" },
        { 0, 4, 0, F + T + "7#oK\r\r" },
        { 0, 4, 1, "" },
        { 0, 5, 0, F + T + "8#oK\r\r" },
        { 0, 5, 1, "" },
        { 0, 6, 0, F + T + "96#oK\r\r" },
        { 0, 6, 1, "96#o3/7/K\r\r" },
        { 0, 7, 0, F + T + "97#oK\r\r" },
        { 0, 7, 1, "97#o3/7/K\r\r" },
        { 0, 8, 0, F + T + "98#oK\r\r" },
        { 0, 8, 1, "98#o3/7/K\r\r" },
        { 0, 9, 0, "" },
        { 0, 9, 1, "100#o3/7/K\r\r" },
        { 1, 0, 0, F + T + "0#oK\r\r" },
        { 1, 1, 0, F + T + "1#oK\r\r" },
        { 1, 2, 0, "24;05@y" },
        { 1, 3, 0, "24;05;01;24;05;31@b" },
    };
    Session.SetOptionalCashName(QStringLiteral("K"));
    auto view = Make<TPeriodicalReportsView>(17);
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialect << "/" << c.report << "/" << c.range);
        // The dialect has to be chosen first, because it decides how many items the other two
        // lists hold. The view is shared by all rows, so the step from dialect 0 to 1 also
        // shortens lists whose later items were selected.
        Choose(view->ProtocolVersion, c.dialect);
        EXPECT_EQ(view->ReportType->count(), c.dialect == 0 ? 10 : 4);
        EXPECT_EQ(view->RangeType->count(), c.dialect == 0 ? 2 : 1);
        Choose(view->ReportType, c.report);
        Choose(view->RangeType, c.range);
        EXPECT_EQ(view->FromNumber->isEnabled(), c.range == 1);
        EXPECT_EQ(view->FromDate->isEnabled(), c.range == 0);
        view->FromDate->SetDateTime(Date(2024, 5, 1));
        view->ToDate->SetDateTime(Date(2024, 5, 31));
        // Both pairs of fields are filled whatever the range is, so the frame shows which pair was
        // used. The blanks around 3 are trimmed: the frame has "3/7/".
        view->FromNumber->setText(" 3 ");
        view->ToNumber->setText("7");
        QString warning;
        TModalAnswerer answerer;
        // The answer must be queued before the click, because the warning appears and is closed
        // while click() is still running. Rows that expect a frame queue nothing, and their
        // warning text has to stay empty.
        if (c.expected.isEmpty())
            answerer.Then(AppTest::Press(0, &warning));
        const QList<QByteArray> sent = SentBy(view->ButtonSend);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(warning, U("Funkcjonalność nie jest obsługiwana dla wybranego zestawu parametrów."));
        } else {
            EXPECT_EQ(sent, QList<QByteArray> { c.expected });
            EXPECT_TRUE(warning.isEmpty());
        }
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ReportOrdersTest, PeriodicalReportEdgeValues)
{
    auto view = Make<TPeriodicalReportsView>(17);
    EXPECT_EQ(view->ProtocolVersion->itemText(0), U("ORVANTA zgodny"));
    // Empty numbers, no names: bare fields and no trailer.
    Choose(view->RangeType, 1);
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { "16#o//" });
    // One name set: both lines, the missing one empty.
    Session.SetOptionalCashierName(QStringLiteral("Jan"));
    // The name was set after the view was made and still reaches the frame, so the names are read
    // at sending time.
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { "16#o//\rJan\r" });
    // A date selector without a valid date gives -1: 29 December 1899.
    Session.SetOptionalCashierName(QString());
    Choose(view->RangeType, 0);
    view->FromDate->Clear();
    view->ToDate->SetDateTime(Date(2024, 5, 31));
    // Day 0 of this date count is 30 December 1899, so -1 is the day before it, and the two-digit
    // year turns 1899 into 99.
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { "99;12;29;24;05;31;0#o" });
    // The dialect's monthly report takes the month of the start alone,
    // without the names.
    Session.SetOptionalCashName(QStringLiteral("K"));
    Choose(view->ProtocolVersion, 1);
    Choose(view->ReportType, 2);
    view->FromDate->SetDateTime(Date(2023, 11, 20));
    // ToDate still holds 31 May 2024 from the step above, and nothing of it is sent.
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { "23;11@y" });
    // The defaults: a year back to today.
    auto fresh = Make<TPeriodicalReportsView>(17);
    const QDate today = QDate::currentDate();
    const QList<QByteArray> sent = SentBy(fresh->ButtonSend);
    // The size is asserted before sent[0] is read, since indexing an empty list is not allowed.
    ASSERT_EQ(sent.size(), 1);
    // The start is 365 days back, not the same day last year: on 1 June 2024 it is 2 June 2023,
    // because 29 February lies between. The trailer comes from the cash name K, which is still
    // set.
    EXPECT_EQ(sent[0], ShortDay(today.addDays(-365)) + ShortDay(today) + "0#oK\r\r");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ReportOrdersTest, PeriodicalReportRestoresTheListsOfItsDialect)
{
    auto view = Make<TPeriodicalReportsView>(17);
    // Report 8 and range 1 exist in dialect 0 alone, so a restored view must have that dialect's
    // lists filled before the two indexes can apply.
    Choose(view->ReportType, 8);
    Choose(view->RangeType, 1);
    view->FromNumber->setText("12");
    view->SaveState();
    Restart();
    auto again = Make<TPeriodicalReportsView>(17);
    EXPECT_EQ(again->ReportType->currentIndex(), 8);
    EXPECT_EQ(again->RangeType->currentIndex(), 1);
    EXPECT_TRUE(again->FromNumber->isEnabled());
    EXPECT_EQ(again->FromNumber->text(), QStringLiteral("12"));

    // Dialect 1 with a stored report 3 and range 1: the report applies, the
    // range (its list has one item) does not.
    const QString section = again->StateSection();
    // The keys are written straight into the live configuration. No restart is needed, as the next
    // view reads from the same object.
    Configuration::Config().WriteString(section, "ProtocolVersion", "1");
    Configuration::Config().WriteString(section, "ReportType", "3");
    Configuration::Config().WriteString(section, "RangeType", "1");
    auto dialect1 = Make<TPeriodicalReportsView>(17);
    EXPECT_EQ(dialect1->ProtocolVersion->currentIndex(), 1);
    EXPECT_EQ(dialect1->ReportType->count(), 4);
    EXPECT_EQ(dialect1->ReportType->currentIndex(), 3);
    EXPECT_EQ(dialect1->RangeType->currentIndex(), 0);
    EXPECT_TRUE(dialect1->FromDate->isEnabled());
    // Range 0 leaves the number fields disabled, although the stored range 1 would have enabled
    // them.
    EXPECT_FALSE(dialect1->FromNumber->isEnabled());

    // The same through a snapshot.
    QStringList snapshot;
    dialect1->CaptureSnapshot(snapshot);
    auto replayed = Make<TPeriodicalReportsView>(17);
    // A new view already restores dialect 1 from the settings, so it is moved to 0 first;
    // otherwise the check below would pass without the snapshot doing anything.
    Choose(replayed->ProtocolVersion, 0);
    replayed->ApplySnapshot(snapshot);
    EXPECT_EQ(replayed->ProtocolVersion->currentIndex(), 1);
    EXPECT_EQ(replayed->ReportType->currentIndex(), 3);
}

TEST_F(ReportOrdersTest, EventsReportRangesTypesAndOptions)
{
    // For report types 0 and 1 the ticked items form a bit mask in two hex digits, item n counting
    // 1 << n: items 0 and 2 give 1 + 4 = 05, and all five give 31 = 1F. Type 2 sends the index of
    // its single ticked item in decimal, such as 14. Numbers are closed by slashes, dates by
    // carriage returns, and the time range sends no options.
    const struct
    {
        const char* name;
        int range;
        int report;
        QList<int> checked; // clicked in this order
        QByteArray expected;
    } cases[] = {
        { "numbers, detailed, receipts and daily reports", 0, 0, { 0, 2 }, "4$o1/10/05/" },
        { "numbers, summary, all five", 0, 1, { 0, 1, 2, 3, 4 }, "5$o1/10/1F/" },
        { "numbers, detailed, none", 0, 0, {}, "4$o1/10/00/" },
        { "numbers, software, all events", 0, 2, { 0 }, "16$o1/10/0/" },
        { "dates, software, the last kind", 1, 2, { 14 }, "15$o2024-01-02\r2024-12-31\r14/" },
        { "dates, software, a second click leaves one", 1, 2, { 3, 5 }, "15$o2024-01-02\r2024-12-31\r5/" },
        { "dates, detailed", 1, 0, { 1 }, "6$o2024-01-02\r2024-12-31\r02/" },
        { "time forces the software report", 2, 0, {}, "17$o2024-01-02 03:04:05\r2024-12-31 23:59:59\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Make<TEventsReportView>(119);
        ASSERT_NE(view, nullptr);
        // The type is chosen before the range because the time range overrides it: the last row
        // asks for type 0 and still gets the software report, 17.
        Choose(view->ReportType, c.report);
        Choose(view->RangeType, c.range);
        view->FromNumber->setText(" 1 ");
        view->ToNumber->setText("10");
        view->FromDate->SetDateTime(Date(2024, 1, 2));
        view->ToDate->SetDateTime(Date(2024, 12, 31));
        view->FromDateTime->SetDateTime(Date(2024, 1, 2, 3, 4, 5));
        view->ToDateTime->SetDateTime(Date(2024, 12, 31, 23, 59, 59));
        // The order of the clicks counts in the single-choice list: ticking 3 and then 5 leaves 5
        // alone. In the other list the ticks add up.
        for (int item : c.checked) {
            view->Options->setCurrentRow(item);
            view->Options->item(item)->setCheckState(Qt::Checked);
        }
        EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { c.expected });
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ReportOrdersTest, EventsReportListFollowsTheReportType)
{
    auto view = Make<TEventsReportView>(119);
    EXPECT_EQ(view->Options->count(), 5);
    view->Options->item(1)->setCheckState(Qt::Checked);
    // Between the two online types the list and its marks stay.
    Choose(view->ReportType, 1);
    EXPECT_EQ(view->Options->item(1)->checkState(), Qt::Checked);
    Choose(view->ReportType, 2);
    // Asserted, because item(0) of an empty list would be a null pointer in the next check.
    ASSERT_EQ(view->Options->count(), 15);
    EXPECT_EQ(view->Options->item(0)->checkState(), Qt::Checked);
    // Single choice: unticking the ticked item keeps it.
    view->Options->item(0)->setCheckState(Qt::Unchecked);
    // The view puts the tick back itself, so the software report keeps an item to send.
    EXPECT_EQ(view->Options->item(0)->checkState(), Qt::Checked);
    // Time forces type 2 and hides the options; dates enable the list again
    // but keep the type.
    Choose(view->ReportType, 0);
    Choose(view->RangeType, 2);
    EXPECT_EQ(view->ReportType->currentIndex(), 2);
    EXPECT_FALSE(view->ReportType->isEnabled());
    // isHidden() reports explicit hiding, so the check does not depend on the view being on the
    // screen.
    EXPECT_TRUE(view->Options->isHidden());
    Choose(view->RangeType, 1);
    EXPECT_TRUE(view->ReportType->isEnabled());
    EXPECT_EQ(view->ReportType->currentIndex(), 2);
    EXPECT_FALSE(view->Options->isHidden());
    view->SaveState();
    Restart();
    auto again = Make<TEventsReportView>(119);
    EXPECT_EQ(again->RangeType->currentIndex(), 1);
    // Fifteen items show that report type 2 was restored and its list filled before the tick was
    // applied.
    ASSERT_EQ(again->Options->count(), 15);
    EXPECT_EQ(again->Options->item(0)->checkState(), Qt::Checked);
}

TEST_F(ReportOrdersTest, ReprintsFromTheElectronicCopy)
{
    const QDate today = QDate::currentDate();
    // Without any choice the range runs from yesterday to today, each day closed by a carriage
    // return.
    const QByteArray defaultDates = (today.addDays(-1).toString(QStringLiteral("dd-MM-yyyy")) + "\r"
        + today.toString(QStringLiteral("dd-MM-yyyy")) + "\r")
                                        .toLatin1();
    // The digit after "@ER" is 1 for dates and 2 for numbers. The next field is the document code:
    // list items 1, 2 and 3 send their own index, while item 0 sends 99 and item 4 sends 13. The
    // third field is the index of the source.
    const struct
    {
        const char* name;
        // Each row changes just the fields it is about, so everything else in its frame is a
        // default of the view. In the last row the second number, 1, is such a default.
        std::function<void(TECopyPrintoutsView*)> fill;
        QByteArray expected;
    } cases[] = {
        { "defaults", [](TECopyPrintoutsView*) {}, "@ER1/99/0/\r" + defaultDates },
        { "invoices by numbers from the cache, blanks trimmed",
            [](TECopyPrintoutsView* view) {
                Choose(view->Documents, 4);
                Choose(view->Source, 1);
                Choose(view->Range, 1);
                view->FromNumber->setText(" 5 ");
                view->ToNumber->setText("7 ");
            },
            "@ER2/13/1/\r5\r7\r" },
        { "daily reports by dates",
            [](TECopyPrintoutsView* view) {
                Choose(view->Documents, 2);
                view->FromDate->SetDateTime(Date(2024, 2, 29));
                view->ToDate->SetDateTime(Date(2024, 3, 1));
            },
            "@ER1/2/0/\r29-02-2024\r01-03-2024\r" },
        { "non-fiscal printouts, an invalid date as -1",
            [](TECopyPrintoutsView* view) {
                Choose(view->Documents, 3);
                view->FromDate->Clear();
                view->ToDate->SetDateTime(Date(2024, 3, 1));
            },
            "@ER1/3/0/\r29-12-1899\r01-03-2024\r" },
        { "receipts by numbers in the link's code page",
            [](TECopyPrintoutsView* view) {
                Choose(view->Documents, 1);
                Choose(view->Range, 1);
                view->FromNumber->setText(U("1ł"));
            },
            "@ER2/1/0/\r1\x92\r1\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Make<TECopyPrintoutsView>(113);
        ASSERT_NE(view, nullptr);
        c.fill(view.get());
        // The number fields belong to range 1. isVisibleTo asks whether the field would show if
        // the view did, so the view itself need not be shown.
        EXPECT_EQ(view->FromNumber->isVisibleTo(view.get()), view->Range->currentIndex() == 1);
        EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { c.expected });
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Adds a form filled with fixed entries and the printout expected from it; the tests differ in the
// printer's answers and in the remarks.
class ServiceInspectionTest : public ReportOrdersTest
{
protected:
    std::unique_ptr<TServiceInspectionReportView> Composed()
    {
        auto view = Make<TServiceInspectionReportView>(121);
        Choose(view->ReportType, 1);
        view->Service->setText(U("Serwis Łódź"));
        view->Serviceman->setText("Jan Nowak");
        view->ServicemanId->setText("S-7");
        Choose(view->InspectionResult, 1);
        // The remark has 56 characters, more than three of the line widths tested below, and is
        // still expected as one frame: the view does not wrap it. The newline at its end adds no
        // line of its own.
        view->Remarks->setPlainText(QStringLiteral("Wymienić baterię w kasie, która pracuje już bardzo długo\n"));
        return view;
    }

    // The opening frame, three titles, a separating frame, eight body lines and the closing frame,
    // in the order of sending. The titles alone depend on the line width, so the caller passes
    // them already centred.
    static QList<QByteArray> Printout(const QByteArray& first, const QByteArray& second, const QByteArray& third)
    {
        const QByteArray day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        // Some literals are split after a hex escape because the next letter, such as d or c, is a
        // hex digit too and would be read as part of the escape.
        return { "0;200;1$w", QByteArray("200;1$w") + first + "\r", QByteArray("200;1$w") + second + "\r",
            QByteArray("200;1$w") + third + "\r", "200;254$w",
            "200;0$wData przegl\x86"
            "du: "
                + day + "\r",
            "200;0$wSerwis wykonuj\x86"
            "cy:\r",
            "200;0$wSerwis \x9C\xA2"
            "d\xA6\r",
            "200;0$wJan Nowak\r", "200;0$wUprawnienia: S-7\r",
            "200;0$wWynik przegl\x86"
            "du: Negatywny\r",
            "200;0$wZalecenia:\r", "200;0$wWymieni\x8D bateri\x91 w kasie, kt\xA2ra pracuje ju\xA7 bardzo d\x92ugo\r",
            "1;200$w" };
    }
};

TEST_F(ServiceInspectionTest, FromTheDeviceOneCommandAndNoQuery)
{
    auto view = Make<TServiceInspectionReportView>(121);
    EXPECT_FALSE(view->Service->isEnabled());
    // The full list shows that this type asks the printer neither for its version nor for its line
    // width.
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { "3$o" });
    Choose(view->ReportType, 1);
    EXPECT_TRUE(view->Remarks->isEnabled());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ServiceInspectionTest, ComposedToThePrintersLine)
{
    const struct
    {
        const char* name;
        QByteArray version;
        QByteArray lineWidth; // empty: not asked
        QList<QByteArray> queries;
        // The blanks fill the line around a title, and an odd one goes after it. The first title
        // has 23 characters: at width 64 that leaves 41, so 20 and 21; at width 40 it leaves 17,
        // so 8 and 9.
        std::array<int, 6> blanks; // before and after each title
    } cases[] = {
        { "64 characters", "#VKESTRO 1.0/", "$I1\r64\r80\r", { "1$v", "3$i" }, { 20, 21, 22, 22, 25, 25 } },
        { "44 characters", "#VKESTRO 1.0/", "$I1\r44\r57\r", { "1$v", "3$i" }, { 10, 11, 12, 12, 15, 15 } },
        { "42 characters", "#VMALVO ONLINE/", "", { "1$v" }, { 9, 10, 11, 11, 14, 14 } },
        { "an unrecognised printer: 40", "#VINNA/", "", { "1$v", "#v" }, { 8, 9, 10, 10, 13, 13 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each row, so that a line width answered in one row cannot leak into
        // the next. It needs the error mode again, since SetUp ran before this object existed.
        TPrinterModel model;
        model.SetErrorMode(ehmQueryResults);
        model.Answer("1$v", c.version);
        // Answered in every row but asked in the last one alone, where the first version answer is
        // not recognised. The second does not help either, and the width falls back to 40.
        model.Answer("#v", "#RINNA/");
        if (!c.lineWidth.isEmpty())
            model.Answer("3$i", c.lineWidth);
        Printer.SetResponder(model.Responder());
        auto view = Composed();
        // The queries come first, because the line width must be known before a title can be
        // centred.
        QList<QByteArray> expected = c.queries;
        const auto centred = [&](int title, const QByteArray& text) {
            return QByteArray(c.blanks[2 * title], ' ') + text + QByteArray(c.blanks[2 * title + 1], ' ');
        };
        expected += Printout(centred(0, "POTWIERDZENIE WYKONANIA"),
            centred(1,
                "PRZEGL\x8F"
                "DU USTAWOWEGO"),
            centred(2, "KASY FISKALNEJ"));
        EXPECT_EQ(SentBy(view->ButtonSend), expected);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ServiceInspectionTest, AFailingQueryPrintsNothingAndARefusalStopsTheRest)
{
    auto view = Composed();
    // No answer to the version query: nothing printed.
    Model.SetSilent(1);
    // The version query is the single frame sent: the printout is not even opened when the line
    // width cannot be found.
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { "1$v" });
    ASSERT_EQ(Errors.size(), 1);
    // After a failure the button has to work again, as the same view is used for the next
    // attempts.
    EXPECT_TRUE(view->ButtonSend->isEnabled());

    // Refused at the second title: the printout stays as far as it came.
    Errors.clear();
    Model.Answer("1$v", "#VMALVO ONLINE/");
    Model.Fail("PRZEGL", 3);
    const QList<QByteArray> sent = SentBy(view->ButtonSend);
    // The four frames are the version query, the opening frame and two titles. Nothing follows the
    // refused one, not even the closing frame.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[1], "0;200;1$w");
    EXPECT_TRUE(sent[3].contains("PRZEGL"));
    EXPECT_EQ(Errors.size(), 1);

    // A remark that would end the frame early: refused before the first.
    Errors.clear();
    // Escape followed by a backslash is the sequence that closes a frame, so inside a text it
    // would cut the command short. The whole printout is checked before its opening frame goes
    // out; just the version query is sent.
    view->Remarks->setPlainText(QStringLiteral("a\x1b\\b"));
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { "1$v" });
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(ServiceInspectionTest, EmptyRemarksEndWithTheHeading)
{
    Model.Answer("1$v", "#VMALVO ONLINE/");
    auto view = Composed();
    view->Remarks->clear();
    const QList<QByteArray> sent = SentBy(view->ButtonSend);
    // Guards the index size() - 2 below.
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent[sent.size() - 2], "200;0$wZalecenia:\r");
    EXPECT_EQ(sent.last(), "1;200$w");
    // The entries are kept, the remarks only in snapshots.
    view->Remarks->setPlainText("R");
    view->SaveState();
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    Restart();
    auto again = Make<TServiceInspectionReportView>(121);
    EXPECT_EQ(again->ReportType->currentIndex(), 1);
    EXPECT_TRUE(again->Service->isEnabled());
    EXPECT_EQ(again->Service->text(), U("Serwis Łódź"));
    EXPECT_EQ(again->InspectionResult->currentIndex(), 1);
    // The new view was made from the settings alone, so its empty field shows that SaveState left
    // the remark out.
    EXPECT_TRUE(again->Remarks->toPlainText().isEmpty());
    again->ApplySnapshot(snapshot);
    EXPECT_EQ(again->Remarks->toPlainText(), QStringLiteral("R"));
}

} // namespace
