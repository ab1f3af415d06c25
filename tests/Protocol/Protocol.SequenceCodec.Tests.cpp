/*
 * Tests the readable notation for raw device bytes, and two functions that repair the check digits
 * of a typed sequence. Control bytes are written by name, such as <ESC>, or as a hex escape, such
 * as <#$0B>, and decoding turns both back into bytes. ReframeWithCheck always computes new digits,
 * whereas FixFrameCheck touches only a sequence whose digits already match.
 */
#include "Common.Conversions.h"
#include "Protocol.FrameCodec.h"
#include "Protocol.SequenceCodec.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Protocol::SequenceCodec;

TEST(SequenceCodec, NamesTable)
{
    // The sequence names are the marked rows of the one control-byte table.
    std::vector<Common::Conversions::TControlByteName> names;
    for (const auto& entry : Common::Conversions::ControlByteNames)
        if (entry.InSequence)
            names.push_back(entry);
    // Has to be an ASSERT, because the samples index the list up to row 22.
    ASSERT_EQ(names.size(), 23u);
    const struct
    {
        std::size_t row;
        quint8 byte;
        const char* name;
    } samples[] = {
        { 0, 0x01, "<SOH>" },
        { 8, 0x09, "<WCK>" },
        { 10, 0x0C, "<FF>" },
        { 13, 0x10, "<DLE>" },
        { 15, 0x13, "<DC3>" },
        { 18, 0x17, "<ETB>" },
        { 21, 0x1B, "<ESC>" },
        { 22, 0x1C, "<FS>" },
    };
    for (const auto& s : samples) {
        EXPECT_EQ(names[s.row].Code, s.byte) << s.row;
        EXPECT_STREQ(names[s.row].Name, s.name) << s.row;
    }
}

TEST(SequenceCodec, Encodes)
{
    // Bytes from "{" (0x7B) upwards are written as hex escapes, while "z" just below stays as it
    // is. A "<" is not escaped.
    const struct
    {
        QByteArray bytes;
        const char* notation;
    } cases[] = {
        { Protocol::FrameCodec::EncodeFrame("#s"), "<ESC>P#sAF<ESC>\\" },
        { QByteArray("\x00\x0b\x1f", 3), "<#$00><#$0B><#$1F>" }, // no names for these
        { QByteArray("\t\r\n"), "<WCK><CR><LF>" },
        { QByteArray("z{\x7f\xa5\xff"), "z<#$7B><#$7F><#$A5><#$FF>" },
        { QByteArray("a<b"), "a<b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeSequence(c.bytes), U(c.notation));
}

TEST(SequenceCodec, Decodes)
{
    // A "<" in front of "#$" that yields no byte value is dropped and the rest stays as text.
    // Elsewhere, as in "a < b <ESC", an unmatched "<" is kept.
    const struct
    {
        const char* notation;
        QByteArray bytes;
    } cases[] = {
        { "<ESC>P#sAF<ESC>\\", Protocol::FrameCodec::EncodeFrame("#s") },
        { "<#$41>", QByteArray("A") },
        { "<#$1FF>", QByteArray("#$1FF>") }, // above 255: only the "<" goes
        { "<#$41", QByteArray("#$41") }, // no ">"
        { "<#$>", QByteArray("#$>") },
        { "<#$4G>", QByteArray("#$4G>") },
        { "<#$-1>", QByteArray("#$-1>") },
        { "<#$000041>", QByteArray("A") },
        { "<<#$3C>#$42>", QByteArray("<B") }, // the made "<" starts a new escape
        { "<#$3C>ESC>", QByteArray("<ESC>") }, // names go first, so an escaped "<" survives
        { "a < b <ESC", QByteArray("a < b <ESC") },
        { "<#$00><#$0B>", QByteArray("\x00\x0b", 2) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeSequence(U(c.notation)), c.bytes) << c.notation;
}

TEST(SequenceCodec, RoundTripOfEveryByteWithoutALessThan)
{
    // "<" is left out because it is encoded as itself: the five plain characters <ESC> would come
    // back as the single byte 0x1B.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '<')
            all.append(char(b));
    EXPECT_EQ(DecodeSequence(EncodeSequence(all)), all);
}

TEST(SequenceCodec, ReframesWithFreshCheckDigits)
{
    // The frame bytes are taken off if present, then the last two bytes are dropped as the old
    // check, whatever they are: "#s00" becomes "#s" with AF. Two bytes alone, as in "ab", are kept
    // as payload. In the third row the literal is split so that "B4" is not read as part of the
    // hex escape.
    const struct
    {
        QByteArray sequence;
        QByteArray expected;
    } cases[] = {
        { QByteArray("\x1bP#s00\x1b\\"), QByteArray("\x1bP#sAF\x1b\\") },
        { QByteArray("#s00"), QByteArray("\x1bP#sAF\x1b\\") },
        // A terminator that is not the end stays payload; its last two bytes go.
        { QByteArray("\x1bP#s\x1b\\x"),
            QByteArray("\x1bP#s\x1b"
                       "B4\x1b\\") },
        { QByteArray("ab"), QByteArray("\x1bPabFC\x1b\\") },
        { QByteArray(), QByteArray("\x1bPFF\x1b\\") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReframeWithCheck(c.sequence), c.expected) << c.sequence.toHex().toStdString();
}

TEST(SequenceCodec, FixesOnlyValidChecks)
{
    // Matching digits in lower case are rewritten in upper case, and a bare "#saf" also gets its
    // frame. The other sequences come back byte for byte.
    const struct
    {
        QByteArray sequence;
        QByteArray expected;
    } cases[] = {
        { QByteArray("\x1bP#saf\x1b\\"), QByteArray("\x1bP#sAF\x1b\\") },
        { QByteArray("\x1bP#sAF\x1b\\"), QByteArray("\x1bP#sAF\x1b\\") },
        { QByteArray("#saf"), QByteArray("\x1bP#sAF\x1b\\") },
        { QByteArray("\x1bP#sAE\x1b\\"), QByteArray("\x1bP#sAE\x1b\\") }, // wrong check: kept
        { QByteArray("\x1bP#s\x1b\\"), QByteArray("\x1bP#s\x1b\\") }, // no check digits
        { QByteArray("\x1bP1#\x1b\\"), QByteArray("\x1bP1#\x1b\\") },
        { QByteArray("\x1bPFF\x1b\\"), QByteArray("\x1bPFF\x1b\\") }, // too short to hold a check
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixFrameCheck(c.sequence), c.expected) << c.sequence.toHex().toStdString();
}
