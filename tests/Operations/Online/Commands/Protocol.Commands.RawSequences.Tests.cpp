// The raw-sequence tools' pure parts: codes, sequence bytes, text lines and
// their files.
#include "Protocol.Commands.RawSequences.h"

#include "Common.Exception.h"
#include "Protocol.SequenceCodec.h"
#include "TestFiles.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace Protocol::Commands::RawSequences;
using Common::TextFile::TTextEncoding;

namespace {

// The text is read as bare hexadecimal with outer spaces dropped. Leading zeros are fine while the
// value fits a byte, so "0FF" is 255 and "100" is refused, as are signs and the "$" and "0x"
// prefixes.
TEST(RawSequences, CharacterCodes)
{
    const struct
    {
        const char* Text;
        int Code; // -1: no code
    } cases[] = {
        { "FF", 255 },
        { "ff", 255 },
        { " 0A ", 10 },
        { "0", 0 },
        { "0FF", 255 },
        { "100", -1 },
        { "G1", -1 },
        { "", -1 },
        { "  ", -1 },
        { "-1", -1 },
        { "+1", -1 },
        { "$1", -1 },
        { "0x1", -1 },
    };
    for (const auto& c : cases) {
        const std::optional<int> code = ParseCharCode(QString::fromLatin1(c.Text));
        // Real codes run from 0 to 255, so -1 can stand for the empty optional without clashing
        // with one.
        EXPECT_EQ(code.value_or(-1), c.Code) << c.Text;
    }
    EXPECT_EQ(CharEscape(255), "<#$FF>");
    EXPECT_EQ(CharEscape(10), "<#$0A>");
}

TEST(RawSequences, SequenceBytes)
{
    const struct
    {
        QString Memo;
        // Rows with a zero byte pass their length, because a QByteArray built from a bare literal
        // ends at the first NUL.
        QByteArray Bytes;
    } cases[] = {
        { "<ESC>P<#$00>", QByteArray("\x1bP\x00", 3) },
        { "a\nb\n", "a\r\nb\r\n" }, // line breaks go out as CR LF
        { U("ą"), "\x05" }, // a character from 256 up gives its low byte
        { "<#$", "#$" }, // a malformed escape loses only its "<"
        { "<esc>", "<esc>" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SequenceBytes(c.Memo), c.Bytes) << c.Memo.toStdString();

    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    // The encoder has to escape a lone LF, since a plain line break would come back as CR LF and
    // the arrays would differ.
    EXPECT_EQ(SequenceBytes(Protocol::SequenceCodec::EncodeSequence(all)), all);
}

// Text that is no whole number falls back to the default, while a number out of range is clamped:
// -5 becomes 0 and 70000 becomes MaxReadCount.
TEST(RawSequences, ReadCounts)
{
    const struct
    {
        const char* Text;
        int Count;
    } cases[] = {
        { "256", 256 },
        { " 12 ", 12 },
        { "abc", DefaultReadCount },
        { "", DefaultReadCount },
        { "1e3", DefaultReadCount },
        { "0", 0 },
        { "-5", 0 },
        { "70000", MaxReadCount },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCount(QString::fromLatin1(c.Text)), c.Count) << c.Text;
}

TEST(RawSequences, TextLines)
{
    const struct
    {
        // Unlike in a sequence, where "ą" (U+0105) gives its low byte 05, a text line converts it
        // to its code page byte B9.
        QString Line;
        QByteArray Bytes; // empty with Sent false: refused
        // An empty line is sent as no bytes, so empty Bytes alone cannot tell it from a refusal.
        bool Sent = true;
    } cases[] = {
        { "#s<cr>", "#s\r" },
        { "#s<cR>", "#s<cR>" }, // neither the replaced form nor a name of the notation
        { "#s<Cr>", "#s<Cr>" },
        { "<cr><CR><LF>", "\r\r\n" },
        { "", "" },
        { U("zażółć"), "za\xbf\xf3\xb3\xe6" }, // Polish letters as their Windows-1250 bytes
        { U("ó<#$F3>"), "\xf3\xf3" },
        { U("€"), "\x80" },
        { U("<ESą>"), "<ES\xb9>" },
        { U("<#$4ą>"), "#$4\xb9>" },
        { U("∑"), "", false },
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> bytes = TextLineBytes(c.Line);
        EXPECT_EQ(bytes.has_value(), c.Sent) << c.Line.toStdString();
        EXPECT_EQ(bytes.value_or(QByteArray()), c.Bytes) << c.Line.toStdString();
    }

    // Each line gives one write, and an empty line keeps its place as an empty one.
    EXPECT_EQ(BuildTextLineWrites({ "a<cr>", "", U("ł") }), QList<QByteArray>({ "a\r", "", "\xb3" }));
    try {
        BuildTextLineWrites({ "a", U("b∑"), U("∑") });
        FAIL() << "built";
    } catch (const ERawTextLineInvalid& e) {
        EXPECT_EQ(e.Message(), U("Wiersz 2 zawiera znak spoza strony kodowej Windows-1250."));
    }
}

TEST(RawSequences, FilesAreLimitedAndKeepTheirEncoding)
{
    QTemporaryDir folder;
    // Every path below lies in this folder, so the test stops here if it could not be made.
    ASSERT_TRUE(folder.isValid());
    const QString seq = folder.filePath("a.seq");
    WriteSequenceFile(seq, QByteArray("\x1bP\x00", 3));
    EXPECT_EQ(ReadSequenceFile(seq), QByteArray("\x1bP\x00", 3));
    const QString big = folder.filePath("big.seq");
    // One byte over the limit is the smallest size that must be refused, by both readers.
    TestFiles::WriteFile(big, QByteArray(MaxFileSize + 1, 'x'));
    EXPECT_THROW(ReadSequenceFile(big), EFOpenError);
    TTextEncoding encoding = TTextEncoding::Utf8;
    EXPECT_THROW(ReadTextFile(big, encoding), EFOpenError);
    EXPECT_EQ(encoding, TTextEncoding::Utf8) << "a refused file changes nothing";

    const QString text = folder.filePath("a.txt");
    // The file starts with the UTF-8 byte order mark, which must not show up in the first line,
    // and its closing CR LF adds no empty third line.
    TestFiles::WriteFile(text, "\xEF\xBB\xBF\xc5\x82\r\n#s<cr>\r\n");
    EXPECT_EQ(ReadTextFile(text, encoding), QStringList({ U("ł"), "#s<cr>" }));
    EXPECT_EQ(encoding, TTextEncoding::Utf8);
    // Passing back the encoding that was read restores the byte order mark too.
    WriteTextFile(text, { U("∑") }, encoding);
    EXPECT_EQ(TestFiles::ReadFile(text), QByteArray("\xEF\xBB\xBF\xe2\x88\x91\r\n"));
    try {
        WriteTextFile(text, { "a", U("∑") }, TTextEncoding::Windows1250);
        FAIL() << "written";
    } catch (const ERawTextLineInvalid& e) {
        EXPECT_EQ(e.Message(), U("Wiersz 2 zawiera znak spoza strony kodowej Windows-1250."));
    }
    EXPECT_EQ(TestFiles::ReadFile(text), QByteArray("\xEF\xBB\xBF\xe2\x88\x91\r\n")) << "the file stays as it was";
}

} // namespace
