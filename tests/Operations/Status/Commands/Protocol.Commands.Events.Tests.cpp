// The event-log commands and record decoder, and the read against the
// scripted printer: the end record, a type without a name, stopping midway.
#include "Protocol.Commands.Events.h"

#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace Protocol::Commands;
using namespace Protocol::Commands::Events;

// The start carries 13:45, which must not reach the command, since the date range holds whole
// days.
TEST(EventCommands, RangesAndNext)
{
    TDateTime from = 0;
    TDateTime to = 0;
    ASSERT_TRUE(Fields::TryEncodeDateTime(2024, 5, 17, 13, 45, 0, from));
    ASSERT_TRUE(Fields::TryEncodeDateTime(2025, 5, 17, 0, 0, 0, to));
    EXPECT_EQ(BuildDateRangeCommand(from, to), QByteArray("10$o2024-05-17\r2025-05-17\r"));
    EXPECT_EQ(BuildNumberRangeCommand(QStringLiteral("1"), QStringLiteral("100"), 1), QByteArray("11$o1/100/"));
    // Typed texts go as typed, in the printer's code page (Windows-1250 here).
    EXPECT_EQ(BuildNumberRangeCommand(QStringLiteral(" 7"), QString::fromUtf8("ł"), 1), QByteArray("11$o 7/\xb3/"));
    EXPECT_EQ(BuildNextRecordRequest(), QByteArray("12$o"));
}

// Types count from 1, so the 59 names cover types 1 to 59. An empty name has two sources: types
// such as 5 and 6 inside the table, and numbers outside it such as 0, 60 and -1.
TEST(EventTypeNames, TheTableAndTypesWithoutName)
{
    EXPECT_EQ(RecordTypeNames.size(), 59u);
    const struct
    {
        int Type;
        const char* Name;
    } cases[] = {
        { 1, "Raport dobowy" },
        { 4, "Zmiana stawek VAT" },
        { 5, "" },
        { 6, "" },
        { 34, "Zanik zasilania" },
        { 56, "Dane taksometru" },
        { 59, "Tablica stawek ulg" },
        { 0, "" },
        { 60, "" },
        { -1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordTypeName(c.Type), QString::fromUtf8(c.Name)) << c.Type;
}

// Reading goes on only after a record whose type has a name. Type 5 therefore stops it although
// its lines are still produced, and 0/0/0 stops it with the single closing line.
TEST(EventRecordDecoder, RecordsTheEndAndUnknownTypes)
{
    const struct
    {
        const char* Answer;
        bool Continue;
        QStringList Lines;
    } cases[] = {
        { "40#X12/34/5/ABCDE\r", true,
            { QStringLiteral("Rekord nr 12. Zanik zasilania"), QStringLiteral("  Rozmiar danych: 5"),
                QStringLiteral("  Dane: ABCDE") } },
        { "xx40#X3/1/0/\r", true,
            { QStringLiteral("Rekord nr 3. Raport dobowy"), QStringLiteral("  Rozmiar danych: 0"),
                QStringLiteral("  Dane: ") } },
        { "40#X0/0/0/\r", false, { QStringLiteral("KONIEC ODCZYTU") } },
        { "40#X9/5/2/ab\r", false,
            { QStringLiteral("Rekord nr 9. Nieznany typ rekordu"), QStringLiteral("  Rozmiar danych: 2"),
                QStringLiteral("  Dane: ab") } },
        // Fields that are no numbers.
        { "40#Xa/77/b/", false,
            { QStringLiteral("Rekord nr 0. Nieznany typ rekordu"), QStringLiteral("  Rozmiar danych: 0"),
                QStringLiteral("  Dane: ") } },
        // No marker: record 0 of no type.
        { "#X1/1/1/x\r", false,
            { QStringLiteral("Rekord nr 0. Nieznany typ rekordu"), QStringLiteral("  Rozmiar danych: 0"),
                QStringLiteral("  Dane: ") } },
    };
    for (const auto& c : cases) {
        const TEventChunk chunk = DecodeEventRecord(QString::fromLatin1(c.Answer));
        EXPECT_EQ(chunk.ContinueReading, c.Continue) << c.Answer;
        EXPECT_EQ(chunk.Lines, c.Lines) << c.Answer;
    }
    // The fields as the record carries them.
    const TEventChunk chunk = DecodeEventRecord(QStringLiteral("40#X12/34/5/ABCDE\r"));
    EXPECT_EQ(chunk.Number, 12);
    EXPECT_EQ(chunk.Type, 34);
    EXPECT_EQ(chunk.DataSize, 5);
    EXPECT_EQ(chunk.Data, QStringLiteral("ABCDE"));
    // An unreadable type becomes -1, whereas an unreadable record number or size is shown as 0.
    EXPECT_EQ(DecodeEventRecord(QStringLiteral("40#Xa/b/c/")).Type, -1);
}

// Runs ReadEvents over a real session against the scripted printer; Script supplies the records,
// and Payloads shows what was asked for.
class EventsReadTest : public SessionTest
{
protected:
    // The n-th next-record request (from 1) is answered by answer(n); the
    // range command by the printer model.
    void Script(std::function<QByteArray(int n)> answer)
    {
        // Shared, because the responder outlives this call and may be copied, and every copy must
        // go on with the same count. Atomic, so that the count also holds if requests are answered
        // on another thread.
        auto count = std::make_shared<std::atomic<int>>(0);
        // Fetched before the responder is replaced, so that everything except "12$o" can still be
        // passed on to the model.
        auto model = Model.Responder();
        Printer.SetResponder([=](const TEmulatorRequest& request) {
            if (request.Kind == TEmulatorRequest::TKind::Frame && request.Payload == "12$o")
                return TEmulatorReply::Frame(answer(++*count), TCheck::None);
            return model(request);
        });
    }

    // Keeps the frames and leaves out requests of other kinds, so the list shows the commands
    // alone, in order.
    QList<QByteArray> Payloads() const
    {
        QList<QByteArray> payloads;
        for (const TEmulatorRequest& request : Requests())
            if (request.Kind == TEmulatorRequest::TKind::Frame)
                payloads << request.Payload;
        return payloads;
    }

    // Collected by the sinks of the tests; a test that reads more than once has to clear it
    // itself.
    QStringList Lines;
};

TEST_F(EventsReadTest, TheReadEndsAtTheEndRecordOrAtATypeWithoutName)
{
    const struct
    {
        const char* Name;
        const char* Last;
        // A normal record gives three lines. Two of them and the end line make 7; two of them and
        // an unnamed record, which is still shown in full, make 9.
        int Lines;
    } cases[] = {
        { "end record", "40#X0/0/0/\r", 2 * 3 + 1 },
        { "unnamed type", "40#X3/6/0/\r", 3 * 3 },
    };
    for (const auto& c : cases) {
        Lines.clear();
        // The request log grows over both rows, so the comparison below starts at this row's first
        // frame.
        const qsizetype before = Payloads().size();
        const QByteArray last = c.Last;
        // Windows-1250 "ł" in the data, taken as received.
        Script([last](int n) { return n < 3 ? QByteArray("40#X1/20/1/\xb3\r") : last; });
        // Returning false from the sink lets the read continue; true would stop it.
        ReadEvents(Session, "11$o1/100/", [this](const QStringList& lines) {
            Lines += lines;
            return false;
        });
        // Three next-record requests: two for the ordinary records and one for the record that
        // ends the read. None may follow it.
        EXPECT_EQ(Payloads().mid(before), QList<QByteArray>({ "11$o1/100/", "12$o", "12$o", "12$o" })) << c.Name;
        EXPECT_EQ(Lines.size(), c.Lines) << c.Name;
        EXPECT_EQ(Lines[2], QString::fromUtf8("  Dane: ł"));
    }
}

TEST_F(EventsReadTest, TheSinkStopsTheReadAfterItsLinesAreShown)
{
    Script([](int) { return QByteArray("40#X1/20/1/x\r"); });
    int calls = 0;
    ReadEvents(Session, "11$o1/9/", [&](const QStringList& lines) {
        Lines += lines;
        // True on the second call stops the read. The lines of that record are already stored,
        // giving 2 * 3 = 6, and the frames are the range command and two requests.
        return ++calls == 2;
    });
    EXPECT_EQ(Lines.size(), 6);
    EXPECT_EQ(Payloads().size(), 3);
}

TEST_F(EventsReadTest, AFailureKeepsWhatWasShown)
{
    // The range command, one record, then silence.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Silence(); });
    // The two queued replies are used before the responder: silence for the range command, which
    // is no failure there, then one record. The second record request meets the responder's
    // silence and times out.
    Printer.Reply(TEmulatorReply::Silence());
    Printer.Reply(TEmulatorReply::Frame("40#X1/20/1/x\r", TCheck::None));
    EXPECT_THROW(ReadEvents(Session, "11$o1/2/",
                     [this](const QStringList& lines) {
                         Lines += lines;
                         return false;
                     }),
        EDeviceReadTimeout);
    // The exception must not cost the three lines already handed to the sink.
    EXPECT_EQ(Lines.size(), 3);
}

} // namespace
