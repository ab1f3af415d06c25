// The JPK requests and decoders, and the read against the scripted printer:
// the bound, error and unknown statuses, cancel.
#include "Protocol.Commands.JPK.h"

#include "Device.Session.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Protocol::Commands::JPK;

// Checks the JPK protocol code at two levels. The table tests call the request builders and
// decoders directly on literal strings, while the read tests run ReadJPK over a session whose
// printer replies from a script. The fixture's script returns one fixed range answer and passes
// other payloads to a chunk function. The sink made by Collect gathers the reported lines in
// Lines, and Payloads gives the requests that went out. A read goes from the range request to the
// chunk requests, each one following from the status and id decoded out of the chunk before.
constexpr qint64 MaxId = std::numeric_limits<qint64>::max();

TEST(JPKRequests, RangeAndChunks)
{
    EXPECT_EQ(BuildRangeRequest(), QByteArray("210#s"));
    // The leading digit is the inverse of First: true gives 0 and false gives 1. The id, the IDZ
    // flag as 1 or 0, a field that is 0 in these cases and the mask follow, so { false, 8, false,
    // 0 } becomes "1@PMI8/0/0/0/". Ids beyond 32 bits must come out whole.
    const struct
    {
        bool First;
        qint64 Id;
        bool WithIDZ;
        int Mask;
        const char* Request;
    } cases[] = {
        { true, 1, true, 10, "0@PMI1/1/0/10/" },
        { false, 8, false, 0, "1@PMI8/0/0/0/" },
        { true, 5000000000LL, false, 511, "0@PMI5000000000/0/0/511/" },
        { false, MaxId, true, 256, "1@PMI9223372036854775807/1/0/256/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildChunkRequest(c.First, c.Id, c.WithIDZ, c.Mask), QByteArray(c.Request)) << c.Request;
    ASSERT_EQ(JPKDocTypes.size(), 9u);
    EXPECT_STREQ(JPKDocTypes[1].Caption, "Paragon");
    // Rows 3 and 8 carry 1 << 3 and 1 << 8. Nine such bits together make 511, the largest mask
    // among the request cases.
    EXPECT_EQ(JPKDocTypes[3].Bit, 8);
    EXPECT_EQ(JPKDocTypes[8].Bit, 256);
}

TEST(JPKRangeAnswer, TheLastId)
{
    // The bound is the number between the first carriage return after the marker and the next
    // semicolon or the end of the text, so "8;77;" gives 8. Text before the marker is tolerated. A
    // wrong marker, a missing number, letters or a value one above MaxId give 0.
    const struct
    {
        const char* Answer;
        qint64 Bound;
    } cases[] = {
        { "210#X1;PAMIEC 1\r8;77;", 8 },
        { "xx210#X1;P\r6000000000;", 6000000000LL },
        { "210#X1;P\r9223372036854775807", MaxId },
        { "210#X1;P\r9223372036854775808;", 0 },
        { "210#X1;P\rabc;", 0 },
        { "210#X1;P", 0 },
        { "211#X1;P\r8;", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeRangeAnswer(QString::fromLatin1(c.Answer)), c.Bound) << c.Answer;
}

TEST(JPKStartId, TypedNumberOrOne)
{
    EXPECT_EQ(StartId(QStringLiteral("42")), 42);
    EXPECT_EQ(StartId(QStringLiteral("9000000000")), 9000000000LL);
    EXPECT_EQ(StartId(QStringLiteral("x")), 1);
    EXPECT_EQ(StartId(QString()), 1);
    // A leading space is not trimmed away: the text counts as no number and falls back to 1, like
    // the empty string.
    EXPECT_EQ(StartId(QStringLiteral(" 5")), 1);
}

TEST(JPKChunkDecoder, ByStatus)
{
    // The answer holds status, document type, byte count, position and id, then IDZ and data, each
    // ended by a carriage return. Status 0 keeps the id for another chunk, 1 moves from 7 to 8, 9
    // resets it to 0, and an unknown status or a missing marker keeps the requested one. Empty IDZ
    // and data produce no line, and status 9 reports an error only when the type or the id is
    // nonzero.
    const struct
    {
        const char* Answer;
        qint64 Id;
        qint64 Bound;
        qint64 Next;
        bool EndOfFile;
        bool NoMoreData;
        QStringList Lines;
    } cases[] = {
        { "@PMD0/2/100/0/7\rIDZ1\rDATA\r", 7, 9, 7, false, false,
            { QString::fromUtf8("Odebrano 100 bajtów od pozycji 0:"), QStringLiteral("  Typ dokumentu: 2"),
                QStringLiteral("  JPK_ID: 7"), QStringLiteral("  IDZ: IDZ1"), QStringLiteral("  Dane: DATA") } },
        { "@PMD1/2/20/100/7\r\rEND\r", 7, 9, 8, true, false,
            { QString::fromUtf8("Odebrano ostatnią porcję 20 bajtów od pozycji 100:"),
                QStringLiteral("  Typ dokumentu: 2"), QStringLiteral("  JPK_ID: 7"), QStringLiteral("  Dane: END") } },
        { "@PMD2/8/1/0/7\r\r\r", 7, 8, 8, true, true,
            { QString::fromUtf8("Odebrano ostatnią porcję 1 bajtów od pozycji 0:"),
                QStringLiteral("  Typ dokumentu: 8"), QStringLiteral("  JPK_ID: 7") } },
        // The last possible id ends the read instead of running over.
        { "@PMD1/2/1/0/9223372036854775807\r\r\r", MaxId, MaxId, MaxId, true, true,
            { QString::fromUtf8("Odebrano ostatnią porcję 1 bajtów od pozycji 0:"),
                QStringLiteral("  Typ dokumentu: 2"), QStringLiteral("  JPK_ID: 9223372036854775807") } },
        { "@PMD9/2/0/0/7\r\r\r", 7, 9, 0, true, true,
            { QString::fromUtf8("Podczas odbierania danych wystąpił błąd."), QStringLiteral("  Typ dokumentu: 2"),
                QStringLiteral("  JPK_ID: 7") } },
        { "@PMD9/0/0/0/0\r\r\r", 7, 9, 0, true, true, {} },
        { "@PMD9/0/0/0/\r\r\r", 7, 9, 0, true, true, {} },
        { "@PMD5/0/0/0/\r\r\r", 7, 9, 7, true, true, {} },
        { "no marker", 3, 9, 3, true, true, {} },
    };
    for (const auto& c : cases) {
        const TJPKResult result = DecodeChunk(QString::fromLatin1(c.Answer), c.Id, c.Bound);
        EXPECT_EQ(result.LastJPKId, c.Next) << c.Answer;
        EXPECT_EQ(result.EndOfFile, c.EndOfFile) << c.Answer;
        EXPECT_EQ(result.NoMoreData, c.NoMoreData) << c.Answer;
        EXPECT_EQ(result.ReadEnd, result.NoMoreData) << c.Answer;
        EXPECT_EQ(result.Lines, c.Lines) << c.Answer;
    }
    // The status and the data as sent.
    const TJPKResult chunk = DecodeChunk(QStringLiteral("@PMD0/2/100/0/7\rIDZ1\rDATA\r"), 7, 9);
    EXPECT_EQ(chunk.Status, 0);
    EXPECT_EQ(chunk.Data, QStringLiteral("DATA"));
    // Without the marker there is no status digit to read, and -1 keeps that case apart from the
    // real status 0.
    EXPECT_EQ(DecodeChunk(QStringLiteral("no marker"), 3, 9).Status, -1);
}

// The printer answers the range request with the bound and each chunk
// request from a script keyed by the request.
class JPKReadTest : public SessionTest
{
protected:
    void Script(const QByteArray& rangeAnswer, std::function<QByteArray(const QByteArray& request)> chunk)
    {
        // The captures are copies because the printer calls the responder during the later read,
        // when the arguments of Script are gone.
        Printer.SetResponder([=](const TEmulatorRequest& request) {
            if (request.Payload == "210#s")
                return TEmulatorReply::Frame(rangeAnswer, TCheck::None);
            return TEmulatorReply::Frame(chunk(request.Payload), TCheck::None);
        });
    }

    QList<QByteArray> Payloads() const
    {
        QList<QByteArray> payloads;
        for (const TEmulatorRequest& request : Requests())
            payloads << request.Payload;
        return payloads;
    }

    TJPKSink Collect(int stopAfter = 0)
    {
        // Returning true asks the read to stop. With stopAfter 0 the condition ends before FCalls
        // is touched, so such a sink never cancels; the lines are stored first, so those of the
        // cancelling call are kept too.
        return [this, stopAfter](const QStringList& lines) {
            Lines += lines;
            return stopAfter > 0 && ++FCalls >= stopAfter;
        };
    }

    QStringList Lines;

private:
    int FCalls = 0;
};

// Document 7 in two chunks, document 8 in one.
QByteArray TwoDocuments(const QByteArray& request)
{
    // Status 0 says document 7 goes on, so the next request starts with 1 for the same id; status
    // 1 ends that document and status 2 ends the last one.
    if (request == "0@PMI7/0/0/2/")
        return "@PMD0/2/3/0/7\r\rabc\r";
    if (request == "1@PMI7/0/0/2/")
        return "@PMD1/2/3/3/7\r\rdef\r";
    if (request == "0@PMI8/0/0/2/")
        return "@PMD2/2/3/0/8\r\rghi\r";
    // An unexpected request gets an error status, which ends the read, and the comparison of
    // payloads then shows the extra request.
    return "@PMD9/0/0/0/0\r\r\r";
}

TEST_F(JPKReadTest, DocumentsUpToTheBound)
{
    // The bound is compared with the next id once a document ends. After document 7 the next id is
    // 8, which stops the read at bound 8 but lets it go on at bound 9. Bound 0 still allows the
    // second chunk, because status 0 does not end the document.
    const struct
    {
        const char* Range;
        QList<QByteArray> Requests;
    } cases[] = {
        { "210#X1;P\r8;", { "210#s", "0@PMI7/0/0/2/", "1@PMI7/0/0/2/" } },
        { "210#X1;P\r9;", { "210#s", "0@PMI7/0/0/2/", "1@PMI7/0/0/2/", "0@PMI8/0/0/2/" } },
        // Without the marker the bound is 0: the first document ends it.
        { "no range", { "210#s", "0@PMI7/0/0/2/", "1@PMI7/0/0/2/" } },
    };
    for (const auto& c : cases) {
        // The printer's request list keeps growing through the loop, so each case compares only
        // what was sent after this point.
        const qsizetype before = Payloads().size();
        Lines.clear();
        Script(c.Range, TwoDocuments);
        ReadJPK(Session, 7, false, 2, Collect());
        EXPECT_EQ(Payloads().mid(before), c.Requests) << c.Range;
        EXPECT_EQ(Lines.mid(Lines.size() - 2), QStringList({ QString(), QStringLiteral("KONIEC ODCZYTU") })) << c.Range;
    }
}

TEST_F(JPKReadTest, ErrorAndUnknownStatusesEndLikeTheEndOfData)
{
    const struct
    {
        const char* Chunk;
        QStringList Lines;
    } cases[] = {
        { "@PMD9/4/0/0/0\r\r\r",
            { QString::fromUtf8("Podczas odbierania danych wystąpił błąd."), QStringLiteral("  Typ dokumentu: 4"),
                QStringLiteral("  JPK_ID: 0"), QString(), QStringLiteral("KONIEC ODCZYTU") } },
        { "@PMD9/0/0/0/12\r\r\r",
            { QString::fromUtf8("Podczas odbierania danych wystąpił błąd."), QStringLiteral("  Typ dokumentu: 0"),
                QStringLiteral("  JPK_ID: 12"), QString(), QStringLiteral("KONIEC ODCZYTU") } },
        { "@PMD9/0/0/0/0\r\r\r", { QStringLiteral("KONIEC ODCZYTU") } },
        { "no marker here", { QStringLiteral("KONIEC ODCZYTU") } },
    };
    for (const auto& c : cases) {
        Lines.clear();
        const QByteArray chunk = c.Chunk;
        // Bound 50 lies far above the ids in play, so it is the status that ends these reads and
        // not the bound. The blank line before the end line appears only when the chunk gave lines
        // of its own.
        Script("210#X1;P\r50;", [chunk](const QByteArray&) { return chunk; });
        ReadJPK(Session, 1, true, 0, Collect());
        EXPECT_EQ(Lines, c.Lines) << c.Chunk;
    }
    EXPECT_EQ(Payloads().at(1), QByteArray("0@PMI1/1/0/0/"));
}

TEST_F(JPKReadTest, CancelStopsAfterTheCurrentChunkWithoutTheEndLine)
{
    Script("210#X1;P\r9;", TwoDocuments);
    ReadJPK(Session, 7, false, 2, Collect(1));
    EXPECT_EQ(Payloads(), QList<QByteArray>({ "210#s", "0@PMI7/0/0/2/" }));
    // The four lines are the header, type, id and data of the first chunk.
    EXPECT_EQ(Lines.size(), 4);
    EXPECT_FALSE(Lines.contains(QStringLiteral("KONIEC ODCZYTU")));
}

TEST_F(JPKReadTest, AFailureAddsNoEndLine)
{
    Printer.SetResponder([](const TEmulatorRequest& request) {
        if (request.Payload == "210#s")
            return TEmulatorReply::Frame("210#X1;P\r9;", TCheck::None);
        if (request.Payload == "0@PMI7/0/0/2/")
            return TEmulatorReply::Frame("@PMD0/2/3/0/7\r\rabc\r", TCheck::None);
        // Silence on the second chunk makes the read time out. The exception reaches the caller,
        // and the four lines already handed to the sink stay.
        return TEmulatorReply::Silence();
    });
    EXPECT_THROW(ReadJPK(Session, 7, false, 2, Collect()), EDeviceReadTimeout);
    EXPECT_EQ(Lines.size(), 4);
}

} // namespace
