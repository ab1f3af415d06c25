/*
 * Checks the exact bytes of the customer-display commands: four text lines, a picture, a QR code
 * and the return to cash-register mode. Texts are converted to the given code page, while picture
 * bytes are sent as hexadecimal digits after "99$d" or as Base64 after "98$d".
 */
#include "Protocol.Commands.GraphicDisplay.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::GraphicDisplay;

namespace {

TEST(GraphicDisplayCommands, TextCommandMasksAndLines)
{
    // The number before "$d" is a bit mask of the negative lines, the first line being bit 0:
    // lines one and four give 1 + 8 = 9. Four lines are sent whatever the list holds, and missing
    // flags count as false. The last literal is split because a hexadecimal escape would otherwise
    // take in the following "d".
    const struct
    {
        const char* Name;
        QStringList Lines;
        QList<bool> Negatives;
        QByteArray Expected;
    } cases[] = {
        { "two lines", { "Ala", "ma kota" }, { false, false, false, false }, "200;0$dAla\rma kota\r\r\r" },
        { "six lines: four sent", { "1", "2", "3", "4", "5", "6" }, { false, false, false, false },
            "200;0$d1\r2\r3\r4\r" },
        { "first and fourth negative", { "a", "b", "c", "d" }, { true, false, false, true }, "200;9$da\rb\rc\rd\r" },
        { "all negative, no lines", {}, { true, true, true, true }, "200;15$d\r\r\r\r" },
        { "Polish letters converted", { QString::fromUtf8("Łódź") }, {},
            "200;0$d\xA3\xF3"
            "d\x9F\r\r\r\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTextCommand(c.Lines, c.Negatives, Windows1250), c.Expected) << c.Name;
    EXPECT_EQ(BuildCashRegisterModeCommand(), "4$d");
}

TEST(GraphicDisplayCommands, PictureAsHexadecimalAndBase64)
{
    const QByteArray black(504, '\0');
    QByteArray pattern(504, '\0');
    // The product wraps at 256, and as 7 is odd the 504 bytes run through every byte value.
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = char(i * 7);
    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "black as hexadecimal", BuildPictureCommand(black, false), "99$d" + QByteArray(1008, '0') + '\r' },
        { "black as Base64", BuildPictureCommand(black, true), "98$d" + QByteArray(672, 'A') + '\r' },
        { "pattern as hexadecimal", BuildPictureCommand(pattern, false), "99$d" + pattern.toHex().toUpper() + '\r' },
        { "pattern as Base64", BuildPictureCommand(pattern, true), "98$d" + pattern.toBase64() + '\r' },
        { "padding kept", BuildPictureCommand("\xFF\x0A", true), "98$d/wo=\r" },
        { "upper-case digits", BuildPictureCommand("\xAB\x0c", false), "99$dAB0C\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
    // 504 bytes make 504 / 3 * 4 = 672 Base64 characters with no padding, plus a four-byte prefix
    // and the carriage return.
    EXPECT_EQ(BuildPictureCommand(pattern, true).size(), 4 + 672 + 1);
}

TEST(GraphicDisplayCommands, QRCodeCommandConvertsOnlyTheLines)
{
    // The link is passed on unchanged, and empty lines still send their carriage return.
    EXPECT_EQ(BuildQRCodeCommand(0, QString::fromUtf8("Zażółć"), QStringLiteral("b"), QString(),
                  QStringLiteral("https://x.pl/Ab?q=1"), Windows1250),
        QByteArray("2;0!dZa\xBF\xF3\xB3\xE6\rb\r\rhttps://x.pl/Ab?q=1\r"));
    EXPECT_EQ(BuildQRCodeCommand(1, QString(), QString(), QString(), QString(), Windows1250), "2;1!d\r\r\r\r");
}

} // namespace
