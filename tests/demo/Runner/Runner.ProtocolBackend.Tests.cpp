// The runner's preflight, checks and recovery against the shipped control,
// whose device speaks the printer's protocol to the scripted printer.
#include "Common.Conversions.h"
#include "Control.ProtocolDevice.h"
#include "FiscalPrinterStore.h"
#include "RunnerTestSupport.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Uses the system locale, so the expected messages follow the date format of the machine the test
// runs on and must not be written as fixed text.
QString ShortDateOf(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

// Runs the runner with a TProtocolZelkDevice in place of the emulator. Commands reach Printer, are
// answered by Printed, and change Store, where the tests look to see what really happened on the
// printer's side.
class ProtocolRunnerTest : public RunnerTest
{
public:
    ProtocolRunnerTest()
        : RunnerTest(std::make_unique<TProtocolZelkDevice>())
    {
    }

    void SetUp() override
    {
        RunnerTest::SetUp();
        // The store is installed in the model before the model's responder is handed to the
        // printer, and all of it before a run opens the connection.
        Store.Install(Printed);
        Printer.SetResponder(Printed.Responder());
        FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
        // A sale of a receipt, each step reported.
        Host.Add(QStringLiteral("Receipt1"), [this] {
            // The callback is emptied before it is called. Otherwise the repeated attempt after a
            // daily report would make the printer overdue again.
            if (BeforeSale)
                std::exchange(BeforeSale, nullptr)();
            // The steps are not tied to each other: after a refused OpenReceipt the item and the
            // closing are still sent and reported.
            Host.Report(FP.OpenReceipt(), QStringLiteral("OpenReceipt"));
            Host.Report(FP.ReceiptItem(QStringLiteral("Chleb"), QStringLiteral("A"), TCurrency::FromDouble(3), 1,
                            QStringLiteral("szt"), TCurrency::FromDouble(3)),
                QStringLiteral("ReceiptItem"));
            Host.Report(FP.CloseReceipt(TCurrency::FromDouble(3), TCurrency::FromDouble(3), TCurrency(), 0),
                QStringLiteral("CloseReceipt"));
        });
    }

    // Leaves sales of 12.50, in hundredths, behind a daily report two days old. Called before
    // RunWith it is found by the preflight; called from BeforeSale it strikes in the middle of the
    // run.
    void MakeOverdue()
    {
        Store.SetSaleTotal(1, 1250);
        Store.SetLastDailyReport(QDate::currentDate().addDays(-2));
    }

    // Picks the recovery lines out of the details in their order. The cut at 14 is the length of
    // the prefix, four spaces and "recovery: ", so both must change together. The method must
    // already have a result.
    QStringList RecoveryNotes(const QString& method) const
    {
        QStringList notes;
        for (const QString& line : Result(method)->Details.split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("    recovery: ")))
                notes << line.mid(14);
        return notes;
    }

    TPrinterModel Printed;
    TFiscalPrinterStore Store;
    // Runs once, before the first sale.
    std::function<void()> BeforeSale;
};

} // namespace

TEST_F(ProtocolRunnerTest, ThePreflightAndTheBuiltInChecksPassOnThePrinter)
{
    // The star pattern looks at method names, so this selects the built-in checks from whatever
    // groups they are in.
    EXPECT_TRUE(RunWith(Options(tmSafe, { QStringLiteral("@*") })));
    EXPECT_EQ(Runner->ExitCode(), 0);
    // A printer that answers the invoice count prints invoices.
    EXPECT_EQ(Runner->Capabilities(), TCapabilities(capAny) | capOnline | capOnline3 | capInvoices);
    EXPECT_TRUE(ProgressHas(QStringLiteral("Device: ZELK ONLINE 1.00, driver: ONLINE PL 3.0")));
    // Counting the checks keeps the loop from succeeding when no check is in the results. The six
    // are the five of the Verification block and @ReceiptReadBack.
    int passed = 0;
    for (const TTestResult& result : Runner->Results()) {
        if (!result.Def.Method.startsWith(QLatin1Char('@')))
            continue;
        EXPECT_EQ(result.Outcome, toPassed) << result.Def.Method.toStdString() << "\n" << result.Details.toStdString();
        EXPECT_EQ(result.FailCount, 0) << result.Def.Method.toStdString();
        ++passed;
    }
    EXPECT_EQ(passed, 6);
    // @ReceiptReadBack sold its receipt on the printer.
    EXPECT_EQ(Store.ClosedReceipts(), 1);
    // The total is kept in hundredths, so the 4.59 of the read-back receipt appears as 459.
    EXPECT_EQ(Store.SaleTotal(0), 459);
    EXPECT_FALSE(FP.Active());
}

TEST_F(ProtocolRunnerTest, APrinterThatRefusesTheInvoiceCountGetsNoInvoiceTests)
{
    // Makes the printer answer this command with error 82, from which the runner concludes that it
    // has no invoices.
    Printed.Fail("50#s", 82);
    // The host method would report success, so the reason below can only come from the runner. The
    // run still counts as successful: a missing capability is not a failure.
    Host.Add(QStringLiteral("ReadInvoicesCount"), [this] { Host.Report(true, QStringLiteral("ReadInvoicesCount")); });
    EXPECT_TRUE(RunWith(Options(tmSafe, { QStringLiteral("ReadInvoicesCount") })));
    EXPECT_FALSE(Runner->Capabilities().Contains(capInvoices));
    EXPECT_EQ(Result(QStringLiteral("ReadInvoicesCount"))->Reason, QStringLiteral("device lacks capability: invoices"));
}

TEST_F(ProtocolRunnerTest, ASafeRunOnAnOverduePrinterAbortsWithExitCode2AndPrintsNoReport)
{
    MakeOverdue();
    // In safe mode the preflight only warns. The sale is then refused with 1116, and that refusal
    // ends the run with exit code 2.
    EXPECT_FALSE(RunWith(Options(tmSafe, { QStringLiteral("Receipt1") })));
    EXPECT_EQ(Runner->ExitCode(), 2);
    EXPECT_TRUE(ProgressHas(QStringLiteral("WARNING: sales after the daily report of %1 not closed")
                                .arg(ShortDateOf(QDate::currentDate().addDays(-2)))));
    const TTestResult* receipt = Result(QStringLiteral("Receipt1"));
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->Outcome, toFailed);
    EXPECT_TRUE(receipt->Details.contains(QStringLiteral("Wykonaj zaległy raport dobowy (1116)")))
        << receipt->Details.toStdString();
    EXPECT_EQ(Runner->AbortReason(),
        QStringLiteral(
            "daily report overdue (device error 1116) - use /test=full or print the daily report on the device first"));
    // The store's counter proves that the abort did not print a report on the way.
    EXPECT_EQ(Store.DailyReports(), 0);
}

TEST_F(ProtocolRunnerTest, AFullRunPrintsTheOverdueReportInThePreflight)
{
    MakeOverdue();
    // A full run prints the report before the first test, so the sale passes at once and needs no
    // second attempt.
    EXPECT_TRUE(RunWith(Options(tmFull, { QStringLiteral("Receipt1") })));
    EXPECT_EQ(Store.DailyReports(), 1);
    EXPECT_EQ(Store.LastDailyReport(), QDate::currentDate());
    EXPECT_TRUE(Runner->RestoreNotes().contains(
        QStringLiteral("preflight: sales after the daily report of %1 not closed: DailyReportEx(%2) printed")
            .arg(ShortDateOf(QDate::currentDate().addDays(-2)), ShortDateOf(QDate::currentDate()))))
        << Runner->RestoreNotes().join('\n').toStdString();
    EXPECT_EQ(Result(QStringLiteral("Receipt1"))->Outcome, toPassed);
    EXPECT_EQ(Store.ClosedReceipts(), 1);
}

TEST_F(ProtocolRunnerTest, A1116InAFullRunPrintsTheDailyReportAndRunsTheTestAgain)
{
    // The sales of an earlier day come after the preflight.
    BeforeSale = [this] { MakeOverdue(); };
    // The preflight finds nothing overdue. BeforeSale then changes the store, the first sale fails
    // with 1116, the recovery prints the report, and the same test runs again and passes.
    EXPECT_TRUE(RunWith(Options(tmFull, { QStringLiteral("Receipt1") })));
    const TTestResult* first = Result(QStringLiteral("Receipt1"));
    // The second argument picks a later result of the same method, counted from 0. Both attempts
    // stay in the results.
    const TTestResult* second = Result(QStringLiteral("Receipt1"), 1);
    ASSERT_NE(second, nullptr);
    // The first attempt is turned from failed into skipped, which lets the run end with exit code
    // 0.
    EXPECT_EQ(first->Outcome, toSkipped);
    EXPECT_EQ(first->Reason,
        QStringLiteral("first attempt failed with 1116 (overdue daily report) - daily report printed, test re-run"));
    EXPECT_EQ(second->Outcome, toPassed) << second->Details.toStdString();
    EXPECT_EQ(Store.DailyReports(), 1);
    // One closed receipt shows that the refused attempt sold nothing and that the repeat was not
    // doubled.
    EXPECT_EQ(Store.ClosedReceipts(), 1);
    EXPECT_EQ(Runner->ExitCode(), 0);
}

TEST_F(ProtocolRunnerTest, TheRecoveryAbortsAReceiptTheFailedTestLeftOpen)
{
    // The drivers differ in how the recovery learns of the open receipt. With the first, the
    // status read answers and shows it, hence the extra "device in sync" note at the start; with
    // the second, the evidence is an error code.
    const struct
    {
        const char* Driver;
        std::function<void(ProtocolRunnerTest&)> Command;
        QStringList Notes;
    } cases[] = {
        // The status read shows the open transaction.
        { "ONLINE PL 3.0", [](ProtocolRunnerTest& t) { t.FP.OpenReceipt(); },
            { "device in sync (#v answered)", "open receipt aborted (AbortReceipt)",
                "device in sync again (#v answered)" } },
        // The printer's refusal 1002 does.
        { "KESTRO E PL 2.0",
            [](ProtocolRunnerTest& t) {
                t.FP.OpenReceipt();
                // The second opening is refused because the first receipt is still open, and this
                // leaves 1002 as the last error for the recovery to find.
                t.FP.OpenReceipt();
            },
            { "open receipt aborted (AbortReceipt)", "device in sync again (#v answered)" } },
    };
    for (const auto& c : cases) {
        FP.SetPrinterDriver(QLatin1String(c.Driver));
        // Added again in each pass because the command differs. The lambda refers to the loop's
        // case, which is alive while RunWith runs below.
        Host.Add(QStringLiteral("Beep"), [this, &c] {
            c.Command(*this);
            // Reports a failure whatever the command did, since the recovery follows a failed
            // test.
            Host.Report(false, QStringLiteral("Beep"));
        });
        RunWith(Options(tmSafe, { QStringLiteral("Beep") }));
        EXPECT_EQ(RecoveryNotes(QStringLiteral("Beep")), c.Notes) << c.Driver;
        EXPECT_FALSE(Store.TransactionOpen()) << c.Driver;
    }
}

TEST_F(ProtocolRunnerTest, CodePagesAreSetForAFullRunAndThePrintersOptionsRestored)
{
    Store.SetSetting(91, "1");
    QByteArray pageDuringRun;
    Host.Add(QStringLiteral("Beep"), [&] {
        // The page has to be read while the test runs: by the time RunWith returns from a full run
        // the old value is back.
        pageDuringRun = Store.Setting(91);
        Host.Report(FP.Beep(), QStringLiteral("Beep"));
    });
    RunWith(Options(tmSafe, { QStringLiteral("Beep") }));
    // value(0) gives an empty string when there are no notes, so the expectation fails without an
    // access outside the list.
    EXPECT_TRUE(Runner->RestoreNotes().value(0).startsWith(QLatin1String("WARNING: device PC code pages 91=1 ")))
        << Runner->RestoreNotes().join('\n').toStdString();
    // A safe run warns about the page and leaves it at 1.
    EXPECT_EQ(pageDuringRun, QByteArray("1"));

    RunWith(Options(tmFull, { QStringLiteral("Beep") }));
    // In a full run the page is 0 during the test and 1 again afterwards. Both values are needed
    // to tell a restored option from one never changed.
    EXPECT_EQ(pageDuringRun, QByteArray("0"));
    EXPECT_EQ(Store.Setting(91), QByteArray("1"));
    // The whole list is compared, so the order counts too: snapshot, change, restoration.
    // "91:0->1" names the option with its value during the run and the one put back.
    EXPECT_EQ(Runner->RestoreNotes(),
        QStringList({ QStringLiteral("Options snapshot: %1 options").arg(Store.Settings().size()),
            QStringLiteral("device PC code pages 91=1 -> Mazovia (0) for this run (SetDefaultCodePages); restored at "
                           "the end"),
            QStringLiteral("Options restored: 91:0->1") }));
}
