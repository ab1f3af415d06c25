/*
 * Runs TTestRunner against a scripted printer and checks what comes out: results, reasons, notes,
 * summary, exit code and the saved report. A typical test registers commands with Host, shapes the
 * device through Script(), which queues outcomes for calls of a named member, and Model(), which
 * holds the device state, then calls RunWith and reads Runner. Commands and queued outcomes must
 * be in place before the run, since the runner calls them while it works through its catalogue
 * rows. Cases that loop over a table share one fixture, so they reset whatever the previous case
 * could have left behind. Many expectations are exact texts or fixed line positions in the report,
 * so a changed wording or an added header line shows up here.
 */
#include "Common.Conversions.h"
#include "FileSizeLimit.h"
#include "Runner.Catalogue.h"
#include "RunnerTestSupport.h"
#include "TestFiles.h"
#include "TestWait.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The report's separator line, compared whole, so its length of 78 matters as well as the
// character.
const QString Rule = QString(78, QLatin1Char('-'));

// Chops the final CRLF before splitting, so the list has no empty last element and last() is the
// report's closing line. The ending is checked with EXPECT, as an ASSERT cannot be used in a
// function that returns a value.
QStringList ReportLines(const TTestRunner& runner)
{
    const QString text = runner.ReportText();
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    return text.chopped(2).split(QStringLiteral("\r\n"));
}

// Built from a date alone, so the value carries no time of day and can be compared exactly with a
// date the runner hands back. DaysAgo(0) is today.
TDateTime DaysAgo(int days)
{
    return Common::Conversions::EncodeDate(QDate::currentDate().addDays(-days));
}

// Uses the system locale's short format, so expected messages built with it follow the machine the
// tests run on rather than one fixed date layout. The time part is decoded and dropped.
QString ShortDate(TDateTime value)
{
    QDate date;
    int msec = 0;
    Common::Conversions::DecodeDateTime(value, date, msec);
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

} // namespace

// ---------------------------------------------------------------------------
// List runs and the report

TEST_F(RunnerTest, AListRunReportsEveryRowAndTouchesNoDevice)
{
    EXPECT_TRUE(RunWith(Options(tmList)));
    QStringList lines = ReportLines(*Runner);
    // Four header lines, a separator, 252 rows, a separator and the closing line make 259. The
    // rows are therefore at indexes 5 to 256, the second separator at 257 and the count at 258.
    ASSERT_EQ(lines.size(), 4 + 1 + 252 + 1 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("ZelkFiscalPrinterLib test run"));
    // Only the shape of the date is checked, since its value changes with each run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Date:         \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Library:      1.0.0"));
    EXPECT_EQ(lines[3], QStringLiteral("Mode:         list (no device)"));
    EXPECT_EQ(lines[4], Rule);
    // The brackets hold the flags, or "-" for none, and after the semicolon the needed capability,
    // or "any".
    EXPECT_EQ(lines[5],
        QStringLiteral(
            "[LIST ] Verification / ReadVersion returns device name and version (@Version) - listed [-; any]"));
    EXPECT_EQ(lines[10], QStringLiteral("[LIST ] Basic / Send raw packet (Send) - listed [-; any]"));
    // A row that may wait a minute or more says so.
    EXPECT_EQ(lines[11],
        QStringLiteral("[LIST ] Basic / Send raw packet and read response (waits for the Send receipt to finish) "
                       "(SendAndRead) - listed [-; any; timeout 90 s]"));
    EXPECT_EQ(lines[12], QStringLiteral("[LIST ] Basic / Beep (Beep) - listed [-; any]"));
    // The last row, at 5 + 251, shows several flags joined by commas and a timeout as a third
    // part.
    EXPECT_EQ(lines[256],
        QStringLiteral("[LIST ] Reports / DailyReport without date (fiscal memory record; FERNO asks the operator to "
                       "confirm the date) (DailyReport) - listed [fiscal,operator,prints; any; timeout 120 s]"));
    for (int line = 5; line < 257; ++line)
        EXPECT_TRUE(lines[line].startsWith(QLatin1String("[LIST ] "))) << lines[line].toStdString();
    EXPECT_EQ(lines[257], Rule);
    EXPECT_EQ(lines[258], QStringLiteral("Listed 252 tests, 252 selected by filters"));
    EXPECT_EQ(Runner->ExitCode(), 0);
    // A list run must leave the device alone on three levels: the control stays closed, the
    // printer sees no peer, and the script records no call.
    EXPECT_FALSE(FP.Active());
    EXPECT_EQ(Printer.PeerCount(), 0);
    EXPECT_TRUE(Script().Journal().isEmpty());
    EXPECT_TRUE(ProgressLines.isEmpty());

    // Rows left out by the filters are SKIP with their reason.
    TTestRunOptions options = Options(tmList);
    // Receipt1 belongs to the Receipts group, so it gets past /only and is then taken out by
    // /skip, which shows that both filters apply together.
    options.Only = QStringList({ QStringLiteral("Receipts") });
    options.Skip = QStringList({ QStringLiteral("Receipt1") });
    EXPECT_TRUE(RunWith(options));
    lines = ReportLines(*Runner);
    // Each filter that is set adds a header line. With two of them the separator moves to index 6
    // and the first row to index 7.
    EXPECT_EQ(lines[4], QStringLiteral("Only:         Receipts"));
    EXPECT_EQ(lines[5], QStringLiteral("Skip:         Receipt1"));
    EXPECT_EQ(lines[7],
        QStringLiteral("[SKIP ] Verification / ReadVersion returns device name and version (@Version) - not selected "
                       "(/only) [-; any]"));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("[SKIP ] Receipts / Simplest (Receipt1) - skipped (/skip) [prints; any]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[LIST ] Receipts / Recommended (Receipt2) - listed [prints; any]")));
    // The total stays at 252 because filtered rows are still reported; the 38 are the rows that
    // remain after both filters.
    EXPECT_EQ(lines.last(), QStringLiteral("Listed 252 tests, 38 selected by filters"));
}

TEST_F(RunnerTest, TheReportIsSavedAsUtf8WithAByteOrderMark)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TTestRunOptions options = Options(tmList);
    // Neither "new" nor "new/sub" exists yet, so saving has to create the whole path.
    options.ResultsFolder = folder.filePath(QStringLiteral("new/sub"));
    RunWith(options);
    const QString name = Runner->SaveReport();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/new/sub/TestList-\\d{8}-\\d{6}\\.txt$")).match(name).hasMatch())
        << name.toStdString();
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so this compares bytes: the three-byte mark
    // first, then the report with its CRLF line ends unchanged.
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("\xEF\xBB\xBF") + Runner->ReportText().toUtf8());

    // With no results folder the report goes to the system's temporary folder.
    options.ResultsFolder.clear();
    RunWith(options);
    const QString temporary = Runner->SaveReport();
    EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // This report lies outside the QTemporaryDir, which removes only its own folder, so the test
    // deletes it itself.
    QFile::remove(temporary);
}

// In the temporary folder anyone may plant a link at the name the report
// would get; the report goes to a name of its own, made exclusively, and
// the link's target stays as it was.
TEST_F(RunnerTest, AReportInTheTemporaryFolderNeverFollowsAPlantedLink)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // On Unix QDir::tempPath() takes the folder from TMPDIR, so changing it steers the runner's
    // fallback into a folder this test owns.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    RunWith(Options(tmList));
    // "Date:" and its padding take 14 characters, so mid(14) leaves just the date and time.
    const QString date = ReportLines(*Runner).at(1).mid(14); // "Date:         yyyy-MM-dd HH:mm:ss"
    // The report's name is derived from the date in its header, with the separators taken out, so
    // the name can be worked out before anything is saved.
    const QString guessed = temporary.filePath(
        "TestList-" + QDateTime::fromString(date, "yyyy-MM-dd HH:mm:ss").toString("yyyyMMdd-HHmmss") + ".txt");
    // The target needs known content beforehand, so that the last check can tell a write through
    // the link from no write at all.
    const QString victim = temporary.filePath("victim");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched");
    }
    ASSERT_TRUE(QFile::link(victim, guessed));

    const QString first = Runner->SaveReport();
    // The second save belongs to the same run and so has the same date. Only the part that
    // SaveReport adds after the date can make the two names differ.
    const QString second = Runner->SaveReport();
    // Put back ahead of the checks on the saved files, because an ASSERT among them returns from
    // the test at once.
    qputenv("TMPDIR", previousTemp);
    EXPECT_NE(first, guessed);
    EXPECT_NE(first, second);
    for (const QString& name : { first, second }) {
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(temporary.path()).absoluteFilePath());
        // completeBaseName() drops ".txt", so the expected start is the guessed name followed by a
        // dash and then the added part.
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QFileInfo(guessed).completeBaseName() + "-"))
            << name.toStdString();
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArrayLiteral("\xEF\xBB\xBF") + Runner->ReportText().toUtf8());
    }
    QFile victimFile(victim);
    ASSERT_TRUE(victimFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(victimFile.readAll(), "untouched");
}

// A report the disk refuses (here the process may not make a file longer
// than a few bytes) raises with the system's reason: an older report of the
// name stays whole, and in the temporary folder nothing is left.
TEST_F(RunnerTest, AReportTheDiskRefusesRaisesWithTheReasonAndLeavesWhatWasThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray previousTemp = qgetenv("TMPDIR");
    // The temporary folder and the results folder are separate subfolders, so each can be searched
    // for leftovers on its own.
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("tmp"))));
    TTestRunOptions options = Options(tmList);
    options.ResultsFolder = folder.filePath(QStringLiteral("results"));
    RunWith(options);
    const QString name = Runner->SaveReport();
    // Replaces the saved report with a known text. The next save of the same run uses the same
    // name again, so it meets this file as the older report.
    TestFiles::WriteFile(name, "stary raport");
    // Returns the message of the exception SaveReport raises. The limit object lives inside the
    // lambda, so it covers the save and not the runs and file reads around it.
    const auto refused = [&] {
        // Eight bytes cannot hold the byte order mark and the title line, so the write is certain
        // to hit the limit.
        TFileSizeLimit limit(8);
        try {
            Runner->SaveReport();
        } catch (const EFCreateError& e) {
            return e.Message();
        }
        // Reached when nothing was raised. The empty text then fails the message checks below, so
        // a save that went through is not overlooked.
        return QString();
    };
    const QString inResults = refused();
    options.ResultsFolder.clear();
    RunWith(options);
    const QString inTemporary = refused();
    qputenv("TMPDIR", previousTemp);

    // In a named folder the file name is known, so the whole message is compared, including the
    // system's reason at its end.
    EXPECT_EQ(inResults, QStringLiteral("Cannot write file \"%1\". %2").arg(name, TFileSizeLimit::Reason()));
    EXPECT_EQ(TestFiles::ReadFile(name), "stary raport");
    // One file means the old report alone: no partial or temporary file was left next to it.
    EXPECT_EQ(QDir(QFileInfo(name).absolutePath()).entryList(QDir::Files).size(), 1);
    // In the temporary folder the name has a part the test cannot know, so only the end of the
    // message is compared.
    EXPECT_TRUE(inTemporary.endsWith(QStringLiteral(".txt\". ") + TFileSizeLimit::Reason()))
        << inTemporary.toStdString();
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("tmp"))).isEmpty());
}

// The argument is in milliseconds and a fraction of a second is dropped: 3723999 is 3723 s and 999
// ms, shown as 01:02:03. Hours do not wrap into days: 25 * 3600 + 61 seconds gives 25:01:01, and
// the hour field grows to three digits when needed.
TEST(TestRunnerTexts, ElapsedTimeCountsHoursPastADay)
{
    EXPECT_EQ(TTestRunner::ElapsedText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(TTestRunner::ElapsedText(3723999), QStringLiteral("01:02:03"));
    EXPECT_EQ(TTestRunner::ElapsedText((25 * 3600 + 61) * 1000LL), QStringLiteral("25:01:01"));
    EXPECT_EQ(TTestRunner::ElapsedText(150LL * 3600 * 1000), QStringLiteral("150:00:00"));
}

TEST(TestRunnerTexts, TheHelpNamesTheLinuxTemporaryFolder)
{
    const QStringList lines = TTestRunner::CommandLineHelp().split(QStringLiteral("\r\n"));
    // The checks below address help lines by position, so a line added to or removed from the help
    // changes both this count and the indexes.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], QStringLiteral("ZelkFiscalPrinterLibDemo /test[=safe|full|list] [options]"));
    // What a run does to a real printer.
    EXPECT_TRUE(lines[4].contains(QLatin1String("a safe run prints receipts and raises the day's sale totals")));
    EXPECT_TRUE(lines[5].contains(QLatin1String("training or service mode")));
    EXPECT_TRUE(lines[6].contains(QLatin1String("write the fiscal memory")));
    EXPECT_TRUE(lines[13].contains(QLatin1String("else $TMPDIR, else /tmp")));
    EXPECT_FALSE(TTestRunner::CommandLineHelp().contains(QLatin1String("%TEMP%")));
}

// ---------------------------------------------------------------------------
// Selection

TEST_F(RunnerTest, SelectionGivesTheFirstRuleThatApplies)
{
    // Each row asks for one method under a given mode, filters and link state. The rows where two
    // rules could apply fix their order: Receipt255 with /only Receipts passes that filter and is
    // stopped by its flag, while Beep named by both filters reports /skip. "beep" and "Rec*" show
    // that patterns ignore case and take wildcards. In a full run the flags may pass and a missing
    // capability then decides, and list mode accepts rows that a full run turns down.
    const struct
    {
        TTestMode Mode;
        const char* Only;
        const char* Skip;
        bool Live; // the link is open and the totals are zero
        const char* Method;
        const char* Reason; // empty: selected
    } cases[] = {
        { tmSafe, "", "", false, "Beep", "" },
        { tmSafe, "", "", false, "Feed", "" },
        { tmSafe, "", "", false, "Send", "" },
        { tmSafe, "", "", false, "Receipt255", "flags not allowed in this mode: long" },
        { tmSafe, "", "", false, "DailyReportEx", "flags not allowed in this mode: fiscal" },
        { tmSafe, "", "", false, "BitmapOperations", "flags not allowed in this mode: fiscal,config,deletes" },
        { tmFull, "", "", false, "DailyReport", "flags not allowed in this mode: operator" },
        { tmFull, "", "", false, "Send", "" },
        { tmFull, "", "", false, "Receipt255", "device lacks capability: online" },
        { tmFull, "", "", false, "PC2NotificationSetupEx", "device lacks capability: unsupported" },
        { tmFull, "", "", false, "ProgramClock",
            "non-zero totals - daily report needed first (operator confirmation on this device)" },
        { tmFull, "", "", true, "ProgramClock", "" },
        { tmList, "", "", false, "ProgramClock", "" },
        { tmList, "", "", false, "PC2NotificationSetupEx", "" },
        { tmSafe, "Receipts", "", false, "Beep", "not selected (/only)" },
        { tmSafe, "Beep", "beep", false, "Beep", "skipped (/skip)" },
        { tmSafe, "Receipts", "", false, "Receipt255", "flags not allowed in this mode: long" },
        { tmSafe, "", "Rec*", false, "Receipt2", "skipped (/skip)" },
    };
    for (const auto& c : cases) {
        TTestRunOptions options = Options(c.Mode);
        options.Only = Runner::Options::SplitPatterns(QString::fromUtf8(c.Only));
        // An empty filter text can come back as a list holding one empty pattern. It is cleared so
        // that the case means "no /only filter" instead of a filter that matches no method.
        if (options.Only == QStringList({ QString() }))
            options.Only.clear();
        options.Skip = Runner::Options::SplitPatterns(QString::fromUtf8(c.Skip));
        // Set in both directions, because the control is shared by the cases and would otherwise
        // keep the state of the row before.
        if (c.Live)
            FP.SetActive(true);
        else
            FP.SetActive(false);
        // The runner is only built, not run; SelectTest is asked directly, so no command has to be
        // registered.
        TTestRunner& runner = MakeRunner(options);
        // Looks the method up by name, so the cases do not depend on its place in the catalogue.
        // The ASSERT below guards the dereference of the iterator.
        const auto found = std::find_if(runner.Registry().cbegin(), runner.Registry().cend(),
            [&c](const TTestDef& def) { return def.Method == QLatin1String(c.Method); });
        ASSERT_NE(found, runner.Registry().cend()) << c.Method;
        QString reason;
        // An empty expected reason stands for "selected", and the next check then requires the
        // runner to have left the reason empty too.
        EXPECT_EQ(runner.SelectTest(*found, reason), *c.Reason == 0) << c.Method;
        EXPECT_EQ(reason, QString::fromUtf8(c.Reason)) << c.Method << " mode " << int(c.Mode);
    }
}

// The replacement is made when the runner is built, so it can be read from its options without a
// run. Zero and negative values are treated alike and become 15000.
TEST_F(RunnerTest, ATimeoutBelowOneMillisecondIsTheStandardOne)
{
    for (const qint32 timeout : { 0, -5 }) {
        TTestRunOptions options = Options(tmSafe);
        options.DefaultTimeout = timeout;
        EXPECT_EQ(MakeRunner(options).Options().DefaultTimeout, 15000);
    }
}

// ---------------------------------------------------------------------------
// Outcomes, summary and exit code

TEST_F(RunnerTest, OutcomesDecideTheSummaryAndTheExitCode)
{
    // Two of the 252 rows are selected in every case, which is why 250 are skipped throughout. The
    // expected summaries stop at "00:00:" to leave the seconds of the elapsed time open.
    const struct
    {
        const char* Name;
        std::function<void(RunnerTest&)> Commands; // "Beep" and "Refresh"
        const char* Summary;
        int ExitCode;
    } cases[] = {
        { "all pass",
            [](RunnerTest& t) {
                t.Host.AddPassing(QStringLiteral("Beep"));
                t.Host.AddPassing(QStringLiteral("Refresh"));
            },
            "Summary: 2 passed, 0 failed, 0 errors, 250 skipped (of 252), 00:00:", 0 },
        { "one fails",
            [](RunnerTest& t) {
                // Capturing t by reference is sound because it is the fixture itself, which
                // outlives the run that calls the command.
                t.Host.Add(QStringLiteral("Beep"), [&t] { t.Host.Report(false, QStringLiteral("Beep")); });
                t.Host.AddPassing(QStringLiteral("Refresh"));
            },
            "Summary: 1 passed, 1 failed, 0 errors, 250 skipped (of 252), 00:00:", 1 },
        { "a command missing", [](RunnerTest& t) { t.Host.AddPassing(QStringLiteral("Beep")); },
            "Summary: 1 passed, 0 failed, 1 errors, 250 skipped (of 252), 00:00:", 1 },
        { "no checks",
            [](RunnerTest& t) {
                // A command that returns without reporting a check counts as an error and not as a
                // pass, so a test that silently does nothing cannot look successful.
                t.Host.Add(QStringLiteral("Beep"), [] {});
                t.Host.AddPassing(QStringLiteral("Refresh"));
            },
            "Summary: 1 passed, 0 failed, 1 errors, 250 skipped (of 252), 00:00:", 1 },
    };
    for (const auto& c : cases) {
        // Without this, Refresh from the case before would still be registered and "a command
        // missing" would find it.
        Host.Clear();
        c.Commands(*this);
        const bool passed = RunWith(Options(tmSafe, { QStringLiteral("Beep"), QStringLiteral("Refresh") }));
        EXPECT_TRUE(Runner->Summary().startsWith(QLatin1String(c.Summary)))
            << c.Name << ": " << Runner->Summary().toStdString();
        EXPECT_EQ(Runner->ExitCode(), c.ExitCode) << c.Name;
        EXPECT_EQ(passed, c.ExitCode == 0) << c.Name;
        EXPECT_EQ(ProgressLines.last(), Runner->Summary()) << c.Name;
        // A run that failed says why in one line, a run that passed says nothing.
        EXPECT_EQ(Runner->ExitReasons(), c.ExitCode == 0 ? QStringList() : QStringList({ Runner->Summary() }))
            << c.Name;
        // An error that escaped the run is a reason of its own.
        Runner->NoteRunError(QStringLiteral("EZelkFiscalPrinter: boom"));
        // A run error takes precedence over the result of the tests: the exit code becomes 2
        // whether it was 0 or 1 before.
        EXPECT_EQ(Runner->ExitCode(), 2) << c.Name;
        EXPECT_EQ(Runner->ExitReasons().last(), QStringLiteral("RUN ERROR: EZelkFiscalPrinter: boom")) << c.Name;
        // After a passed run the error is the sole reason; after a failed one it is added behind
        // the summary, which makes two.
        EXPECT_EQ(Runner->ExitReasons().size(), c.ExitCode == 0 ? 1 : 2) << c.Name;
        if (QLatin1String(c.Name) == QLatin1String("a command missing")) {
            EXPECT_EQ(Result(QStringLiteral("Refresh"))->Reason,
                QStringLiteral("Exception: Demo command \"Refresh\" not found (published method)"));
            // Progress lines carry the title without the method name in parentheses, unlike the
            // rows of the report.
            EXPECT_TRUE(ProgressHas(QStringLiteral("[ERROR] Device informations / Refresh - 0 ok, 0 fail, ")));
        }
    }
}

// A failed check whose call the printer's protocol has no command for is no
// failure of the printer: a test with only such failures is skipped, and
// names the members.
TEST_F(RunnerTest, ATestWhoseMembersTheProtocolLacksIsSkippedNotFailed)
{
    // Queues one answer for one call, so a command has to do this again before every call that is
    // to be missing.
    const auto missing
        = [this](const char* member) { Script().Queue(QLatin1String(member), TScriptedZelkDevice::NotInProtocol()); };
    Host.Add(QStringLiteral("Beep"), [&] {
        missing("Beep");
        Host.Report(FP.Beep(), QStringLiteral("Beep"));
    });
    // One check passes and two members are missing. The reason lists the members in the order they
    // were called and counts the passed check separately.
    Host.Add(QStringLiteral("Refresh"), [&] {
        Host.Report(FP.Refresh(), QStringLiteral("Refresh"));
        missing("ReadClock");
        TDateTime clock = 0;
        Host.Report(FP.ReadClock(clock), QStringLiteral("ReadClock"));
        missing("Beep");
        Host.Report(FP.Beep(), QStringLiteral("Beep"));
    });
    // Mixes a missing member with a real failure. The result is a failure with FailCount 1, so the
    // missing member is not counted as a failed check.
    Host.Add(QStringLiteral("ReadClock"), [&] {
        missing("Beep");
        Host.Report(FP.Beep(), QStringLiteral("Beep"));
        Host.Report(false, QStringLiteral("a check of its own"));
    });
    const bool passed
        = RunWith(Options(tmSafe, { QStringLiteral("Beep"), QStringLiteral("Refresh"), QStringLiteral("ReadClock") }));
    EXPECT_EQ(Result(QStringLiteral("Beep"))->Outcome, toSkipped);
    EXPECT_EQ(Result(QStringLiteral("Beep"))->Reason, QStringLiteral("not in the printer's protocol: Beep"));
    EXPECT_EQ(Result(QStringLiteral("Refresh"))->Outcome, toSkipped);
    EXPECT_EQ(Result(QStringLiteral("Refresh"))->Reason,
        QStringLiteral("not in the printer's protocol: ReadClock, Beep (1 other checks passed)"));
    // A failure of its own still fails the test.
    EXPECT_EQ(Result(QStringLiteral("ReadClock"))->Outcome, toFailed);
    EXPECT_EQ(Result(QStringLiteral("ReadClock"))->FailCount, 1);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(ReportLines(*Runner).contains(
        QStringLiteral("[SKIP ] Basic / Beep (Beep) - not in the printer's protocol: Beep")));

    // Without the failure of its own, the run passes.
    Host.Add(QStringLiteral("ReadClock"), [&] {
        // Adding a command under a name already in use replaces the earlier one, so ReadClock now
        // has nothing but a missing member. Beep and Refresh queue their answers each time they
        // are called and so behave as in the first run.
        missing("ReadClock");
        TDateTime clock = 0;
        Host.Report(FP.ReadClock(clock), QStringLiteral("ReadClock"));
    });
    EXPECT_TRUE(
        RunWith(Options(tmSafe, { QStringLiteral("Beep"), QStringLiteral("Refresh"), QStringLiteral("ReadClock") })));
    EXPECT_EQ(Runner->ExitCode(), 0);
}

TEST_F(RunnerTest, ResultsCountTheReportedChecksAndAnErrorKeepsThemWithItsClassAndMessage)
{
    // The three commands cover a plain failed check, an exception after passed checks, and an
    // exception raised inside a device call.
    Host.Add(QStringLiteral("Beep"), [this] {
        Host.Report(true, QStringLiteral("Beep"));
        Host.Report(false, QStringLiteral("Beep again"));
    });
    Host.Add(QStringLiteral("Refresh"), [this] {
        Host.Report(true, QStringLiteral("Refresh"));
        Host.Report(true, QStringLiteral("Refresh again"));
        // Thrown after two passed checks: the outcome is an error although FailCount stays 0, and
        // the two passes are kept.
        throw Exception(QStringLiteral("boom"));
    });
    Host.Add(QStringLiteral("ReadClock"), [this] {
        // The queued outcome makes the call itself raise, so the exception reaches the runner
        // through the command. Its class name then leads the reason, as "EZelkFiscalPrinter: no
        // clock".
        Script().Queue(QStringLiteral("ReadClock"), TScriptedZelkDevice::Raising(QStringLiteral("no clock")));
        TDateTime clock = 0;
        FP.ReadClock(clock);
    });
    RunWith(Options(tmSafe, { QStringLiteral("Beep"), QStringLiteral("Refresh"), QStringLiteral("ReadClock") }));

    const TTestResult* beep = Result(QStringLiteral("Beep"));
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Outcome, toFailed);
    EXPECT_EQ(beep->OkCount, 1);
    EXPECT_EQ(beep->FailCount, 1);
    // The passed check adds no line here; the details name the one that failed.
    EXPECT_EQ(beep->Details, QStringLiteral("    Beep again: ErrorMessage occured"));

    const TTestResult* refresh = Result(QStringLiteral("Refresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->Outcome, toError);
    EXPECT_EQ(refresh->OkCount, 2);
    EXPECT_EQ(refresh->FailCount, 0);
    EXPECT_EQ(refresh->Reason, QStringLiteral("Exception: boom"));
    // An error reopens the port and checks the device.
    EXPECT_EQ(refresh->Details,
        QStringLiteral("    recovery: port reopened after exception\r\n    recovery: device responds (DLE2 status)"));

    const TTestResult* clock = Result(QStringLiteral("ReadClock"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Reason, QStringLiteral("EZelkFiscalPrinter: no clock"));

    const QStringList lines = ReportLines(*Runner);
    // In the report the reason stands on an indented line of its own, between the row and its
    // details. indexOf gives -1 when the line is missing, so the ASSERT also protects the access
    // to at - 1.
    const qsizetype at = lines.indexOf(QStringLiteral("    Exception: boom"));
    ASSERT_GT(at, 0);
    EXPECT_TRUE(
        lines[at - 1].startsWith(QLatin1String("[ERROR] Device informations / Refresh (Refresh) - 2 ok, 0 fail, ")));
    EXPECT_EQ(lines[at + 1], QStringLiteral("    recovery: port reopened after exception"));
}

TEST_F(RunnerTest, FailureDetailsIndentTheMessageOrNameTheContext)
{
    // With a message, every line of it is indented by four spaces and white space at the end is
    // dropped; the three spaces before LastError become seven. Without one, the context's first
    // line, trimmed, stands in with ": FAILED". A CR ends that first line even after an LF, as
    // "A\nB\rC" shows, and an LF ends it where there is no CR.
    const struct
    {
        const char* Context;
        const char* Message;
        const char* Details;
    } cases[] = {
        { "Ctx", "Ctx: ErrorMessage occured\r\n   LastError: x  \r\n\r\n",
            "    Ctx: ErrorMessage occured\r\n       LastError: x" },
        { "Line1\r\nLine2", "", "    Line1: FAILED" },
        { " Line1 \nLine2", "", "    Line1: FAILED" },
        { "A\nB\rC", "", "    A\nB: FAILED" },
    };
    for (const auto& c : cases) {
        // Calls HandleTestResult directly instead of going through Host.Report, because the case
        // must control the exact message. The passed call comes first and must raise OkCount
        // without adding to the details.
        Host.Add(QStringLiteral("Beep"), [this, &c] {
            Runner->HandleTestResult(QString::fromUtf8(c.Context), true, QString());
            Runner->HandleTestResult(QString::fromUtf8(c.Context), false, QString::fromUtf8(c.Message));
        });
        RunWith(Options(tmSafe, { QStringLiteral("Beep") }));
        const TTestResult* beep = Result(QStringLiteral("Beep"));
        ASSERT_NE(beep, nullptr);
        EXPECT_EQ(beep->OkCount, 1);
        EXPECT_EQ(beep->Details, QString::fromUtf8(c.Details)) << c.Context;
    }
}

TEST(TestRunnerTexts, DetailsHoldANativeErrorOnALastNativeErrorLineEndingInItsNumber)
{
    // The number must be the whole text in the parentheses at the end of a LastNativeError line:
    // 16 is not found in (1116), and text after the closing parenthesis rules the line out.
    // Trailing spaces are ignored, and both CRLF and LF separate lines.
    const struct
    {
        const char* Details;
        int Code;
        bool Holds;
    } cases[] = {
        { "    OpenReceipt: ErrorMessage occured\r\n       LastNativeError: Wykonaj zaległy raport dobowy (1116)  ",
            1116, true },
        { "    X\n       LastNativeError: text (1116)", 1116, true },
        { "    X\r\n       LastNativeError: text (1116) later", 1116, false },
        { "    X\r\n       LastError: text (1116)", 1116, false },
        { "    X\r\n       LastNativeError: text (1116)", 16, false },
        { "    X\r\n       LastNativeError: text (1002)", 1002, true },
        { "", 1116, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTestRunner::DetailsHoldNativeError(QString::fromUtf8(c.Details), c.Code), c.Holds) << c.Details;
}

// ---------------------------------------------------------------------------
// The transmission log excerpt

TEST_F(RunnerTest, ALogThatGrewByHundredsOfKilobytesGivesItsLastLinesOnly)
{
    // The excerpt has two bounds, 80 lines and 64 KiB, and each case reaches a different one. With
    // 2000 characters of text in a line, 65536 / 2000 allows at most 32 lines, hence the looser
    // limit of 40.
    const struct
    {
        int TextLength;
        int Calls;
        int MaxLines;
    } cases[] = {
        { 40, 1600, 80 }, // many short lines: the last 80
        { 2000, 110, 40 }, // long lines: the last 64 KiB hold fewer than 80
    };
    for (const auto& c : cases) {
        qint64 grownBy = 0;
        Host.Add(QStringLiteral("Beep"), [&] {
            // Measured inside the command, so the growth counts only what these calls write and
            // not the rest of the run.
            const qint64 before = QFileInfo(FP.TransmissionLogFileName()).size();
            const QString text(c.TextLength, QLatin1Char('x'));
            // The call number is passed as the line number and so appears in the log, which lets
            // the checks below tell which calls the excerpt holds.
            for (int call = 1; call <= c.Calls; ++call)
                FP.DisplayTextEx(zfpdinExternal, text, call, false);
            grownBy = QFileInfo(FP.TransmissionLogFileName()).size() - before;
            // The check fails on purpose, so that the excerpt is looked for on a failed test.
            Host.Report(false, QStringLiteral("Beep"));
        });
        RunWith(Options(tmSafe, { QStringLiteral("Beep") }));
        // Makes sure the log really outgrew the 64 KiB window; with a short log the limits below
        // would prove nothing. 1600 calls reach 204800 bytes if each line takes more than 128.
        EXPECT_GT(grownBy, 200 * 1024);
        const TTestResult* beep = Result(QStringLiteral("Beep"));
        ASSERT_NE(beep, nullptr);
        const QStringList lines = beep->LogExcerpt.split(QStringLiteral("\r\n"));
        EXPECT_LE(lines.size(), c.MaxLines) << c.TextLength;
        // The lower bound keeps an excerpt that is empty or far too short from passing as one
        // within the limits.
        EXPECT_GE(lines.size(), c.MaxLines / 2) << c.TextLength;
        // The size limit is in bytes of UTF-8, not in characters.
        EXPECT_LE(beep->LogExcerpt.toUtf8().size(), 65536);
        // The final line and the one before it must be the last two calls, so the cut is made at
        // the start of the log and the order is kept.
        EXPECT_TRUE(lines.last().contains(QStringLiteral("LineNumber=%1,").arg(c.Calls))) << lines.last().toStdString();
        EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("LineNumber=%1,").arg(c.Calls - 1)));

        const QStringList report = ReportLines(*Runner);
        const qsizetype at = report.indexOf(QStringLiteral("    --- transmission log ---"));
        ASSERT_GT(at, 0);
        // Under its heading the report marks the excerpt's lines with a bar, which sets them apart
        // from the details.
        EXPECT_TRUE(report[at + 1].startsWith(QLatin1String("    | ")));
    }
}

// ---------------------------------------------------------------------------
// Preflight and finishing step

TEST_F(RunnerTest, AFailedPreflightEndsTheRunWithExitCode2)
{
    // A free port has no listener, so opening it must fail. The timeouts of 500 keep that attempt
    // short.
    const QString nothing = QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=500;Timeout=500")
                                .arg(EmulatorConfig::FreeTcpPort());
    // The first two cases fail while opening the port and leave it closed. The third opens it and
    // fails at the next step, reading the version, and there the port is still open after the run.
    const struct
    {
        const char* Name;
        QString Port;
        bool RefuseVersion;
        QString Error; // the start of the preflight error
        bool PortOpen; // afterwards
    } cases[] = {
        { "nothing listening", nothing, false, QStringLiteral("Port open failed: ") + nothing, false },
        { "a port string refused", QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=x"), false,
            QStringLiteral("Port open failed: PortName=TCP/IP;Host=127.0.0.1;Port=x (Port=x is not a whole number.)"),
            false },
        { "no version", Port, true,
            QStringLiteral("ReadVersion failed: LastError=1 (The operation was refused) LastNativeError=7 (Nie (7))"),
            true },
    };
    for (const auto& c : cases) {
        // A control that is already open keeps its own port during a run, so it has to be closed
        // for the case's port string to be used.
        FP.SetActive(false);
        if (c.RefuseVersion)
            Script().Queue(QStringLiteral("ReadVersion"), TScriptedZelkDevice::Refusal(7, QStringLiteral("Nie")));
        TTestRunOptions options = Options(tmSafe);
        options.PortConfigString = c.Port;
        // The check below expects the failure to be the one and only progress line, so lines from
        // the case before must go.
        ProgressLines.clear();
        EXPECT_FALSE(RunWith(options)) << c.Name;
        EXPECT_EQ(Runner->ExitCode(), 2) << c.Name;
        // A failed preflight leaves no results at all, whereas a run aborted later lists its
        // remaining rows as skipped.
        EXPECT_TRUE(Runner->Results().isEmpty()) << c.Name;
        EXPECT_TRUE(Runner->Summary().startsWith(QStringLiteral("PREFLIGHT FAILED: ") + c.Error))
            << c.Name << ": " << Runner->Summary().toStdString();
        // The summary must say more than the fixed prefix, so an open that fails without a cause
        // or port would be caught.
        EXPECT_GT(Runner->Summary().size(), QStringLiteral("PREFLIGHT FAILED: Port open failed: ").size()) << c.Name;
        EXPECT_EQ(ProgressLines, QStringList({ Runner->Summary() })) << c.Name;
        EXPECT_EQ(Runner->ExitReasons(), QStringList({ Runner->Summary() })) << c.Name;
        const QStringList lines = ReportLines(*Runner);
        const qsizetype at = lines.indexOf(Runner->Summary());
        ASSERT_GT(at, 0) << c.Name << ": " << Runner->Summary().toStdString() << "\n"
                         << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines[at + 1], Rule) << c.Name;
        EXPECT_EQ(FP.Active(), c.PortOpen) << c.Name;
    }
}

TEST_F(RunnerTest, ARunPutsBackTheTimeoutLoggingAndThePortItOpened)
{
    QList<int> timeouts;
    bool loggingDuringRun = false;
    // The commands record the timeout in force while they run. SendAndRead has 90 s of its own in
    // the catalogue, which overrides the default, and Beep has none and gets the 2500 from the
    // options. SendAndRead comes first in the catalogue and so also in the list.
    Host.Add(QStringLiteral("SendAndRead"), [&] {
        timeouts << FP.Timeout();
        Host.Report(true, QStringLiteral("SendAndRead"));
    });
    Host.Add(QStringLiteral("Beep"), [&] {
        timeouts << FP.Timeout();
        loggingDuringRun = FP.LogTransmission();
        Host.Report(FP.Beep(), QStringLiteral("Beep"));
    });
    // Logging, port and driver start out different from what the run uses, so that a value set or
    // put back by the run can be told from one that never changed.
    FP.SetLogTransmission(false);
    FP.SetPortConfigString(QStringLiteral("PortName=COM1"));
    FP.SetPrinterDriver(QStringLiteral("TULMA MKI 1.0"));
    TTestRunOptions options = Options(tmSafe, { QStringLiteral("SendAndRead"), QStringLiteral("Beep") });
    options.PortConfigString = Port;
    options.Driver = QStringLiteral("ONLINE PL 3.0");
    options.DefaultTimeout = 2500;
    EXPECT_TRUE(RunWith(options));
    EXPECT_EQ(timeouts, QList<int>({ 90000, 2500 }));
    EXPECT_TRUE(loggingDuringRun);
    EXPECT_FALSE(FP.LogTransmission());
    EXPECT_EQ(FP.Timeout(), 1000); // the port string's
    EXPECT_FALSE(FP.Active());
    // The port string given in the options stays set after the run, although the port itself is
    // closed again.
    EXPECT_EQ(FP.PortConfigString(), Port);
    EXPECT_EQ(Runner->Capabilities(), TCapabilities(capAny) | capOnline | capOnline3 | capInvoices);
    EXPECT_TRUE(ProgressLines[0].startsWith(QStringLiteral("Device: ZELK MODEL 1.00, driver: ONLINE PL 3.0, port: ")
        + Port + QStringLiteral(", capabilities: any,online,online3,invoices, mode: safe")));

    // A control that was open stays open, with its own port and driver.
    FP.SetPrinterDriver(QStringLiteral("KESTRO E PL 2.0"));
    FP.SetActive(true);
    // These options disagree with the open control on purpose. The run must ignore both, which the
    // unchanged driver and the capabilities belonging to it confirm.
    options.Driver = QStringLiteral("ONLINE PL 3.0");
    options.PortConfigString = QStringLiteral("PortName=COM1");
    EXPECT_TRUE(RunWith(options));
    EXPECT_TRUE(FP.Active());
    EXPECT_EQ(FP.PrinterDriver(), QStringLiteral("KESTRO E PL 2.0"));
    EXPECT_EQ(Runner->Capabilities(), TCapabilities(capAny) | capECopy | capInvoices);
}

TEST_F(RunnerTest, CodePagesAreWarnedInASafeRunAndSetForAFullRunThenRestored)
{
    FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
    // Filled in while the command runs, because the page set for the run has already been put back
    // when RunWith returns.
    QVariant pageDuringRun;
    Host.Add(QStringLiteral("Beep"), [&] {
        pageDuringRun = Model().Options.value(91);
        Host.Report(true, QStringLiteral("Beep"));
    });

    Model().Options[91] = 1;
    Model().Options[92] = 2;
    // A safe run may not write options, so it only warns and the page keeps its value of 1 during
    // the test.
    RunWith(Options(tmSafe, { QStringLiteral("Beep") }));
    const QString warning = QStringLiteral(
        "WARNING: device PC code pages 91=1 92=2 are not Mazovia - Polish characters will not match (a config-enabled "
        "mode sets them for the run; an application should call SetDefaultCodePages)");
    EXPECT_EQ(Runner->RestoreNotes(), QStringList({ warning }));
    EXPECT_TRUE(ProgressLines.contains(warning));
    EXPECT_EQ(pageDuringRun.toInt(), 1);
    EXPECT_EQ(Model().Options.value(91).toInt(), 1);

    RunWith(Options(tmFull, { QStringLiteral("Beep") }));
    EXPECT_EQ(pageDuringRun.toInt(), 0);
    EXPECT_EQ(Model().Options.value(91).toInt(), 1);
    EXPECT_EQ(Model().Options.value(92).toInt(), 2);
    // The notes come in the order of the steps: snapshot, change, restore. In "91:0->1" the first
    // number is the value found at the end of the run and the second the one put back.
    EXPECT_EQ(Runner->RestoreNotes(),
        QStringList({ QStringLiteral("Options snapshot: 23 options"),
            QStringLiteral("device PC code pages 91=1 92=2 -> Mazovia (0) for this run (SetDefaultCodePages); restored "
                           "at the end"),
            QStringLiteral("Options restored: 91:0->1 92:0->2") }));
    const QStringList lines = ReportLines(*Runner);
    // The restore takes place after the tests, and its note stands directly above the report's
    // last line.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Options restored: 91:0->1 92:0->2"));

    // Pages at Mazovia need no note; a full run with nothing changed says so.
    Model().Options[91] = 0;
    Model().Options[92] = 0;
    RunWith(Options(tmFull, { QStringLiteral("Beep") }));
    EXPECT_EQ(Runner->RestoreNotes(),
        QStringList(
            { QStringLiteral("Options snapshot: 23 options"), QStringLiteral("Options restore: nothing changed") }));
}

// A password option a test changed is put back; the note and the report
// say so without showing it.
TEST_F(RunnerTest, APasswordOptionIsRestoredUnshown)
{
    Model().Options[75] = QStringLiteral("stare-haslo-1");
    Host.Add(QStringLiteral("Beep"), [&] {
        // Changes the option in the middle of the run, after the runner has taken its snapshot, so
        // the restore has a difference to undo.
        Model().Options[75] = QStringLiteral("nowe-haslo-2");
        Host.Report(true, QStringLiteral("Beep"));
    });
    RunWith(Options(tmFull, { QStringLiteral("Beep") }));
    // Checks the device itself, because the masked note alone cannot show that the right value was
    // written back.
    EXPECT_EQ(Model().Options.value(75).toString(), QStringLiteral("stare-haslo-1"));
    EXPECT_TRUE(Runner->RestoreNotes().contains(QStringLiteral("Options restored: 75:***->***")))
        << Runner->RestoreNotes().join('\n').toStdString();
    // Both the report and the progress lines are searched. The old and the new value share the
    // text "haslo", so one search finds either of them.
    const QString report = ReportLines(*Runner).join('\n') + ProgressLines.join('\n');
    EXPECT_FALSE(report.contains(QStringLiteral("haslo"))) << report.toStdString();
}

// ---------------------------------------------------------------------------
// Overdue daily report

class OverdueRunnerTest : public RunnerTest
{
protected:
    // The base class comes first, as it prepares the Host and FP used here. Receipt1 makes a real
    // sale through the control and so meets the device's refusal; Receipt2 just passes and shows
    // whether the run went on afterwards.
    void SetUp() override
    {
        RunnerTest::SetUp();
        // A sale of a receipt: open, item, close, each reported.
        Host.Add(QStringLiteral("Receipt1"), [this] {
            Host.Report(FP.OpenReceipt(), QStringLiteral("OpenReceipt"));
            Host.Report(FP.ReceiptItem(QStringLiteral("Chleb"), QStringLiteral("A"), TCurrency::FromDouble(3), 1,
                            QStringLiteral("szt"), TCurrency::FromDouble(3)),
                QStringLiteral("ReceiptItem"));
            Host.Report(FP.CloseReceipt(TCurrency::FromDouble(3), TCurrency::FromDouble(3), TCurrency(), 0),
                QStringLiteral("CloseReceipt"));
        });
        Host.AddPassing(QStringLiteral("Receipt2"));
    }

    // The report is overdue when there are sales and the last record is from an earlier day, so
    // both are set: a total of 12.5 and a date two days back. Call it after the model is replaced,
    // since a new model loses both.
    void MakeOverdue()
    {
        Model().SaleTotals[1] = TCurrency::FromDouble(12.5);
        Model().LastRecordDate = DaysAgo(2);
    }

    TTestRunOptions ReceiptOptions(TTestMode mode) const
    {
        return Options(mode, { QStringLiteral("Receipt1"), QStringLiteral("Receipt2") });
    }
};

// The preflight of a safe run only warns. Opening Receipt1 then brings error 1116, and because the
// mode does not allow a daily report the run is aborted and Receipt2 is skipped.
TEST_F(OverdueRunnerTest, ASafeRunAbortsWithExitCode2AndPrintsNoReport)
{
    MakeOverdue();
    EXPECT_FALSE(RunWith(ReceiptOptions(tmSafe)));
    EXPECT_EQ(Runner->ExitCode(), 2);
    const QString abort = QStringLiteral(
        "daily report overdue (device error 1116) - use /test=full or print the daily report on the device first");
    EXPECT_EQ(Runner->AbortReason(), abort);
    // The summary already ends with the abort reason, so the abort is not listed a second time.
    EXPECT_EQ(Runner->ExitReasons(), QStringList({ Runner->Summary() }));
    EXPECT_TRUE(Runner->Summary().endsWith(QStringLiteral(" - ABORTED: ") + abort));
    EXPECT_TRUE(ProgressHas(QStringLiteral("WARNING: sales after the daily report of %1 not closed - if the device "
                                           "answers 1116 the run is aborted")
                                .arg(ShortDate(DaysAgo(2)))));
    const TTestResult* receipt = Result(QStringLiteral("Receipt1"));
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->Outcome, toFailed);
    EXPECT_TRUE(receipt->Details.contains(QStringLiteral("    recovery: ") + abort + QStringLiteral(" - run aborted")));
    EXPECT_EQ(Result(QStringLiteral("Receipt2"))->Reason, QStringLiteral("aborted: ") + abort);
    EXPECT_TRUE(ReportLines(*Runner).contains(QStringLiteral("ABORTED: ") + abort));
    EXPECT_EQ(Model().DailyReports(), 0);
    // The model shows that no report was printed, and the journal that none was even tried.
    EXPECT_EQ(Script().CallCount(QStringLiteral("DailyReportEx")), 0);
}

// The preflight prints the report before the first test, so Receipt1 passes at once and no
// recovery is needed.
TEST_F(OverdueRunnerTest, AFullRunPrintsTheOverdueReportInThePreflight)
{
    MakeOverdue();
    EXPECT_TRUE(RunWith(ReceiptOptions(tmFull)));
    EXPECT_EQ(Model().DailyReports(), 1);
    const QString printed
        = QStringLiteral("preflight: sales after the daily report of %1 not closed: DailyReportEx(%2) printed")
              .arg(ShortDate(DaysAgo(2)), ShortDate(DaysAgo(0)));
    EXPECT_TRUE(Runner->RestoreNotes().contains(printed)) << Runner->RestoreNotes().join('\n').toStdString();
    EXPECT_EQ(Result(QStringLiteral("Receipt1"))->Outcome, toPassed);
    EXPECT_EQ(FP.Timeout(), 1000);
}

TEST_F(OverdueRunnerTest, AFailedTotalsOrClockReadPrintsNoDailyReport)
{
    // Sales totals and clock are both needed to decide whether a report is overdue. If either
    // cannot be read the answer must be no, since a daily report cannot be taken back.
    const struct
    {
        const char* Member;
        TZelkOutcome Outcome;
    } cases[] = {
        { "RefreshPrinterInfo", TScriptedZelkDevice::Failure(3) },
        { "ReadClock", TScriptedZelkDevice::Refusal(5, QStringLiteral("Zegar")) },
    };
    for (const auto& c : cases) {
        // A new model sets the count of daily reports back to zero and has no sales, so
        // MakeOverdue has to follow it.
        Model() = TZelkDeviceModel();
        MakeOverdue();
        Script().ClearJournal();
        Script().Queue(QLatin1String(c.Member), c.Outcome);
        RunWith(Options(tmFull, { QStringLiteral("Receipt2") }));
        EXPECT_EQ(Script().CallCount(QStringLiteral("DailyReportEx")), 0) << c.Member;
        EXPECT_EQ(Model().DailyReports(), 0) << c.Member;
        TDateTime lastDate = 0;
        // The run closed the port it had opened, and the direct calls below need it open.
        FP.SetActive(true);
        Script().Queue(QLatin1String(c.Member), c.Outcome);
        // The queued answer is used up by the first call. The second reads normally and says yes,
        // which proves that the device was overdue all along and that the failed read alone caused
        // the no.
        EXPECT_FALSE(Runner->DailyReportOverdue(lastDate)) << c.Member;
        EXPECT_TRUE(Runner->DailyReportOverdue(lastDate)) << c.Member;
        EXPECT_EQ(lastDate, DaysAgo(2));
        // Closed again so that the next case starts with a run that opens the port itself.
        FP.SetActive(false);
    }
}

TEST_F(OverdueRunnerTest, A1116InAFullRunPrintsOneReportAndRunsTheTestAgain)
{
    // With one refusal the first attempt uses it up and the repeat passes. With two the repeat
    // meets 1116 as well and fails, and only then does /stop keep Receipt2 from running.
    const struct
    {
        const char* Name;
        int Refusals; // OpenReceipt answers 1116 this often
        bool Stop;
        TTestOutcome Second;
        TTestOutcome Receipt2;
    } cases[] = {
        { "once", 1, false, toPassed, toPassed },
        { "once with /stop", 1, true, toPassed, toPassed },
        { "for ever", 2, false, toFailed, toPassed },
        { "for ever with /stop", 2, true, toFailed, toSkipped },
    };
    for (const auto& c : cases) {
        // MakeOverdue is not called, so the preflight finds nothing to do and the 1116 appears
        // first inside the test, from the queued answers.
        Model() = TZelkDeviceModel();
        for (int refusal = 0; refusal < c.Refusals; ++refusal)
            Script().Queue(QStringLiteral("OpenReceipt"), TZelkDeviceModel::DeviceError(1116));
        TTestRunOptions options = ReceiptOptions(tmFull);
        options.StopOnFailure = c.Stop;
        RunWith(options);

        // One report even when 1116 comes back after it: the runner does not print a second.
        EXPECT_EQ(Model().DailyReports(), 1) << c.Name;
        const TTestResult* first = Result(QStringLiteral("Receipt1"));
        // A repeated test adds a second result for the same method; index 1 is the repeat. Index 2
        // must be absent, as a test is run again once at most.
        const TTestResult* second = Result(QStringLiteral("Receipt1"), 1);
        ASSERT_NE(second, nullptr) << c.Name;
        EXPECT_EQ(Result(QStringLiteral("Receipt1"), 2), nullptr) << c.Name;
        // The first attempt is recorded as skipped, so it neither counts as a failure in the exit
        // code nor triggers /stop.
        EXPECT_EQ(first->Outcome, toSkipped) << c.Name;
        EXPECT_EQ(first->Reason,
            QStringLiteral(
                "first attempt failed with 1116 (overdue daily report) - daily report printed, test re-run"));
        EXPECT_TRUE(first->Details.contains(QLatin1String("    recovery: test will be re-run after the daily report")));
        EXPECT_EQ(second->Outcome, c.Second) << c.Name;
        EXPECT_EQ(Result(QStringLiteral("Receipt2"))->Outcome, c.Receipt2) << c.Name;
        if (c.Second == toFailed) {
            EXPECT_TRUE(second->Details.contains(
                QLatin1String("    recovery: device still answers 1116 after the daily report printed by the runner")));
        }
        EXPECT_EQ(Runner->ExitCode(), c.Second == toPassed ? 0 : 1) << c.Name;
        EXPECT_TRUE(Runner->RestoreNotes().contains(
            QStringLiteral("recovery: overdue daily report (device error 1116): DailyReportEx(%1) printed")
                .arg(ShortDate(DaysAgo(0)))));
    }
}

// ---------------------------------------------------------------------------
// Recovery and aborts

TEST_F(RunnerTest, ADeviceOfflinePastTheWaitAbortsTheRun)
{
    FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
    Host.Add(QStringLiteral("Beep"), [this] {
        // The failed call starts the recovery, and the huge number of offline reads keeps the
        // device offline for longer than the runner waits.
        Script().Queue(QStringLiteral("Beep"), TScriptedZelkDevice::Failure(2));
        Model().OfflineReads = 1000000;
        Host.Report(FP.Beep(), QStringLiteral("Beep"));
    });
    Host.AddPassing(QStringLiteral("Refresh"));
    EXPECT_FALSE(RunWith(Options(tmSafe, { QStringLiteral("Beep"), QStringLiteral("Refresh") })));
    const QString abort = QStringLiteral("device offline (local menu / keyboard confirmation pending) for 1 s");
    EXPECT_EQ(Runner->AbortReason(), abort);
    // The wait is announced once, although the status is read repeatedly during it.
    EXPECT_EQ(ProgressLines.filter(QStringLiteral("waiting up to")),
        QStringList(
            { QStringLiteral("    device offline (local menu / keyboard confirmation pending) - waiting up to 1 s") }));
    EXPECT_TRUE(ProgressHas(QStringLiteral("    recovery: ") + abort + QStringLiteral(" - run aborted")));
    const TTestResult* beep = Result(QStringLiteral("Beep"));
    EXPECT_EQ(beep->Outcome, toFailed);
    // Here the abort note appears in the progress lines and not in the test's details, unlike the
    // abort on error 1116.
    EXPECT_FALSE(beep->Details.contains(QLatin1String("recovery")));
    EXPECT_EQ(Result(QStringLiteral("Refresh"))->Reason, QStringLiteral("aborted: ") + abort);
    // The exit code is 1 here, where the abort for an overdue daily report gives 2.
    EXPECT_EQ(Runner->ExitCode(), 1);
    EXPECT_TRUE(Runner->Summary().endsWith(QStringLiteral(" - ABORTED: ") + abort));
    // It polled again while it waited; how often depends on the machine.
    EXPECT_GE(Script().CallCount(QStringLiteral("ReadDeviceStatus")), 2);
}

TEST_F(RunnerTest, EscDuringTheOfflineWaitAbortsAsADeviceNotResponding)
{
    FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
    Host.Add(QStringLiteral("Beep"), [this] {
        Script().Queue(QStringLiteral("Beep"), TScriptedZelkDevice::Failure(2));
        Model().OfflineReads = 1000000;
        Host.Report(FP.Beep(), QStringLiteral("Beep"));
    });
    Host.EscAtPoll = 9; // rows 1 to 8 poll before the test; the wait polls next
    RunWith(Options(tmSafe, { QStringLiteral("Beep") }));
    // Ending the wait early leads to a different reason from letting it run out: the message says
    // the device does not respond instead of naming the time spent offline.
    EXPECT_TRUE(Runner->AbortReason().startsWith(QLatin1String("device not responding (LastError=0")))
        << Runner->AbortReason().toStdString();
    // A small number of status reads shows that the key ended the wait, not the time limit.
    EXPECT_LT(Script().CallCount(QStringLiteral("ReadDeviceStatus")), 10);
}

TEST_F(RunnerTest, EscBeforeAnyFailureAbortsWithExitCode0)
{
    Host.AddPassing(QStringLiteral("Beep"));
    Host.EscAtPoll = 1;
    // No test has failed at this point, so the aborted run still counts as passed.
    EXPECT_TRUE(RunWith(Options(tmSafe)));
    EXPECT_EQ(Runner->ExitCode(), 0);
    EXPECT_TRUE(Host.Called.isEmpty());
    EXPECT_TRUE(ProgressLines.contains(QStringLiteral("ABORTED: ESC pressed")));
    // The abort replaces the filter and flag reasons, so rows a safe run would have left out
    // anyway carry it too.
    for (const TTestResult& result : Runner->Results()) {
        EXPECT_EQ(result.Outcome, toSkipped);
        EXPECT_EQ(result.Reason, QStringLiteral("aborted: ESC pressed"));
    }
    const QStringList lines = ReportLines(*Runner);
    EXPECT_EQ(lines[9], QStringLiteral("ABORTED: ESC pressed"));
    EXPECT_EQ(lines[10], Rule);
    // Once the run is aborted the key is not polled again for the remaining rows.
    EXPECT_EQ(Host.EscPolls, 1);
}

TEST_F(RunnerTest, StopOnFailureSkipsEveryLaterRow)
{
    Host.Add(QStringLiteral("Beep"), [this] { Host.Report(false, QStringLiteral("Beep")); });
    Host.AddPassing(QStringLiteral("Refresh"));
    TTestRunOptions options = Options(tmSafe, { QStringLiteral("Beep"), QStringLiteral("Refresh") });
    options.StopOnFailure = true;
    RunWith(options);
    // A selected row after the failure gets the /stop reason, while @Version, the first row, was
    // handled before it and keeps the reason of its filter.
    EXPECT_EQ(Result(QStringLiteral("Refresh"))->Reason, QStringLiteral("stopped after failure (/stop)"));
    EXPECT_EQ(Result(QStringLiteral("@Version"))->Reason, QStringLiteral("not selected (/only)"));
    EXPECT_TRUE(ReportLines(*Runner)[7].endsWith(QLatin1String("allowed flags: prints,zerototals, stop on failure")));
}

TEST_F(RunnerTest, TheRecoveryClosesADocumentLeftOpen)
{
    // Each case leaves a document open and lists the recovery's notes in order. The open printout
    // shows that AbortReceipt is tried first and FinalizeReceipt follows when no receipt is open.
    // The pharmacy driver has an extra step that clears the valuation list. With nothing open the
    // recovery ends after the first answer.
    const struct
    {
        const char* Name;
        const char* Driver;
        std::function<void(RunnerTest&)> Command; // what the failing test leaves behind
        QStringList Notes;
    } cases[] = {
        { "open receipt, online", "ONLINE PL 3.0", [](RunnerTest& t) { t.FP.OpenReceipt(); },
            { "device in sync (#v answered)", "open receipt aborted (AbortReceipt)",
                "device in sync again (#v answered)" } },
        { "open receipt, 1002", "KESTRO E PL 2.0",
            [](RunnerTest& t) {
                // The second call comes while the first receipt is still open, and the recovery
                // then begins with AbortReceipt, without an "in sync" note before it.
                t.FP.OpenReceipt();
                t.FP.OpenReceipt();
            },
            { "open receipt aborted (AbortReceipt)", "device in sync again (#v answered)" } },
        { "open printout", "ONLINE PL 3.0",
            [](RunnerTest& t) { t.Model().Status.SetFlag(dsfNonFiscalPrintoutIsOpen, true); },
            { "device in sync (#v answered)",
                "AbortReceipt failed: LastError=1 (AbortReceipt: no receipt is open.) LastNativeError=0 ()",
                "open printout closed (FinalizeReceipt)", "device in sync again (#v answered)" } },
        { "pharmacy", "ZARIN PL APT",
            [](RunnerTest& t) {
                t.FP.OpenReceipt();
                t.FP.OpenReceipt();
            },
            { "open receipt aborted (AbortReceipt)", "pharmacy valuation list cleared (*a)",
                "device in sync again (#v answered)" } },
        { "nothing open", "ONLINE PL 3.0", [](RunnerTest&) {}, { "device in sync (#v answered)" } },
    };
    // The wait for a printer still printing is noted only when it is long;
    // one status read on a loaded machine must not count as such.
    TDemoTimings timings = Control::Timings::Current();
    timings.PrintingNoteFromMs = TestWait::DeadlockGuardMs;
    Control::Timings::Set(timings);
    for (const auto& c : cases) {
        // A fresh model keeps a receipt or printout left by one case from reaching the next, and
        // the driver is chosen anew because the recovery steps depend on it.
        Model() = TZelkDeviceModel();
        FP.SetPrinterDriver(QLatin1String(c.Driver));
        Host.Add(QStringLiteral("Beep"), [this, &c] {
            c.Command(*this);
            Host.Report(false, QStringLiteral("Beep"));
        });
        RunWith(Options(tmSafe, { QStringLiteral("Beep") }));
        QStringList notes;
        // Picks the recovery lines out of the details, which also hold the failed check. The
        // prefix is 14 characters long, so mid(14) leaves the bare note.
        for (const QString& line : Result(QStringLiteral("Beep"))->Details.split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("    recovery: ")))
                notes << line.mid(14);
        EXPECT_EQ(notes, c.Notes) << c.Name;
        EXPECT_FALSE(Model().ReceiptOpen()) << c.Name;
        EXPECT_FALSE(Model().Status.NonFiscalPrintoutIsOpen()) << c.Name;
    }
    // Looks among the packets the printer received, since the note by itself only shows what the
    // runner says it did.
    bool cleared = false;
    for (const TEmulatorRequest& request : Printer.Requests())
        cleared = cleared || request.Payload == "*a";
    EXPECT_TRUE(cleared);
}

// ---------------------------------------------------------------------------
// Safe runs

// The raw-packet row carries no flag, so a safe run sends its receipt;
// the 255-item receipt of the receipts group is a long one and waits for a
// full run.
TEST_F(RunnerTest, ASafeRunOfTheWholeCatalogueSendsTheRawReceiptButNotTheLongOne)
{
    FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
    // Gives every row a passing command, so a missing one cannot turn the run into an error. It
    // must come before the Send command below, which replaces the one registered here.
    for (const TCatalogueRow& row : Runner::Catalogue::Rows())
        Host.AddPassing(QString::fromUtf8(row.Method));
    // The raw-packet command as the demonstration has it: a 255-item receipt.
    Host.Add(QStringLiteral("Send"), [this] {
        FP.ResetPort();
        FP.Send(FP.Packet(QStringLiteral("1$h"), true, true));
        // With the opening and the closing packet the 255 items make the 257 packets named in the
        // report line.
        for (int item = 1; item <= 255; ++item)
            FP.Send(FP.Packet(QStringLiteral("1$lTowar %1\r1szt\rA/1/1/").arg(item), true, true));
        FP.Send(FP.Packet(QStringLiteral("1;0;0;0;0;0$e00A#13255/255/0/"), true, true));
        Host.Report(true, QStringLiteral("Send: 257 raw packets sent (responses not read)"));
    });
    // Counts the packets that carry an item. The opening packet has "$h" and the closing one "$e",
    // so neither is included.
    const auto itemsOnWire = [this] {
        int items = 0;
        for (const TEmulatorRequest& request : Printer.Requests())
            items += request.Payload.contains("$l");
        return items;
    };

    EXPECT_TRUE(RunWith(Options(tmSafe)));
    EXPECT_TRUE(Host.Called.contains(QStringLiteral("Send")));
    EXPECT_EQ(Result(QStringLiteral("Send"))->Outcome, toPassed);
    // Send does not read the responses, so the last packets may still be on their way when the run
    // ends; the count is therefore awaited.
    EXPECT_TRUE(TestWait::Until([&] { return itemsOnWire() == 255; }, "the receipt's 255 items"));
    EXPECT_FALSE(Host.Called.contains(QStringLiteral("Receipt255")));
    // Receipt255 has a passing command as well, so only its flag can have kept it out of the run.
    EXPECT_EQ(Result(QStringLiteral("Receipt255"))->Reason, QStringLiteral("flags not allowed in this mode: long"));
}
