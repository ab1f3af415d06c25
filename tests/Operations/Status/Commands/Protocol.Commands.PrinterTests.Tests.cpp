// The self-test table, commands and results, and the run against the
// scripted printer: table order, the raised time-out and its restoring,
// cancel between tests.
#include "Protocol.Commands.PrinterTests.h"

#include "Communication.h"
#include "Device.Session.h"
#include "Protocol.FrameCodec.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Protocol::Commands::PrinterTests;

TEST(PrinterTestTable, RowsInListOrder)
{
    // Ticked below builds arrays of this same size, one flag for each table row.
    ASSERT_EQ(PrinterTestTable.size(), 27u);
    EXPECT_EQ(QString::fromUtf8(PrinterTestTable[3].Caption), QString::fromUtf8("Moduł fiskalny - zegar"));
    EXPECT_STREQ(PrinterTestTable[3].ResultLabel, "Zegar czasu rzeczywistego - ");
    // A row's position is not its code: rows 1 and 2 hold codes 20 and 6. The code is what
    // BuildRunTestCommand puts before "$t".
    EXPECT_EQ(PrinterTestTable[1].Code, 20);
    EXPECT_EQ(PrinterTestTable[2].Code, 6);
    EXPECT_EQ(PrinterTestTable[12].Code, 37);
    EXPECT_EQ(PrinterTestTable[13].Code, 13);
    EXPECT_EQ(PrinterTestTable[26].Code, 39);
    EXPECT_EQ(BuildRunTestCommand(5), QByteArray("5$t"));
}

TEST(PrinterTestResult, TheTextAfterTheMarker)
{
    const struct
    {
        const char* Answer;
        const char* Result;
    } cases[] = {
        { "#T1", "OK" },
        { "#T0", "Błąd" },
        { "#T07", "Błąd" },
        { "x#T12AB", "OK" },
        { "#T", "Test nie został wykonany" },
        { "#T\x1b\\", "Test nie został wykonany" },
        { "#T0\x1b\\", "Błąd" },
        { "", "Test nie został wykonany" },
        { "T1", "Test nie został wykonany" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTestResult(QString::fromLatin1(c.Answer)), QString::fromUtf8(c.Result)) << c.Answer;
}

class PrinterTestsRunTest : public SessionTest
{
protected:
    // Turns row numbers into the flags RunTests takes, so the order they are listed in is lost.
    // Each row must be from 0 to 26, as the index is not checked.
    static std::array<bool, 27> Ticked(std::initializer_list<int> rows)
    {
        std::array<bool, 27> ticked {};
        for (const int row : rows)
            ticked[std::size_t(row)] = true;
        return ticked;
    }

    // The payloads the printer has received so far, in order. A request with wrong check digits
    // also fails the calling test here.
    QList<QByteArray> Payloads() const
    {
        QList<QByteArray> payloads;
        for (const TEmulatorRequest& request : Requests()) {
            EXPECT_TRUE(request.HasValidCheck);
            payloads << request.Payload;
        }
        return payloads;
    }

    QStringList Lines;
    // Stores each result line as it comes, so Lines keeps what was collected even when RunTests
    // throws, and the cancel test can watch it during the run.
    TTestResultSink Collect = [this](const QString& line) { Lines << line; };
};

TEST_F(PrinterTestsRunTest, TicksRunInTableOrderUnderTheRaisedTimeOut)
{
    // Later than the link's own time-out, without check digits.
    Printer.SetResponder([this](const TEmulatorRequest&) {
        // Looked at while a request is being answered, because after RunTests returns the old
        // time-out is already back.
        EXPECT_EQ(Session.Communication().Timeout(), RunTimeoutMs);
        return TEmulatorReply::Frame("#T1", TCheck::None).After(ReadTimeoutMs + 300);
    });
    // Ticked as 13, 1, 12, 2 but run as rows 1, 2, 12, 13, hence the codes 20, 6, 37, 13.
    RunTests(Session, Ticked({ 13, 1, 12, 2 }), nullptr, Collect);
    EXPECT_EQ(Payloads(), QList<QByteArray>({ "20$t", "6$t", "37$t", "13$t" }));
    EXPECT_EQ(Lines,
        QStringList({ QStringLiteral("RAM fiskalnego (szybki) - OK"), QStringLiteral("RAM fiskalnego (wolny) - OK"),
            QStringLiteral("Czujnik zwijania - OK"), QString::fromUtf8("Głośniczek - OK") }));
    EXPECT_EQ(Session.Communication().Timeout(), ReadTimeoutMs);
}

TEST_F(PrinterTestsRunTest, NothingTickedSendsNothing)
{
    RunTests(Session, Ticked({}), nullptr, Collect);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Lines.isEmpty());
}

TEST_F(PrinterTestsRunTest, CancelStopsBeforeTheNextTest)
{
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Frame("#T0", TCheck::None); });
    // The cancel callback turns true once the first line is in, so row 0 finishes and reports its
    // result, and rows 3 and 5 are not sent. Cancelling returns normally, without an exception.
    RunTests(
        Session, Ticked({ 0, 3, 5 }), [this] { return !Lines.isEmpty(); }, Collect);
    EXPECT_EQ(Payloads(), QList<QByteArray>({ "1$t" }));
    EXPECT_EQ(Lines, QStringList({ QString::fromUtf8("ROM fiskalnego - Błąd") }));
    EXPECT_EQ(Session.Communication().Timeout(), ReadTimeoutMs);
}

TEST_F(PrinterTestsRunTest, AFailedTestEndsTheRunAndRestoresTheTimeOut)
{
    // The first answers, the second is no frame.
    Printer.Reply(TEmulatorReply::Frame("#T1", TCheck::None));
    // Bytes sends the text as it stands, without the framing that Frame adds. The exception leaves
    // RunTests after row 3 has given its line, and the time-out must be restored on that path too.
    Printer.Reply(TEmulatorReply::Bytes("#T1\x1b\\"));
    EXPECT_THROW(RunTests(Session, Ticked({ 3, 4, 5 }), nullptr, Collect), EInvalidPacketFrame);
    EXPECT_EQ(Lines.size(), 1);
    EXPECT_EQ(Session.Communication().Timeout(), ReadTimeoutMs);
}

} // namespace
