// The fiscal-memory and configuration-change reads against the scripted
// printer: the requests, the end of a read, the record limit and failures.
#include "Protocol.Commands.ConfigChanges.h"
#include "Protocol.Commands.FiscalMemory.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.FrameCodec.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace Protocol::Commands;

// Answers the start request with startReply and the n-th next-record
// request (counted from 1) with answer(n); counts the next-record requests.
class RecordReadTest : public SessionTest
{
protected:
    using TAnswer = std::function<TEmulatorReply(int n)>;

    // Replaces the printer's responder but leaves Count as it is. A test that scripts or reads
    // again with answers depending on n must first set Count to 0, or n goes on from the last
    // read.
    void Script(const QByteArray& nextRequest, TAnswer answer, TEmulatorReply startReply = TEmulatorReply::Silence())
    {
        // A local copy of the pointer, so that the lambda captures the shared counter itself and
        // not the fixture through its member.
        auto count = Count;
        Printer.SetResponder([=](const TEmulatorRequest& request) {
            if (request.Kind != TEmulatorRequest::TKind::Frame)
                return TEmulatorReply::Silence();
            // Any frame other than the next-record request is taken as the start request. By
            // default it gets silence, which a read must accept without failing.
            if (request.Payload != nextRequest)
                return startReply;
            return answer(++*count);
        });
    }

    // All payloads since the fixture was set up, not just those of the last read; a test with
    // several reads has to cut off the earlier ones.
    QList<QByteArray> Payloads() const
    {
        QList<QByteArray> payloads;
        for (const TEmulatorRequest& request : Requests()) {
            EXPECT_TRUE(request.HasValidCheck) << request.Payload.toStdString();
            payloads << request.Payload;
        }
        return payloads;
    }

    std::shared_ptr<std::atomic<int>> Count = std::make_shared<std::atomic<int>>(0);
};

// A frame without check digits, which the fiscal-memory read accepts.
TEmulatorReply Plain(const QByteArray& payload)
{
    return TEmulatorReply::Frame(payload, TCheck::None);
}

// The number before the first ";" is the record type. A daily report of type 10 decodes to 14
// lines and the end record of type 25 to 3, title line included; the line counts below are built
// from these.
const QByteArray DailyReport = "10;0;0#X24;05;17;23;59;10;12;1;0;C/1/2/3/4/5/6/7/";
const QByteArray EndRecord = "25;0;0#X24;05;17;23;59;59;";

TEST_F(RecordReadTest, FiscalMemoryReadSendsTheVersionsRequests)
{
    TDateTime from = 0;
    ASSERT_TRUE(Fields::TryEncodeDateTime(2024, 5, 17, 13, 45, 0, from));
    // Version, number format and the way of choosing the start together select both commands. In
    // version 1, a decimal read by number uses 62 and 37, while a hexadecimal read by date uses 52
    // and 40.
    const struct
    {
        int Version;
        bool Hexadecimal;
        bool ByNumber;
        const char* Start;
        const char* Next;
    } cases[] = {
        { 0, false, false, "25;24;05;17;13;45;00#s", "27#s" },
        { 0, false, true, "26#s120/", "27#s" },
        { 1, false, true, "62#s120/", "37#s" },
        { 1, true, false, "52;24;05;17;13;45;00#s", "40#s" },
        { 4, true, true, "65#s120/", "40#s" },
        { 6, true, false, "54;24;05;17;13;45;00#s", "28#s" },
    };
    for (const auto& c : cases) {
        // The requests pile up over the cases, so each case compares only those added after this
        // point.
        const size_t before = Requests().size();
        Script(c.Next, [](int) { return Plain(EndRecord); });
        // The moment and the number are both passed each time; ByNumber decides which one goes
        // into the start request.
        const TFiscalMemoryRead read
            = FiscalMemory::ReadFiscalMemory(Session, { c.Version, c.Hexadecimal, c.ByNumber, from, "120" });
        EXPECT_FALSE(read.LimitReached);
        EXPECT_EQ(read.Lines.size(), 3) << c.Start;
        EXPECT_EQ(Payloads().mid(qsizetype(before)), QList<QByteArray>({ c.Start, c.Next })) << c.Start;
    }
}

TEST_F(RecordReadTest, FiscalMemoryReadRunsToTheEndRecordOrTheEndKind)
{
    // Two daily reports and then the end record: 14 + 14 + 3 lines, with titles at 0, 14 and 28.
    // Decimal records are numbered by counting the answers from 1.
    Script("27#s", [](int n) { return Plain(n < 3 ? DailyReport : EndRecord); });
    TFiscalMemoryRead read = FiscalMemory::ReadFiscalMemory(Session, { 0, false, true, 0, "1" });
    EXPECT_FALSE(read.LimitReached);
    ASSERT_EQ(read.Lines.size(), 14 + 14 + 3);
    EXPECT_EQ(read.Lines.at(0), QStringLiteral("--- Rekord nr 1 ---"));
    EXPECT_EQ(read.Lines.at(14), QStringLiteral("--- Rekord nr 2 ---"));
    EXPECT_EQ(read.Lines.at(28), QStringLiteral("--- Rekord nr 3 ---"));

    // Hexadecimal records: the answer's own number, kind 0 ends; an unknown
    // type in between adds nothing but counts.
    *Count = 0;
    Script("40#s", [](int n) {
        return Plain(n == 1 ? "40;0;0#X501/1/4/ABCD\r" : n == 2 ? "99;0;0#X" : "40;0;0#X503/0/0/\r");
    });
    read = FiscalMemory::ReadFiscalMemory(Session, { 3, true, true, 0, "1" });
    EXPECT_FALSE(read.LimitReached);
    ASSERT_EQ(read.Lines.size(), 10);
    EXPECT_EQ(read.Lines.at(0), QStringLiteral("--- Rekord nr 501 ---"));
    EXPECT_EQ(read.Lines.at(7), QString::fromUtf8("Rodzaj rekordu: Koniec odczytu"));
    EXPECT_EQ(*Count, 3);
}

TEST_F(RecordReadTest, FiscalMemoryAnswersAreReadAsWindows1250AndJunkToTheStartIsDropped)
{
    // What the printer says to the start request never reaches the decoder.
    Script(
        "27#s", [](int) { return Plain("30;0;0#X24;05;17;23;59;10;a;b;c;Z\xB3oty\r1/2/3/4/5/4.30/"); },
        TEmulatorReply::Bytes("\x06\x15junk"));
    // The limit of 1 stops the read after its single record, which is not an end record, so
    // LimitReached is expected here. In Windows-1250 the byte 0xB3 is "ł".
    const TFiscalMemoryRead read = FiscalMemory::ReadFiscalMemory(Session, { 0, false, true, 0, "1" }, 1);
    EXPECT_TRUE(read.LimitReached);
    ASSERT_EQ(read.Lines.size(), 6);
    EXPECT_EQ(read.Lines.at(3), QString::fromUtf8("Nazwa waluty: Złoty"));
}

TEST_F(RecordReadTest, FiscalMemoryReadStopsAtTheLimitUnlessTheLastAnswerEndsIt)
{
    // Captured without sending, every answer is empty, of no known type:
    // the read goes to its limit, which is why it cannot be recorded.
    Session.BeginCapture(true);
    TFiscalMemoryRead read = FiscalMemory::ReadFiscalMemory(Session, { 0, false, true, 0, "1" });
    const QList<TDeviceCommand> captured = Session.EndCapture();
    EXPECT_TRUE(read.LimitReached);
    EXPECT_TRUE(read.Lines.isEmpty());
    // One start request and then RecordLimit next-record requests.
    ASSERT_EQ(captured.size(), FiscalMemory::RecordLimit + 1);
    EXPECT_EQ(captured.first().Data, QByteArray("26#s1/"));
    EXPECT_EQ(captured.last().Data, QByteArray("27#s"));

    // On the printer: the end record as the last answer allowed is a normal
    // end; one more record and the limit stops the read.
    Script("27#s", [](int n) { return Plain(n == 5 ? EndRecord : DailyReport); });
    read = FiscalMemory::ReadFiscalMemory(Session, { 0, false, true, 0, "1" }, 5);
    // LimitReached says that the read was cut short, not that the limit was used up: here the
    // fifth of five answers is the end record, so it stays false.
    EXPECT_FALSE(read.LimitReached);
    EXPECT_EQ(read.Lines.size(), 4 * 14 + 3);
    EXPECT_EQ(read.Lines.at(4 * 14), QStringLiteral("--- Rekord nr 5 ---"));
    *Count = 0;
    read = FiscalMemory::ReadFiscalMemory(Session, { 0, false, true, 0, "1" }, 4);
    EXPECT_TRUE(read.LimitReached);
    EXPECT_EQ(read.Lines.size(), 4 * 14);
    // The read stops without asking for a fifth record, although the printer would have answered
    // with the end.
    EXPECT_EQ(*Count, 4);
}

TEST_F(RecordReadTest, AFailureMidReadPassesOn)
{
    // Two records arrive before the silence, yet the caller gets the exception and no partial
    // result.
    Script("27#s", [](int n) { return n < 3 ? Plain(DailyReport) : TEmulatorReply::Silence(); });
    EXPECT_THROW(FiscalMemory::ReadFiscalMemory(Session, { 0, false, true, 0, "1" }), EDeviceReadTimeout);
    Script("1?rc", [](int) { return TEmulatorReply::Frame("1@rc1/2/x\r", TCheck::Wrong); });
    EXPECT_THROW(ConfigChanges::ReadConfigChanges(Session, 0, 0), EInvalidPacketCRC);
}

TEST_F(RecordReadTest, ConfigChangesReadToTheEndWithTheInputCodePage)
{
    TDateTime from = 0;
    TDateTime to = 0;
    ASSERT_TRUE(Fields::TryEncodeDateTime(2024, 5, 17, 0, 0, 0, from));
    ASSERT_TRUE(Fields::TryEncodeDateTime(2025, 5, 17, 23, 59, 59, to));
    // The test link reads Mazovia: 0x92 is "ł".
    Script(
        "1?rc",
        [](int n) {
            // The literal is split after \x92 because the "a" that follows would otherwise be read
            // as part of the hex escape.
            return TEmulatorReply::Frame(n < 3 ? "1@rc7/3/2024-05-17 10:00\rSta\x92"
                                                 "a\rA\rB\r"
                                               : "0@rc");
        },
        TEmulatorReply::Bytes("junk"));
    const TConfigChangesRead read = ConfigChanges::ReadConfigChanges(Session, from, to);
    EXPECT_FALSE(read.LimitReached);
    EXPECT_EQ(Payloads(), QList<QByteArray>({ "0;24;05;17;00;00;00;25;05;17;23;59;59?rc", "1?rc", "1?rc", "1?rc" }));
    // Two records of five lines each, the fifth an empty separator, and one closing line: 2 * 5 +
    // 1. The end answer costs a request too, so three next-record requests follow the start.
    ASSERT_EQ(read.Lines.size(), 11);
    EXPECT_EQ(read.Lines.mid(0, 5),
        QStringList({ QStringLiteral("Numer: 7, Typ: 3, Data: 2024-05-17 10:00"), QString::fromUtf8("Opis: Stała"),
            QString::fromUtf8("Wartość poprzednia: A"), QString::fromUtf8("Wartość po zmianie: B"), QString() }));
    EXPECT_EQ(read.Lines.last(), QStringLiteral("--- KONIEC ODCZYTU ---"));
}

TEST_F(RecordReadTest, ConfigChangesReadStopsAtTheLimitUnlessTheLastAnswerEndsIt)
{
    EXPECT_EQ(ConfigChanges::RecordLimit, 100000);
    // A bare "1@rc" with no fields is still a record and still gives five lines.
    Script("1?rc", [](int) { return TEmulatorReply::Frame("1@rc"); });
    TConfigChangesRead read = ConfigChanges::ReadConfigChanges(Session, 0, 0, 3);
    EXPECT_TRUE(read.LimitReached);
    EXPECT_EQ(read.Lines.size(), 5 * 3);
    EXPECT_EQ(*Count, 3);

    *Count = 0;
    // The third answer is the last one allowed and does not begin with "1@rc", so it counts as the
    // end and not as a hit on the limit.
    Script("1?rc", [](int n) { return TEmulatorReply::Frame(n == 3 ? "2" : "1@rc"); });
    read = ConfigChanges::ReadConfigChanges(Session, 0, 0, 3);
    EXPECT_FALSE(read.LimitReached);
    EXPECT_EQ(read.Lines.size(), 5 * 2 + 1);
}

TEST(ConfigChangesDecoder, RecordsAndTheEnd)
{
    using ConfigChanges::DecodeAnswer;
    // An answer is a record only if it begins with "1@rc"; anything else, even an empty answer,
    // ends the read. "11@rc1/2/x" contains the marker one character in and is still an end.
    // Missing fields keep their labels with empty values, so a record is five lines either way.
    const struct
    {
        const char* Answer;
        QStringList Lines;
        bool IsEnd;
    } cases[] = {
        { "1@rc12/4/2024-05-17 10:00:00\rD\rOld\rNew\r",
            { QStringLiteral("Numer: 12, Typ: 4, Data: 2024-05-17 10:00:00"), QStringLiteral("Opis: D"),
                QString::fromUtf8("Wartość poprzednia: Old"), QString::fromUtf8("Wartość po zmianie: New"), QString() },
            false },
        // A record that ends after its moment.
        { "1@rc1/2/2024-05-17",
            { QStringLiteral("Numer: 1, Typ: 2, Data: 2024-05-17"), QStringLiteral("Opis: "),
                QString::fromUtf8("Wartość poprzednia: "), QString::fromUtf8("Wartość po zmianie: "), QString() },
            false },
        { "", { QStringLiteral("--- KONIEC ODCZYTU ---") }, true },
        { "1", { QStringLiteral("--- KONIEC ODCZYTU ---") }, true },
        { "0@rc1/2/x\r", { QStringLiteral("--- KONIEC ODCZYTU ---") }, true },
        { "11@rc1/2/x\r", { QStringLiteral("--- KONIEC ODCZYTU ---") }, true },
    };
    for (const auto& c : cases) {
        const TPagedReadResult result = DecodeAnswer(QString::fromUtf8(c.Answer));
        EXPECT_EQ(result.Lines, c.Lines) << c.Answer;
        EXPECT_EQ(result.IsEnd, c.IsEnd) << c.Answer;
    }
    EXPECT_EQ(ConfigChanges::BuildNextRequest(), QByteArray("1?rc"));
}

} // namespace
