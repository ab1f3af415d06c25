/*
 * Checks the commands that store, delete, read and checksum graphics in numbered slots, and the
 * hex text a graphic travels as. EncodeGraphicHex makes that text, BuildUploadCommands cuts it
 * into commands, ParseGraphicAnswer takes a piece out of an answer and DecodeGraphicHex turns the
 * text back into bits.
 */
#include "Protocol.Commands.Graphic.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Graphic;

// Up to slot 255 the number stands in the header before "^f"; from 256 on the marker is "^F" and
// the number follows the carriage return.
TEST(GraphicCommandsTest, SlotCommandsOnBothSidesOfSlot256)
{
    struct TCase
    {
        QByteArray Built;
        QByteArray Expected;
    };
    // value(0) yields an empty array if no command was built, so such a row fails its comparison
    // instead of reading past the list.
    const TCase cases[] = {
        { BuildDeleteCommand(0), "1;0;0^f0/0/0/0/\r" },
        { BuildDeleteCommand(255), "1;0;255^f0/0/0/0/\r" },
        { BuildDeleteCommand(256), "1^F0/0/0/0/\r256/" },
        { BuildChecksumCommand(7), "10;0;7^f0/0/0/0/\r" },
        { BuildChecksumCommand(1023), "10^F0/0/0/0/\r1023/" },
        { BuildReadChunkCommand(3, 256), "11;0;3^f0/0/256/0/\r" },
        { BuildReadChunkCommand(300, 0), "11^F0/0/0/0/\r300/" },
        { BuildUploadCommands(255, "00080002FFFF").value(0), "0;0;255^f0/12/0/12/00080002FFFF\r" },
        { BuildUploadCommands(256, "00080002FFFF").value(0), "0^F0/12/0/12/00080002FFFF\r256/" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Built, c.Expected);
}

TEST(GraphicCommandsTest, UploadIsCutIn128CharacterChunks)
{
    // 576 x 200: 8 + 2 x 72 x 200 characters.
    const QByteArray text = EncodeGraphicHex(576, 200, QByteArray(72 * 200, '\0'));
    ASSERT_EQ(text.size(), 28808);
    const QList<QByteArray> commands = BuildUploadCommands(1, text);
    // 225 full chunks cover 28800 characters and the last carries the remaining 8.
    ASSERT_EQ(commands.size(), 226);
    EXPECT_TRUE(commands.at(1).startsWith("0;0;1^f0/28808/128/128/"));
    EXPECT_TRUE(commands.last().startsWith("0;0;1^f0/28808/28800/8/"));
    QByteArray joined;
    for (const QByteArray& command : commands)
        joined += command.mid(command.lastIndexOf('/') + 1).chopped(1);
    EXPECT_EQ(joined, text);
    EXPECT_TRUE(BuildUploadCommands(1, {}).isEmpty());
}

TEST(GraphicCommandsTest, GraphicTextAndBack)
{
    struct TCase
    {
        int Width;
        int Height;
        QByteArray Bits;
        QByteArray Text;
        // The text is four hex digits of width, four of height, then rows padded to whole bytes.
        // Nine pixels take two bytes a row, so 81 alone becomes 81 7F 00 7F: the missing pixels
        // are 0 and the seven unused bits of each row 1.
        QByteArray Decoded; // the bits read back
    };
    const TCase cases[] = {
        { 8, 2, "\xFF\xFF", "00080002FFFF", "\xFF\xFF" },
        // The six unused bits of a 10-pixel row are set.
        { 10, 1, QByteArray("\x00\x00", 2), "000A0001003F", QByteArray("\x00\x3F", 2) },
        // Missing bytes are black.
        { 9, 2, QByteArray("\x81", 1), "00090002817F007F", QByteArray("\x81\x7F\x00\x7F", 4) },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(EncodeGraphicHex(c.Width, c.Height, c.Bits), c.Text);
        int width = 0;
        int height = 0;
        QByteArray bits;
        EXPECT_TRUE(DecodeGraphicHex(c.Text, width, height, bits)) << c.Text.constData();
        EXPECT_EQ(width, c.Width);
        EXPECT_EQ(height, c.Height);
        EXPECT_EQ(bits, c.Decoded);
    }
    // A width or height of zero or less gives no text.
    EXPECT_TRUE(EncodeGraphicHex(0, 5, "x").isEmpty());
    EXPECT_TRUE(EncodeGraphicHex(5, -1, "x").isEmpty());
}

TEST(GraphicCommandsTest, DecodeRefusesBadHeadersAndFillsGapsWhite)
{
    struct TCase
    {
        QByteArray Text;
        bool Result;
        int Width;
        int Height;
        // Pairs that are missing, cut in half or not hex decode to FF. A bad header gives no bits;
        // a size that is not four hex digits reads as -1, and "0x" is not taken as a prefix.
        QByteArray Bits;
    };
    const TCase cases[] = {
        { "0008000", false, 0, 0, {} },
        { "00G80002FFFF", false, -1, 2, {} },
        { "00080x02FFFF", false, 8, -1, {} },
        { "10010001", false, 4097, 1, {} }, // larger than any printer's logo
        { "00010FFF", true, 1, 4095, QByteArray(4095, '\xFF') },
        { "00000000", true, 0, 0, {} },
        { "00100001A1zz", true, 16, 1, QByteArray("\xA1\xFF", 2) },
        { "00100001A", true, 16, 1, QByteArray("\xFF\xFF", 2) },
    };
    for (const TCase& c : cases) {
        // The stale values show that a refusal overwrites the outputs too.
        int width = 7;
        int height = 7;
        QByteArray bits = "stale";
        EXPECT_EQ(DecodeGraphicHex(c.Text, width, height, bits), c.Result) << c.Text.constData();
        EXPECT_EQ(width, c.Width) << c.Text.constData();
        EXPECT_EQ(height, c.Height) << c.Text.constData();
        EXPECT_EQ(bits, c.Bits) << c.Text.constData();
    }
}

TEST(GraphicCommandsTest, ParseGraphicAnswer)
{
    struct TCase
    {
        QByteArray Answer;
        bool Found;
        int Total, Offset, Length;
        QByteArray Data;
    };
    const TCase cases[] = {
        { "^f0/0/0/0/", true, 0, 0, 0, {} },
        { "11;0;1^f0/100/20/4/A1B2\rrest", true, 100, 20, 4, "A1B2" },
        { "^F0/12/0/12/00080002FFFF\r", true, 12, 0, 12, "00080002FFFF" },
        { "^f0/x/-/0/data", true, 0, 0, 0, {} }, // no data without a length
        { "^f0/50/0/7", true, 50, 0, 7, {} }, // the last field runs to the end
        { "^F1/2/3/4/ab^f0/9/8/2/cd\r", true, 9, 8, 2, "cd" }, // "^f" first
        { "#Z0", false, 0, 0, 0, {} },
    };
    for (const TCase& c : cases) {
        TGraphicAnswer answer;
        // The total must be reset even when no marker is found.
        answer.Total = 99;
        EXPECT_EQ(ParseGraphicAnswer(c.Answer, answer), c.Found) << c.Answer.constData();
        EXPECT_EQ(answer.Total, c.Total) << c.Answer.constData();
        EXPECT_EQ(answer.Offset, c.Offset) << c.Answer.constData();
        EXPECT_EQ(answer.Length, c.Length) << c.Answer.constData();
        EXPECT_EQ(answer.Data, c.Data) << c.Answer.constData();
    }
}

TEST(GraphicCommandsTest, ZeroChecksum)
{
    // An empty text counts as zero, and blanks at the ends are ignored, but a blank between zeros
    // is not.
    for (const QByteArray text :
        { QByteArray(), QByteArray("0000"), QByteArray(" \t00\r\n"), QByteArray("\x01\x00", 2) })
        EXPECT_TRUE(IsZeroChecksum(text)) << text.toHex().constData();
    for (const QByteArray& text : { QByteArray("A1B2"), QByteArray("0 0"), QByteArray("00x") })
        EXPECT_FALSE(IsZeroChecksum(text)) << text.constData();
}
