/*
 * Covers both directions of the text header exchange: the $f command that writes a header, the ^u
 * request that reads it, and the cutting of the text out of the answer. The write command takes
 * markup text, converts it to the code page passed in and closes it with the byte 0xFF. Language
 * and fiscal flag shape the prefix of both the command and the request.
 */
#include "Protocol.Commands.TextHeader.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::TextHeader;

namespace {

TEST(TextHeaderCommands, ExactBytesPerLanguageAndFiscalFlag)
{
    // Escape characters and the line feed must pass through unchanged, while the Polish letters
    // become single Windows-1250 bytes, such as 0xA3 for Ł and 0xF3 for ó.
    const QString markup = QString::fromUtf8("\x1b+\x1b|SKLEP Łódź\nul. Krótka 1");
    // Language 3 uses the short prefix "0" and drops the fiscal flag. For the others the third
    // number is the language and the fourth the flag, so language 1 without the flag gives
    // "0;0;1;0".
    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "Polish plain form, fiscal flag not sent", BuildTextHeaderCommand(3, true, markup, {}, {}, Windows1250),
            QByteArray("0$f\x1b+\x1b|SKLEP \xA3\xF3"
                       "d\x9F\nul. Kr\xF3tka 1\xFF") },
        { "English fiscal", BuildTextHeaderCommand(0, true, QStringLiteral("A"), {}, {}, Windows1250),
            QByteArray("0;0;0;1$fA\xFF") },
        { "Kosovan non-fiscal", BuildTextHeaderCommand(1, false, QStringLiteral("A"), {}, {}, Windows1250),
            QByteArray("0;0;1;0$fA\xFF") },
        { "Serbian fiscal", BuildTextHeaderCommand(2, true, QStringLiteral("A"), {}, {}, Windows1250),
            QByteArray("0;0;2;1$fA\xFF") },
        { "empty editor", BuildTextHeaderCommand(3, false, QString(), {}, {}, Windows1250), QByteArray("0$f\xFF") },
        // Mazovia's "ł" is 0x92; the end mark stays 0xFF.
        { "end mark after conversion", BuildTextHeaderCommand(3, false, QString::fromUtf8("ł"), {}, {}, Mazovia),
            QByteArray("0$f\x92\xFF") },
        { "cash and cashier lines",
            BuildTextHeaderCommand(
                3, false, QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("Jan"), Windows1250),
            QByteArray("0$fA\xFFK1\rJan\r") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}

TEST(TextHeaderCommands, ReadRequests)
{
    // Language -1 asks with a bare ^u and leaves the fiscal flag out, even when it is set.
    const struct
    {
        int Language;
        bool Fiscal;
        QByteArray Expected;
    } cases[] = {
        { -1, true, "^u" },
        { 3, false, "3;0^u" },
        { 3, true, "3;1^u" },
        { 0, true, "0;1^u" },
        { 2, false, "2;0^u" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTextHeaderReadRequest(c.Language, c.Fiscal), c.Expected) << c.Language << c.Fiscal;
}

TEST(TextHeaderCommands, ExtractsTextAfterFirstMarker)
{
    // A second #U belongs to the text and must stay in it. An answer without the marker gives an
    // empty result rather than the raw bytes.
    EXPECT_EQ(ExtractTextHeader("3;0#U\x1b+A\nB#UC"), QByteArray("\x1b+A\nB#UC"));
    EXPECT_EQ(ExtractTextHeader("#U"), QByteArray());
    EXPECT_EQ(ExtractTextHeader("3;0^uABC"), QByteArray());
}

} // namespace
