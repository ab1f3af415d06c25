/*
 * Checks the unpacking of deflate data against streams that zlib itself packs, so the expected
 * result is known in advance. Two helpers make zlib-wrapped and bare streams, and the second
 * argument of ZDecompress says which form comes in. The third and fourth arguments decide what a
 * wrong checksum does: raise, return nothing, or return the data anyway. Broken streams, and
 * output over the size limit, raise even with both flags off.
 */
#include "Common.Conversions.h"

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

QByteArray ZlibCompress(const QByteArray& data)
{
    // compressBound gives the worst-case size for the buffer; compress2 then overwrites size with
    // the bytes really used, so the truncate has to follow it.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), 6),
        Z_OK);
    out.truncate(qsizetype(size));
    return out;
}

// Raw deflate data (no zlib header or trailer).
QByteArray RawDeflate(const QByteArray& data)
{
    const QByteArray zlib = ZlibCompress(data);
    // Drops the 2 header bytes and the 4-byte Adler-32 trailer, 6 bytes in total, starting at
    // offset 2.
    return zlib.mid(2, zlib.size() - 6);
}

const QByteArray Sample = QByteArray("Raport dobowy nr 123\r\n").repeated(50) + QByteArray("\x00\xff", 2);

struct TFlags
{
    bool Raise;
    bool Reset;
};

const TFlags AllFlags[] = { { false, false }, { false, true }, { true, false }, { true, true } };

} // namespace

TEST(ZDecompress, InflatesBothForms)
{
    EXPECT_EQ(TConverter::ZDecompress(ZlibCompress(Sample), true, true, false), Sample);
    EXPECT_EQ(TConverter::ZDecompress(RawDeflate(Sample), false, true, false), Sample);
    // A packed empty array is a complete stream and gives empty output; an input of no bytes is an
    // error, as the broken-data cases show.
    EXPECT_EQ(TConverter::ZDecompress(ZlibCompress(QByteArray()), true, true, false), QByteArray());
}

TEST(ZDecompress, ChecksumMismatchFollowsTheFlags)
{
    QByteArray stream = ZlibCompress(Sample);
    // The last byte belongs to the checksum, so the deflate data still unpacks in full and just
    // the comparison at the end fails.
    stream[stream.size() - 1] = char(stream.at(stream.size() - 1) ^ 0x01);
    try {
        TConverter::ZDecompress(stream, true, true, true);
        FAIL() << "no exception";
    } catch (const EZDecompressionError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Błąd sumy kontrolnej rozpakowanych danych."));
        EXPECT_STREQ(e.ClassName(), "EZDecompressionError");
    }
    EXPECT_EQ(TConverter::ZDecompress(stream, true, false, true), QByteArray());
    EXPECT_EQ(TConverter::ZDecompress(stream, true, false, false), Sample);
}

TEST(ZDecompress, BrokenDataRaiseWhateverTheFlags)
{
    const QByteArray zlib = ZlibCompress(Sample);
    const QByteArray raw = RawDeflate(Sample);
    QByteArray badHeader = zlib;
    // The two header bytes, read as one big-endian number, must be a multiple of 31; a change of 1
    // breaks that.
    badHeader[1] = char(badHeader.at(1) ^ 0x01);
    QByteArray withDictionary = zlib;
    withDictionary[1] = char(0x20 | 0x1C); // FDICT set, header check still right for 0x78
    QByteArray corrupt = raw;
    // 0x07 is binary 111: the final-block bit, then block type 3. The zlib form gets the same byte
    // at offset 2, behind its header.
    corrupt[0] = char(0x07); // reserved block type
    const struct
    {
        const char* name;
        QByteArray data;
        bool checked;
    } cases[] = {
        { "empty zlib", QByteArray(), true },
        { "empty raw", QByteArray(), false },
        { "bad header", badHeader, true },
        { "dictionary", withDictionary, true },
        { "corrupt zlib", QByteArray(zlib).replace(2, 1, "\x07"), true },
        { "corrupt raw", corrupt, false },
        // Cut inside the deflate data: partial output is never a result.
        { "truncated zlib", zlib.left(zlib.size() / 2), true },
        { "truncated raw", raw.left(raw.size() / 2), false },
        { "header only", zlib.left(6), true },
    };
    for (const auto& c : cases)
        for (const TFlags& f : AllFlags)
            EXPECT_THROW(TConverter::ZDecompress(c.data, c.checked, f.Raise, f.Reset), EZDecompressionError)
                << c.name << " " << f.Raise << f.Reset;
}

TEST(ZDecompress, RefusesOutputBeyondTheCap)
{
    // A stream of zeros a little past the cap, compressed chunk by chunk.
    z_stream stream {};
    ASSERT_EQ(deflateInit(&stream, 1), Z_OK);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray packed;
    // Whole megabytes in the cap plus one: a cap of 256 MiB gives 257 chunks.
    const qsizetype megabytes = Common::Conversions::MaxDecompressedSize / (1024 * 1024) + 1;
    char buffer[64 * 1024];
    for (qsizetype i = 0; i < megabytes; ++i) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        const int flush = i + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may hold more, so it is called again until it leaves
        // room; setting the next chunk earlier could drop input not yet consumed.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            packed.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    try {
        TConverter::ZDecompress(packed, true, false, false);
        FAIL() << "no exception";
    } catch (const EZDecompressionError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Rozpakowane dane przekraczają 256 MB."));
    }
}

// A caller that knows its data to be small asks for less: output up to its
// limit comes whole, in both forms, and one byte more is refused.
TEST(ZDecompress, RefusesOutputBeyondTheCallersLimit)
{
    const QByteArray data = QByteArray("{\"pozycja\":1},").repeated(20000);
    for (const bool checked : { true, false }) {
        const QByteArray packed = checked ? ZlibCompress(data) : RawDeflate(data);
        EXPECT_EQ(TConverter::ZDecompress(packed, checked, true, false, data.size()), data) << checked;
        try {
            // 280,000 bytes (20,000 times 14) against a limit of 279,999. The message still says 1
            // MB, so a limit below a megabyte is not shown as 0.
            TConverter::ZDecompress(packed, checked, true, false, data.size() - 1);
            ADD_FAILURE() << "no exception, checked " << checked;
        } catch (const EZDecompressionError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Rozpakowane dane przekraczają 1 MB.")) << checked;
        }
    }
}
