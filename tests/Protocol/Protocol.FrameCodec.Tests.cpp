/*
 * Tests the framing of payloads: ESC P, the payload, two hex check digits, ESC and a backslash,
 * with a second form that leaves the digits out. IsFrame judges the shape alone, while
 * HasValidCheck also compares the digits. Decoding comes in a throwing form, with one exception
 * for shape and another for the check, and in a form that returns false.
 */
#include "Protocol.FrameCodec.h"

#include <gtest/gtest.h>

using namespace Protocol::FrameCodec;

namespace {

// Reads up to the first zero byte, so a payload containing zero needs the QByteArray constructor
// with a length.
QByteArray Bytes(const char* text)
{
    return QByteArray(text);
}

const QByteArray Esc("\x1b");

} // namespace

TEST(FrameCodec, CheckByteAndDigits)
{
    // The check starts at 0xFF and takes in each payload byte by XOR. For "#s" that is 0xFF ^ 0x23
    // ^ 0x73 = 0xAF; an empty payload leaves 0xFF.
    const struct
    {
        const char* payload;
        quint8 check;
        const char* hex;
    } cases[] = {
        { "", 0xFF, "FF" },
        { "#s", 0xAF, "AF" },
        { "@s", 0xCC, "CC" },
        { "0#e", 0x89, "89" },
        { "\xf0", 0x0F, "0F" },
        { "\xff", 0x00, "00" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XorCheck(Bytes(c.payload)), c.check) << c.payload;
        EXPECT_EQ(CheckHex(Bytes(c.payload)), Bytes(c.hex)) << c.payload;
    }
}

TEST(FrameCodec, EncodesBothForms)
{
    EXPECT_EQ(EncodeFrame(""), Bytes("\x1bPFF\x1b\\"));
    EXPECT_EQ(EncodeFrame("#s"), Bytes("\x1bP#sAF\x1b\\"));
    EXPECT_EQ(EncodeFrameNoCheck("#s"), Bytes("\x1bP#s\x1b\\"));
}

TEST(FrameCodec, RecognisesFramesAndChecks)
{
    // Six bytes is the shortest frame: two to start, two digits, two to end. A two-byte payload
    // framed without a check therefore has the right shape, but its bytes are then read as digits
    // and fail.
    const struct
    {
        QByteArray text;
        bool isFrame;
        bool validCheck;
    } cases[] = {
        { EncodeFrame(""), true, true },
        { EncodeFrame("#s"), true, true },
        { Bytes("\x1bP#saf\x1b\\"), true, true }, // lower-case digits are accepted
        { Bytes("\x1bP#sAE\x1b\\"), true, false }, // wrong check
        { EncodeFrameNoCheck("#s"), true, false }, // two-byte payload without check
        { EncodeFrameNoCheck("x"), false, false }, // five bytes in all
        { EncodeFrame("#s") + "x", false, false }, // bytes after the terminator
        { Bytes("\x1bP#\x1b\\sAF\x1b\\"), false, false }, // terminator inside the payload
        { Bytes("x\x1bP#sAF\x1b\\"), false, false }, // stray byte before the start
        { Bytes("\x1bQ#sAF\x1b\\"), false, false },
        { Bytes("\x1bP#sAF\x1b/"), false, false },
        { QByteArray(), false, false },
        { Bytes("\x1bP\x1b\\"), false, false },
        { Bytes("\x1bP#sGF\x1b\\"), true, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFrame(c.text), c.isFrame) << c.text.toHex().toStdString();
        EXPECT_EQ(HasValidCheck(c.text), c.validCheck) << c.text.toHex().toStdString();
    }
}

TEST(FrameCodec, DecodesPayloads)
{
    EXPECT_EQ(DecodeFrame(EncodeFrame("")), QByteArray());
    EXPECT_EQ(DecodeFrame(Bytes("\x1bP#saf\x1b\\")), Bytes("#s"));
    // Zero and a lone ESC are legal payload bytes; only ESC with a backslash ends the frame.
    const QByteArray binary("\x00\x1b\xff\x9c", 4);
    EXPECT_EQ(DecodeFrame(EncodeFrame(binary)), binary);
    EXPECT_EQ(DecodeFrameNoCheck(EncodeFrameNoCheck("#s")), Bytes("#s"));
    // This form does not look for a check, so the digits of a checked frame come back as part of
    // the payload.
    EXPECT_EQ(DecodeFrameNoCheck(EncodeFrame("#s")), Bytes("#sAF"));

    // The old content shows that each call overwrites the output, and that it is emptied on a
    // wrong check as well as on a broken shape.
    QByteArray payload = "stale";
    EXPECT_TRUE(TryDecodeFrame(EncodeFrame("@s"), payload));
    EXPECT_EQ(payload, Bytes("@s"));
    EXPECT_FALSE(TryDecodeFrame(Bytes("\x1bP#sAE\x1b\\"), payload));
    EXPECT_TRUE(payload.isEmpty());
    payload = "stale";
    EXPECT_FALSE(TryDecodeFrame(Bytes("garbage"), payload));
    EXPECT_TRUE(payload.isEmpty());
}

TEST(FrameCodec, RaisesWithTheTextInPrintableForm)
{
    try {
        // The end is missing, so the shape error comes before the check is considered. A byte
        // without a name is shown by its hex code.
        DecodeFrame(Bytes("\x1bP#s\x9c"));
        FAIL() << "no exception";
    } catch (const EInvalidPacketFrame& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Odebrany pakiet <ESC>P#s<#$9C> ma nieprawidłową ramkę."));
        EXPECT_STREQ(e.ClassName(), "EInvalidPacketFrame");
    }
    try {
        DecodeFrame(Bytes("\x1bP#sAE\x1b\\"));
        FAIL() << "no exception";
    } catch (const EInvalidPacketCRC& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Odebrany pakiet <ESC>P#sAE<ESC>\\ ma nieprawidłową sumę kontrolną."));
        EXPECT_STREQ(e.ClassName(), "EInvalidPacketCRC");
    }
    EXPECT_THROW(DecodeFrameNoCheck(EncodeFrameNoCheck("x")), EInvalidPacketFrame);
    EXPECT_THROW(DecodeFrameNoCheck(EncodeFrame("#s") + Esc), EInvalidPacketFrame);
}

TEST(FrameCodec, SkipsToTheFrameStart)
{
    // Only ESC directly followed by P counts as a start, so the first of two ESC bytes is dropped.
    // Without such a pair the result is empty, even when the last byte is ESC.
    EXPECT_EQ(SkipToFrameStart(Bytes("\x06\x15\x1bP#sAF\x1b\\")), Bytes("\x1bP#sAF\x1b\\"));
    EXPECT_EQ(SkipToFrameStart(Bytes("\x1b\x1bPx")), Bytes("\x1bPx"));
    EXPECT_EQ(SkipToFrameStart(Bytes("abc\x1b")), QByteArray());
    EXPECT_EQ(SkipToFrameStart(QByteArray()), QByteArray());
}
