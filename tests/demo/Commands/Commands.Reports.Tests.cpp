/*
 * Runs the demo's report commands by name and compares the steps a command returns and the text of
 * the device call it made. The commands take the current time from a replaceable clock, so a test
 * pins it first and can then expect fixed dates. Run comes before Call, because Call reads back
 * what the run recorded. The device model answers the calls unless a refusal or an exception is
 * queued for a member.
 */
#include "Commands.Helpers.h"
#include "CommandTestSupport.h"

namespace {

// Pins the commands' clock for the scope.
class TPinnedClock
{
public:
    explicit TPinnedClock(const QDateTime& now)
    {
        // The lambda keeps its own copy of the time, so it stays valid after the constructor's
        // reference argument is gone.
        Commands::Helpers::SetClock([now] { return now; });
    }
    // The clock is cleared, not put back to an earlier one, so pins must follow one another and
    // not nest.
    ~TPinnedClock() { Commands::Helpers::SetClock(nullptr); }
    TPinnedClock(const TPinnedClock&) = delete;
    TPinnedClock& operator=(const TPinnedClock&) = delete;
};

const QDateTime Pinned(QDate(2024, 5, 17), QTime(14, 35, 10));

} // namespace

TEST_F(DemoCommandTest, ReportCommandsReportTheirOneCall)
{
    TPinnedClock clock(Pinned);
    // A row holds the command, a set-up or nullptr, the expected steps and the expected calls. A
    // step starts with + for success and - for a refusal. MonthlyReport goes through
    // PeriodicalReport: from the pinned 17 May 2024 it asks for 1 to 30 April.
    const TCommandCase cases[] = {
        { "DailyReport", nullptr, { "+ DailyReport" }, { "DailyReport" } },
        { "DailyReport", RefuseNext("DailyReport", 1116), { "- DailyReport" }, {} },
        { "ReadLastDailyReport", nullptr, { "+ ReadLastDailyReport:\r\n\r\nNumber: 0\r\nDate: *" },
            { "ReadLastDailyReport" } },
        // A failure gives the headline alone.
        { "ReadLastDailyReport", RefuseNext("ReadLastDailyReport", 1), { "- ReadLastDailyReport" }, {} },
        { "PeriodicalReport", nullptr, { "+ PeriodicalReport" }, { "PeriodicalReport" } },
        { "PeriodicalReportByNo", nullptr, { "+ PeriodicalReportByNo" }, { "PeriodicalReportByNo" } },
        { "PrintPeriodicalReport", nullptr, { "+ PrintPeriodicalReport" }, { "PrintPeriodicalReport" } },
        { "PrintPeriodicalReportByNo", nullptr, { "+ PrintPeriodicalReportByNo" }, { "PrintPeriodicalReportByNo" } },
        { "MonthlyReport", nullptr, { "+ PeriodicalReport(2024-04-01, 2024-04-30, zfprtMonthlyFull)" },
            { "PeriodicalReport" } },
        { "CashierShiftReport", nullptr, { "+ CashierShiftReport" }, { "CashierShiftReport" } },
        { "CashierShiftReportEx", nullptr, { "+ CashierShiftReportEx" }, { "CashierShiftReportEx" } },
        { "PrintServiceInspectionReport", nullptr, { "+ PrintServiceInspectionReport" },
            { "PrintServiceInspectionReport" } },
        { "PrintFMEventsReport", nullptr, { "+ PrintFMEventsReport" }, { "PrintFMEventsReport" } },
        // Inside an open receipt the device refuses them.
        { "PrintFMEventsReport", [](DemoCommandTest& t) { t.Window->FP.OpenReceipt(); }, { "- PrintFMEventsReport" },
            {} },
    };
    RunCommandCases(*this, cases);

    // A fresh model keeps state from the table, such as the receipt its last row opens, out of the
    // argument checks below.
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("PeriodicalReport"));
    const double today = Common::Conversions::EncodeDate(Pinned.date());
    EXPECT_EQ(Call(QStringLiteral("PeriodicalReport")),
        QStringLiteral("PeriodicalReport(FromDate=%1, ToDate=%2, ReportType=0)").arg(today - 7).arg(today));
    Run(QStringLiteral("PrintPeriodicalReportByNo"));
    EXPECT_EQ(Call(QStringLiteral("PrintPeriodicalReportByNo")),
        QStringLiteral("PrintPeriodicalReportByNo(FromNo=1, ToNo=10, ReportType=1)"));
    Run(QStringLiteral("CashierShiftReport"));
    EXPECT_EQ(Call(QStringLiteral("CashierShiftReport")),
        QStringLiteral("CashierShiftReport(ShiftInfo=\"1\", CashierInfo=\"Jan Przykładowy\")"));
    Run(QStringLiteral("PrintFMEventsReport"));
    // The start of the range is compared as a day number and the end as a date text. Ninety days
    // before 17 May 2024 is 17 February 2024.
    EXPECT_EQ(Call(QStringLiteral("PrintFMEventsReport")),
        QStringLiteral(
            "PrintFMEventsReport(FMEventsReportType=4, AdditionalEvents=3, RangeBeg=%1, RangeEnd=2024-05-17)")
            .arg(today - 90));
}

TEST_F(DemoCommandTest, TheMonthlyReportCoversThePreviousMonthAcrossTheYearAndLeapDays)
{
    struct
    {
        QDate Today;
        const char* Step;
    } cases[] = {
        { QDate(2025, 1, 10), "+ PeriodicalReport(2024-12-01, 2024-12-31, zfprtMonthlyFull)" },
        { QDate(2024, 3, 5), "+ PeriodicalReport(2024-02-01, 2024-02-29, zfprtMonthlyFull)" },
        { QDate(2023, 3, 5), "+ PeriodicalReport(2023-02-01, 2023-02-28, zfprtMonthlyFull)" },
    };
    for (const auto& c : cases) {
        TPinnedClock clock(QDateTime(c.Today, QTime(9, 0)));
        EXPECT_EQ(Run(QStringLiteral("MonthlyReport")), QStringList({ QString::fromUtf8(c.Step) }));
        // Cutting at the first comma leaves only the start date, hence the missing bracket in the
        // expected text. For 10 January 2025 the month 1 wraps to 12 and the year drops to 2024,
        // giving 1 December 2024.
        EXPECT_EQ(Call(QStringLiteral("PeriodicalReport")).section(QLatin1Char(','), 0, 0),
            QStringLiteral("PeriodicalReport(FromDate=%1")
                .arg(Common::Conversions::EncodeDate(QDate(c.Today.month() == 1 ? c.Today.year() - 1 : c.Today.year(),
                    c.Today.month() == 1 ? 12 : c.Today.month() - 1, 1))));
    }
}

TEST_F(DemoCommandTest, LongReportsPutTheTimeoutBackAlsoWhenTheyFailOrRaise)
{
    for (const char* command : { "PeriodicalReport", "PeriodicalReportByNo", "PrintPeriodicalReport",
             "PrintPeriodicalReportByNo", "MonthlyReport" }) {
        // MonthlyReport has no device member of its own, so the scripted answer must be queued for
        // PeriodicalReport or it would not be used.
        const QString member = QString::fromLatin1(command) == QLatin1String("MonthlyReport")
            ? QStringLiteral("PeriodicalReport")
            : QString::fromLatin1(command);
        Window->FP.SetTimeout(4321);
        Script().Queue(member, TScriptedZelkDevice::Refusal(1, QStringLiteral("Odmowa")));
        EXPECT_EQ(Run(QLatin1String(command)).size(), 1) << command;
        EXPECT_EQ(Window->FP.Timeout(), 4321) << command;
        // The timeout is not set again here: this half relies on the refused run having put 4321
        // back, and then checks that an exception leaving Run does not skip the restoring.
        Script().Queue(member, TScriptedZelkDevice::Raising(QStringLiteral("boom")));
        EXPECT_THROW(Run(QLatin1String(command)), EZelkFiscalPrinter) << command;
        EXPECT_EQ(Window->FP.Timeout(), 4321) << command;
    }
}

TEST_F(DemoCommandTest, TheDailyReportTakesTheDevicesDateElseTheComputers)
{
    TPinnedClock clock(Pinned);
    // The device's clock runs two days ahead: its date is printed and shown.
    Model().ClockOffsetMs = qint64(2) * 24 * 3600 * 1000;
    // The model's clock is the computer's real time plus the offset, not the pinned time, so the
    // expected date starts from currentDate. A pinned date in the result would mean that the
    // device's clock was ignored.
    const QDate deviceDate = QDate::currentDate().addDays(2);
    EXPECT_EQ(Run(QStringLiteral("DailyReportEx")),
        QStringList(
            { QStringLiteral("+ DailyReportEx(%1)").arg(QLocale().toString(deviceDate, QLocale::ShortFormat)) }));
    EXPECT_EQ(Call(QStringLiteral("DailyReportEx")),
        QStringLiteral("DailyReportEx(Date=%1)").arg(Common::Conversions::EncodeDate(deviceDate)));
    EXPECT_EQ(Calls(), QStringList({ QStringLiteral("ReadClock"), QStringLiteral("DailyReportEx") }));
    EXPECT_EQ(Model().DailyReports(), 1);

    // No clock: the computer's date; only the report decides.
    RefuseNext("ReadClock", 1)(*this);
    EXPECT_EQ(Run(QStringLiteral("DailyReportEx")), QStringList({ QStringLiteral("+ DailyReportEx(17.05.2024)") }));
    RefuseNext("ReadClock", 1)(*this);
    RefuseNext("DailyReportEx", 1002)(*this);
    EXPECT_EQ(Run(QStringLiteral("DailyReportEx")), QStringList({ QStringLiteral("- DailyReportEx(17.05.2024)") }));

    // The last report's data follow its headline.
    const QStringList steps = Run(QStringLiteral("ReadLastDailyReport"));
    // Two daily reports have succeeded by now and the third was refused, so the last one has
    // number 2 and the pinned date it was given when the clock could not be read.
    ASSERT_EQ(steps.size(), 1);
    EXPECT_TRUE(
        steps.first().startsWith(QStringLiteral("+ ReadLastDailyReport:\r\n\r\nNumber: 2\r\nDate: 2024-05-17\r\n")))
        << steps.first().toStdString();
    EXPECT_TRUE(steps.first().endsWith(QStringLiteral("Total G: 0.0000\r\n\r\n")));
}

TEST_F(DemoCommandTest, TheShiftReportIsFilledInTheOrderOfItsParts)
{
    TPinnedClock clock(Pinned);
    Run(QStringLiteral("CashierShiftReportEx"));
    const QString call = Call(QStringLiteral("CashierShiftReportEx"));
    EXPECT_TRUE(call.contains(QStringLiteral("ShiftBeg=24-05-17 08:00, ShiftEnd=24-05-17 14:35")))
        << call.toStdString();
    EXPECT_TRUE(call.contains(QStringLiteral("CashDesk=1, Cashier=Jan Przykładowy, ")));
    EXPECT_TRUE(call.contains(QStringLiteral("AbortedReceiptCount=2, ")));
    EXPECT_TRUE(call.contains(QStringLiteral("ReceiptCount=23, STORNOCount=5, Shift=2, ")));
    // Amounts in order: income first, the cash level last.
    const QRegularExpression amount(
        QStringLiteral("\\{AmountType=(\\d+), Name=([^,]*), TextInfo=, Value=([\\d.]+)\\}"));
    QStringList amounts;
    for (QRegularExpressionMatchIterator it = amount.globalMatch(call); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        amounts << match.captured(1) + QLatin1Char(' ') + match.captured(2) + QLatin1Char(' ') + match.captured(3);
    }
    // The figures depend on each other, so change them together. Types 0 to 3 add up to 21829.86;
    // with 146.70 of type 11 and the 105.00 of the type 0 deposits that makes the 22081.56 of type
    // 9. Type 10 is 2.50 plus the 10.50 of the type 1 deposits. Type 13 is 14670.00 + 146.70 +
    // 105.00 - 13.00 = 14908.70.
    EXPECT_EQ(amounts,
        QStringList({ "9  22081.5600", "11  146.7000", "0  14670.0000", "1 VISA 1230.0000", "1 DINERS CLUB 1340.0000",
            "1 CITY BANK 1450.0000", "1 EUROCARD 1560.0000", "2 EUROCHEQUE 123.4000", "2 TRAVEL CHEQUE 456.4700",
            "3 Voucher xxx 12.3400", "3 Voucher yyy 987.6500", "10  13.0000", "12  2.5000", "13  14908.7000" }));
    // Description and Text must be empty to match, so a deposit with either filled in would drop
    // out of the list and fail the comparison.
    const QRegularExpression deposit(
        QStringLiteral("\\{DepositType=(\\d), Description=, Number=(\\d), Quantity=(\\d+), Text=, Value=([\\d.]+)\\}"));
    QStringList deposits;
    for (QRegularExpressionMatchIterator it = deposit.globalMatch(call); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        deposits
            << QStringList({ match.captured(1), match.captured(2), match.captured(3), match.captured(4) }).join(' ');
    }
    EXPECT_EQ(deposits,
        QStringList({ "0 1 100 30.0000", "0 2 100 35.0000", "0 3 100 40.0000", "1 1 10 3.0000", "1 2 10 3.5000",
            "1 3 10 4.0000" }));
}
