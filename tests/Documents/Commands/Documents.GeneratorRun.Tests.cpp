/*
 * Runs the receipt generator against an emulated printer and checks what reached it. The fixture
 * keeps a document with two items and hooks that record warnings, progress and pauses, and it uses
 * the session and printer model of SessionTest. A test changes the settings, prepares the answers
 * of the model, calls Generate and then compares the recorded frames, so settings and answers must
 * be in place before that call. The sequence of frames is the main evidence: where cash
 * information, daily reports, headers, lines and closings stand relative to each other.
 */
#include "Documents.GeneratorRun.h"

#include "Documents.GeneratorFile.h"
#include "Protocol.Commands.Control.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Documents::GeneratorRun;
namespace M = Documents::GeneratorModel;

namespace {

// Rates A and B in use, C unused; the totalizers as given.
QByteArray CashInfo(const char* totalA, const char* totalB = "0.00")
{
    // Two totals, those of A and then B, are fitted in after the rates; the rest of the answer is
    // the same for each call.
    return QByteArray("#X0;1;0;1;5;3;24;05;31/23.00/8.00/101.0/120/") + totalA + "/" + totalB
        + "/0.00/0.00/1000.00/ABC12345678";
}

class GeneratorRunTest : public SessionTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since the session and the model changed below are its own.
        SessionTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
        // The printer answers every command at once, so a failure is seen
        // where it happens and no status read is the session's own.
        Session.SetErrorHandlingMode(ehmAutoSend);
        Model.SetErrorMode(ehmAutoSend);
        Document.Items.resize(TGeneratorDocument::DefaultItemRows);
        Document.Items[0] = { "Chleb", "A", "2,00" };
        Document.Items[1] = { "Mleko", "B", "1,50" };
        // The hooks only take notes. Pause records the seconds and returns at once, so a run with
        // pauses takes no extra time.
        Hooks.Warning = [this](const QString& text) { Warnings << text; };
        Hooks.Progress = [this](int done, int total) { Progress << QStringLiteral("%1/%2").arg(done).arg(total); };
        Hooks.Pause = [this](int seconds) { Pauses << seconds; };
    }

    // Each call makes a new random source from the seed, so a second run does not depend on how
    // much the first one drew.
    void Generate(unsigned seed = 1)
    {
        M::TRandom random(seed);
        Documents::GeneratorRun::Run(Session, Document, random, Hooks);
    }

    // What reached the printer: frames by payload, status requests by name.
    QStringList Traffic(size_t from = 0) const
    {
        QStringList traffic;
        const std::vector<TEmulatorRequest> requests = Requests();
        // from counts requests, not entries of the result: requests of other kinds are left out of
        // the list, so the two indices can differ.
        for (size_t i = from; i < requests.size(); ++i) {
            const TEmulatorRequest& request = requests[i];
            if (request.IsStatus('\x05'))
                traffic << "ENQ";
            else if (request.IsStatus('\x10'))
                traffic << "DLE";
            else if (request.Kind == TEmulatorRequest::TKind::Frame)
                traffic << QString::fromLatin1(request.Payload);
        }
        return traffic;
    }

    // The marker may stand anywhere in a payload, and frames from all runs of the test so far are
    // included.
    QStringList Frames(const QString& marker) const { return Traffic().filter(marker); }

    QTemporaryDir Folder;
    TGeneratorDocument Document;
    TGeneratorHooks Hooks;
    QStringList Warnings;
    QStringList Progress;
    QList<int> Pauses;
};

TEST_F(GeneratorRunTest, StatusReadsFollowEveryCommand)
{
    Document.Settings.Copies = "2";
    Document.Settings.Lines = "3";
    Document.Settings.Quantity = "1,5";
    Document.Settings.ENQ = true;
    Document.Settings.DLE = true;
    Document.Settings.CashInfo = true;
    Model.Answer("#u", CashInfo("0.00"));
    Generate();
    // Two items and three lines: receipt 1 has Chleb, Mleko, Chleb with 3.00 + 2.25 + 3.00 = 8.25.
    // Receipt 2 goes on with Mleko, Chleb, Mleko and makes 2.25 + 3.00 + 2.25 = 7.50.
    const QString chleb = "0$lChleb\r1.5000\rA/2.00/3.00//";
    const QString mleko = "0$lMleko\r1.5000\rB/1.50/2.25//";
    // Both status reads follow each receipt frame, but not the "#u" request for cash information.
    const QStringList statuses { "ENQ", "DLE" };
    // The rows carry on from one receipt to the next.
    const QStringList expected = QStringList { "0;0$h" } + statuses + QStringList { "1;" + chleb } + statuses
        + QStringList { "2;" + mleko } + statuses + QStringList { "3;" + chleb } + statuses
        + QStringList { "1;0$e00A\r8.25/8.25/" } + statuses + QStringList { "#u", "0;0$h" } + statuses
        + QStringList { "1;" + mleko } + statuses + QStringList { "2;" + chleb } + statuses
        + QStringList { "3;" + mleko } + statuses + QStringList { "1;0$e00A\r7.50/7.50/" } + statuses
        + QStringList { "#u" };
    EXPECT_EQ(Traffic(), expected);
    EXPECT_EQ(Progress, QStringList({ "1/2", "2/2" }));
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(GeneratorRunTest, PharmacyReceipts)
{
    // A pharmacy receipt has its own header and line frames, "$s" and "$a" in place of "$h" and
    // "$l", and its closing carries three amounts.
    Document.Settings.Pharmacy = true;
    Generate();
    EXPECT_EQ(Traffic(), QStringList({ "0;0$s", "1$aChleb\r1.0000\rR 100%\rA/2.00/2.00/2.00/", "1$e00A\r2.00/2.00/2.00/" }));
}

TEST_F(GeneratorRunTest, TotalsCheckWarnsReportsAndStartsAgain)
{
    Document.Settings.Copies = "2";
    Document.Settings.CheckCalculation = true;
    // Just the name and its rate are random. The price still comes from the table row, so two
    // lines named "bb" cost 2.00 (row 1) and 1.50 (row 2).
    Document.Settings.RandomNames = 1;
    Document.Settings.RandomNameCharacters = "b"; // every name gets rate B
    Document.Settings.RandomNameMinLength = "2";
    Document.Settings.RandomNameMaxLength = "2";
    // Each "#u" takes the next answer, so one more or one fewer read of the cash information would
    // shift all that follow.
    Model.AnswerInTurn("#u",
        {
            CashInfo("0.00"), // the rates in use
            CashInfo("7.00"), // a day already started: a daily report first
            CashInfo("0.00", "5.00"), // after receipt 1: the printer says 5.00, the computer 2.00
            CashInfo("0.00", "1.50"), // after receipt 2, counted again from 0
        });
    Generate();
    // After the mismatch a daily report goes out before receipt 2 and the computer's total starts
    // from 0. The 1.50 of that receipt then agrees with the printer, which is why a single warning
    // is expected.
    EXPECT_EQ(Traffic(),
        QStringList({ "#u", "#u", "#r", "0;0$h", "1;0$lbb\r1.0000\rB/2.00/2.00//", "1;0$e00A\r2.00/2.00/",
            "#u", "#r", "0;0$h", "1;0$lbb\r1.0000\rB/1.50/1.50//", "1;0$e00A\r1.50/1.50/", "#u" }));
    EXPECT_EQ(Warnings, QStringList({ "Błąd obliczeniowy:\r\nTotalizer drukarki: B = 5.00, komputera: 2.00" }));
}

TEST_F(GeneratorRunTest, SchedulesAndPauses)
{
    // Five receipts with a report after every second one give reports after 2 and 4, and there are
    // four gaps for pauses between five receipts.
    struct TCase
    {
        int DailyOption;
        const char* Every;
        int PauseOption;
        const char* Pause;
        QList<int> ReportsAfter; // receipt numbers
        QList<int> Pauses;
    } cases[] = {
        { 1, "2", 0, "3", { 2, 4 }, {} }, { 0, "2", 1, "-5", {}, {} },
        { 0, "2", 1, "2", {}, { 2, 2, 2, 2 } }, // none after the last receipt
    };
    for (const TCase& c : cases) {
        // The emulator's log and the recorded pauses run on from case to case, so the start of
        // this run is noted and the list emptied.
        const size_t from = Requests().size();
        Pauses.clear();
        Document.Settings.Copies = "5";
        Document.Settings.DailyReportOption = c.DailyOption;
        Document.Settings.ReceiptCount = c.Every;
        Document.Settings.FrequencyOption = c.PauseOption;
        Document.Settings.Frequency = c.Pause;
        Generate();
        QList<int> reports;
        int receipts = 0;
        for (const QString& frame : Traffic(from)) {
            // "$e" closes a receipt, so the count at the moment of a "#r" is the number of the
            // receipt the report follows.
            if (frame.contains("$e"))
                ++receipts;
            if (frame.contains("#r"))
                reports << receipts;
        }
        EXPECT_EQ(receipts, 5);
        EXPECT_EQ(reports, c.ReportsAfter) << c.Every;
        EXPECT_EQ(Pauses, c.Pauses) << c.Pause;
    }
}

TEST_F(GeneratorRunTest, AFailureMidRunKeepsTheResultsSoFar)
{
    const QString results = Folder.filePath("wyniki.pgr");
    {
        // An old row is planted so that the comparison below also shows that the new results
        // replace it.
        QFile old(results);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Database]\r\nLinesCount=1\r\n11=stary\r\n");
    }
    Document.Settings.Copies = "3";
    // With two lines on each receipt, the fourth line frame of the run belongs to receipt 2.
    Document.Settings.Lines = "2";
    Document.Settings.SaveToFile = true;
    Document.Settings.FileName = results;
    // Receipt 2's second line.
    Model.FailNth("$l", 4, 5);
    EXPECT_THROW(Generate(), EDeviceCommandFailed);
    EXPECT_EQ(Frames("$l").size(), 4);
    EXPECT_EQ(Frames("$e").size(), 1); // receipt 2 stays open
    // The results are there although the run ended in an exception. The refused fourth line was
    // sent, so it counts among the frames, but it is not in the table: row 4 is empty.
    const TGeneratorDocument read = Documents::GeneratorFile::ReadGeneratorFile(results, {});
    EXPECT_EQ(read.Items.mid(0, 4),
        (QList<TGeneratorItem> { { "Chleb", "A", "2,00" }, { "Mleko", "B", "1,50" }, { "Chleb", "A", "2,00" }, {} }));
    EXPECT_EQ(read.Settings.Copies, "3");

    // A blank name writes nothing.
    QFile::remove(results);
    Document.Settings.FileName = "   ";
    // Three receipts of two lines send six line frames, so the 1000th never comes and this run is
    // not stopped.
    Model.FailNth("$l", 1000, 5);
    Generate();
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(GeneratorRunTest, AReceiptThatWouldBreakTheFrameIsNotStarted)
{
    Document.Settings.Copies = "2";
    // Each receipt has one line here, so row 2 first comes up in receipt 2. Its text has to be
    // checked before the header goes out, or the printer would be left with an open receipt.
    Document.Items[1].Name = "Zły\x1b\\towar";
    EXPECT_THROW(Generate(), EUnsafeCommand);
    // Receipt 1 (row 1) went out whole; receipt 2 (row 2) not at all.
    EXPECT_EQ(Frames("$h").size(), 1);
    EXPECT_EQ(Frames("$e").size(), 1);
}

TEST_F(GeneratorRunTest, CashInformationDialects)
{
    // Choices 0 and 1 share variant 0; from there on the variant is the choice less one.
    for (const auto& [choice, variant] : { std::pair { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 } })
        EXPECT_EQ(CashInfoVariant(choice), variant);
    Document.Settings.CashInfo = true;
    // With this choice the run asks with "23#s" where the tests above see "#u". The request comes
    // last because the cash information is read once the receipt is closed.
    Document.Settings.Protocol = 3;
    Model.Answer("23#s", "#X0;1;0;1;5;3;24;05;31/23.00/1/0.00/0.00/", true);
    Generate();
    EXPECT_EQ(Traffic().last(), "23#s");
}

} // namespace
