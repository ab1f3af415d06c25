/*
 * Checks both ends of two chunked read dialogues, generated reports ("!r") and e-documents ("!e"),
 * and the unpacking of what they deliver. Requests are compared byte for byte and answers are
 * parsed into a state plus chunk fields, with the data still encoded. A finished e-document is a
 * JWS whose payload may be deflated; DecodeJWSPayload unpacks it and JPKText turns it into page
 * text, keeping numbers as written (12.50, not 12.5). The helpers at the top build such documents,
 * so the tests need no stored samples.
 */
#include "Protocol.Commands.EDocumentRead.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.GeneratedReport.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Protocol::Commands::GeneratedReport;
using namespace Protocol::Commands::EDocumentRead;

namespace {

QByteArray RawDeflate(const QByteArray& data)
{
    // Negative window bits make zlib write a bare deflate stream without its header and checksum.
    // The checks are EXPECT and not ASSERT because ASSERT needs a function that returns void.
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound comes after deflateInit2 because the bound depends on the stream's settings.
    // With that much room a single Z_FINISH call completes the stream, and the buffer is then cut
    // to total_out.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray Base64Url(const QByteArray& data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

TEST(GeneratedReportCommands, Requests)
{
    TGeneratedReportRequest events;
    events.ReportTypeIndex = 6;
    events.EventTypeIndex = 3;
    events.MaxDataSize = "2048";
    events.DataFormatIndex = 2;
    events.RangeTypeIndex = 1;
    events.FromNumber = "1";
    events.ToNumber = "30";
    // Read in order: report type 6, event type 3, size 2048, then after "!r" the mode 0, format 2,
    // range type 1 and the two bounds, each closed by a carriage return.
    EXPECT_EQ(BuildGeneratedReportRequest(events, Mazovia), QByteArray("6;3;2048!r0/2/1/1\r30\r"));

    TGeneratedReportRequest records;
    records.ReportTypeIndex = 8;
    records.RecordTypeFlags = 5;
    records.Mode = grmRetry;
    records.FromDate = Date(2024, 1, 2);
    records.ToDate = Date(2024, 12, 31);
    // Here the second field carries the record flags, 5, and range type 0 sends dates in place of
    // numbers. The unset size leaves nothing between its ";" and "!r2".
    EXPECT_EQ(BuildGeneratedReportRequest(records, Mazovia), QByteArray("8;5;!r2/0/0/2024-01-02\r2024-12-31\r"));

    TGeneratedReportRequest full; // other types carry ";0"; an empty size keeps its ";"
    full.Mode = grmNext;
    EXPECT_TRUE(BuildGeneratedReportRequest(full, Mazovia).startsWith("0;0;!r1/"));
}

TEST(GeneratedReportCommands, Answers)
{
    // The digit after "!r" picks the state, and only states 0 and 1 fill the other fields: the 9s
    // after "!r2" are ignored. Text before the marker is skipped, and data ends at the carriage
    // return or, without one, at the end of the answer. Unreadable numbers become type -1, total
    // 2147483647 and offset 0.
    const struct
    {
        const char* answer;
        TGeneratedReportState state;
        int dataType, total, offset;
        const char* data;
    } cases[] = {
        { "!r3/", grsProcessing, 0, 0, 0, "" },
        { "!r7/", grsError, 0, 0, 0, "" },
        { "!rx/", grsError, 0, 0, 0, "" },
        { "!r2/9/9/9/", grsNoData, 0, 0, 0, "" },
        { "!r4/", grsPreviousPending, 0, 0, 0, "" },
        { "!r1/2/1000/900/x/QUJD\r", grsEndOfData, 2, 1000, 900, "QUJD" },
        { "xx!r0/0/50/0/y/AAAA\rtail", grsData, 0, 50, 0, "AAAA" },
        { "!r0/a/b/c/d/EE", grsData, -1, 2147483647, 0, "EE" },
    };
    for (const auto& c : cases) {
        const TGeneratedReportChunk chunk = ParseGeneratedReportAnswer(c.answer);
        EXPECT_EQ(chunk.State, c.state) << c.answer;
        EXPECT_EQ(chunk.DataType, c.dataType) << c.answer;
        EXPECT_EQ(chunk.TotalSize, c.total) << c.answer;
        EXPECT_EQ(chunk.Offset, c.offset) << c.answer;
        EXPECT_EQ(chunk.Data, QByteArray(c.data)) << c.answer;
    }
    EXPECT_THROW(ParseGeneratedReportAnswer("#r1/"), EGeneratedReportInvalid);
}

TEST(GeneratedReportCommands, PreparationFlagAndBase64)
{
    // The fourth field decides. Both 20000 and 20080 count but 80 does not, so a plain comparison
    // with 20000 would be wrong. A missing or non-numeric field means false; only a wrong prefix
    // throws.
    EXPECT_TRUE(IsReportBeingPrepared("@s0;1;2;20000;"));
    EXPECT_TRUE(IsReportBeingPrepared("@s0;1;2; 20080 "));
    EXPECT_FALSE(IsReportBeingPrepared("@s0;1;2;80;"));
    EXPECT_FALSE(IsReportBeingPrepared("@s0;1;2"));
    EXPECT_FALSE(IsReportBeingPrepared("@s0;1;2;zz"));
    EXPECT_THROW(IsReportBeingPrepared("#s0;1;2;20000"), EGeneratedReportInvalid);

    EXPECT_EQ(DecodeBase64Padded("QUJDRA"), QByteArray("ABCD")); // 6 characters, two "=" added
    EXPECT_EQ(DecodeBase64Padded("QUJD"), QByteArray("ABC"));
    EXPECT_EQ(DecodeBase64Padded(""), QByteArray());
}

TEST(EDocumentCommands, Requests)
{
    TEDocumentRequest request;
    request.MaxDataSize = "4000";
    request.NumberTypeIndex = 1;
    request.Number = "123";
    request.ContentsIndex = 3;
    EXPECT_EQ(BuildEDocumentRequest(request, Mazovia), QByteArray("4000!e0/1/123/3/"));
    request.Mode = edmNext;
    // MaxDataSize still holds "4000" from the first request, yet it is sent only in the mode 0
    // request.
    EXPECT_EQ(BuildEDocumentRequest(request, Mazovia), QByteArray("!e1/1/123/3/"));
    request.Mode = edmRetry;
    EXPECT_EQ(BuildEDocumentRequest(request, Mazovia), QByteArray("!e2/1/123/3/"));
}

TEST(EDocumentCommands, Answers)
{
    // The fields after the state are number, type, total and position, then one not compared here,
    // then the data. Type 0 is JWS and 1 is PNG; an unknown type such as 7 still delivers its
    // chunk. An unreadable total becomes 0, unlike in a report answer.
    const struct
    {
        const char* answer;
        TEDocumentState state;
        const char* number;
        TEDocumentDataType type;
        int total, position;
        const char* data;
    } cases[] = {
        { "!e/", edsInvalidData, "", edtUnknown, 0, 0, "" },
        { "!e8/N/0/1/2/x/DD\r", edsPreviousPending, "", edtUnknown, 0, 0, "" },
        { "!e2/", edsNoData, "", edtUnknown, 0, 0, "" },
        { "!e3/", edsProcessing, "", edtUnknown, 0, 0, "" },
        { "!e4/", edsInvalidParameters, "", edtUnknown, 0, 0, "" },
        { "!e9/", edsError, "", edtUnknown, 0, 0, "" },
        { "!e0/JPK1/0/100/0/x/abc.\r", edsData, "JPK1", edtJWS, 100, 0, "abc." },
        { "!e1//1/q/w/x/iVBO", edsEndOfData, "", edtPNG, 0, 0, "iVBO" },
        { "!e0/N/7/10/5/x/zz\r", edsData, "N", edtUnknown, 10, 5, "zz" },
    };
    for (const auto& c : cases) {
        const TEDocumentChunk chunk = ParseEDocumentAnswer(c.answer);
        EXPECT_EQ(chunk.State, c.state) << c.answer;
        EXPECT_EQ(chunk.Number, QString(c.number)) << c.answer;
        EXPECT_EQ(chunk.DataType, c.type) << c.answer;
        EXPECT_EQ(chunk.TotalSize, c.total) << c.answer;
        EXPECT_EQ(chunk.Position, c.position) << c.answer;
        EXPECT_EQ(chunk.Data, QByteArray(c.data)) << c.answer;
    }
    // The exception is caught by hand because its text matters: the escape byte must show up as
    // "<ESC>".
    try {
        ParseEDocumentAnswer("?x\x1b");
        FAIL() << "no exception";
    } catch (const EEDocumentReadInvalid& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Niepoprawna odpowiedź odczytu e-dokumentu: ?x<ESC>"));
    }
}

TEST(EDocumentCommands, JWSPayload)
{
    const QByteArray content = "<JPK>zawartość</JPK>";
    const QByteArray plainHeader = Base64Url(R"({"alg":"ES256"})");
    EXPECT_EQ(DecodeJWSPayload(plainHeader + '.' + Base64Url(content) + ".sig"), content);

    // The metadata is JSON in standard Base64, stored as a string inside the header's JSON, which
    // is then Base64Url encoded itself. A reader has to undo both layers to learn of the
    // compression.
    const QByteArray metadata = QByteArray(R"({"compression":"DEFLATE"})").toBase64();
    const QByteArray deflatedHeader = Base64Url(R"({"alg":"ES256","jpkmetadata":")" + metadata + R"("})");
    EXPECT_EQ(DecodeJWSPayload(deflatedHeader + '.' + Base64Url(RawDeflate(content)) + '.'), content);

    // Metadata without the compression key leave the payload as it is.
    const QByteArray otherHeader
        = Base64Url(R"({"jpkmetadata":")" + QByteArray(R"({"kind":"x"})").toBase64() + R"("})");
    EXPECT_EQ(DecodeJWSPayload(otherHeader + '.' + Base64Url(content) + ".s"), content);

    // Three dot-separated parts are required, though the last may be empty, as in the deflated
    // case above.
    EXPECT_THROW(DecodeJWSPayload("only.one"), EEDocumentReadInvalid);
    // The first byte, "n" (0x6E), announces the reserved block type 3, so inflating fails at once.
    // Only the base Exception is expected here.
    EXPECT_THROW(DecodeJWSPayload(deflatedHeader + '.' + Base64Url("not deflate data at all") + ".s"), Exception);
}

// A few hundred bytes of answer may inflate to megabytes, and a JSON that
// nests lays out to many times its length: the payload and the JPK page's
// text are bounded, and past a bound the page says why.
TEST(EDocumentCommands, ASmallAnswerNeverBecomesAHugeText)
{
    const QByteArray metadata = QByteArray(R"({"compression":"DEFLATE"})").toBase64();
    const QByteArray deflated = Base64Url(R"({"alg":"ES256","jpkmetadata":")" + metadata + R"("})");
    const QByteArray plain = Base64Url(R"({"alg":"ES256"})");
    // Takes a header that is already encoded and encodes only the payload.
    const auto jws
        = [](const QByteArray& header, const QByteArray& payload) { return header + '.' + Base64Url(payload) + ".s"; };
    // Every element on a line of its own, indented eight levels deep.
    const QByteArray nested = QByteArray(8, '[') + QByteArray("0,").repeated(300000) + '0' + QByteArray(8, ']');
    // Two bytes repeated half the bound plus one times exceed the bound even before the brackets
    // are added. The rows close the array with "0]" so that it stays valid JSON and only its size
    // can be refused.
    const QByteArray tooLarge = QByteArray("0,").repeated(int(MaxJPKPayloadSize / 2) + 1);
    const struct
    {
        const char* name;
        QByteArray jws;
        QString start;
    } cases[] = {
        { "inflates past the payload bound", jws(deflated, RawDeflate('[' + tooLarge + "0]")),
            U("Nie udało się wyodrębnić dokumentu JPK: Rozpakowane dane przekraczają 1 MB.") },
        { "plain payload past it", jws(plain, '[' + tooLarge + "0]"),
            U("Nie udało się wyodrębnić dokumentu JPK: Dokument JPK przekracza 1 MB.") },
        { "layout past the text bound", jws(deflated, RawDeflate(nested)),
            U("Dokument JPK jest zbyt duży, by go sformatować; pokazano go bez formatowania.\n\n[[[[[[[[0,0,") },
    };
    for (const auto& c : cases) {
        // JPKText reports a failure as page text instead of throwing, and the expected openings
        // tell which bound was hit. The nested array has 600017 bytes, within the payload bound,
        // but 300001 lines of about 19 characters would make some 5.7 million.
        const QString text = JPKText(c.jws);
        EXPECT_TRUE(text.startsWith(c.start)) << c.name << ": " << text.left(120).toStdString();
        // The fallback shows the unformatted payload after a notice; the extra 200 leaves room for
        // that notice.
        EXPECT_LE(text.size(), MaxJPKTextLength + MaxJPKPayloadSize + 200) << c.name;
    }
    // Confirms the premise: fewer than 3000 bytes carry a payload two hundred times as long.
    EXPECT_LT(jws(deflated, RawDeflate(nested)).size(), 3000);

    // Within the bounds the layout is made.
    EXPECT_EQ(JPKText(jws(deflated, RawDeflate(R"({"Kwota":12.50})"))), U("{\n  \"Kwota\": 12.50\n}"));
}
