/*
 * Checks the printer's error reporting: how a handling mode maps to a way of checking results, the
 * exact control commands, and the parsers of the two error code answers. The code follows "#E" in
 * the answer to a query and precedes "#Z" in one the printer sends by itself. Both parsers throw
 * EInvalidLastErrorResponse when no code can be read, while IsResultFrame answers false and works
 * on the whole frame with its ESC P start and ESC backslash end.
 */
#include "Protocol.Commands.Control.h"

#include "Translation.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Control;

TEST(ErrorHandlingMode, DescriptionsAndResultCheckKinds)
{
    const struct
    {
        TErrorHandlingMode mode;
        int kind;
        const char* text;
    } rows[] = {
        { ehmDisplayOnPrinter, ResultCheckNone, "Drukarka raportuje błędy użytkownikowi na wyświetlaczu" },
        { ehmQueryResults, ResultCheckEnq, "Program odpytuje drukarkę o rezultaty wykonania komend" },
        { ehmDisplayAndAutoSend, ResultCheckAutoAnswer,
            "Drukarka raportuje błędy i automatycznie odsyła rezultaty wykonania komend" },
        { ehmAutoSend, ResultCheckAutoAnswer, "Drukarka automatycznie odsyła rezultaty wykonania komend" },
        { ehmAutoSendIfNoAnswer, ResultCheckAutoAnswer,
            "Drukarka automatycznie odsyła rezultaty wykonania komend, które nie powodują odsyłania danych" },
    };
    // The texts are indexed by mode below, so a list of another size must stop the test first.
    ASSERT_EQ(ErrorHandlingModeTexts.size(), std::size(rows));
    for (const auto& row : rows) {
        EXPECT_EQ(GetResultCheckKind(row.mode), row.kind) << row.mode;
        EXPECT_STREQ(ErrorHandlingModeTexts[row.mode], row.text);
    }
    // The numbers themselves are pinned, not only the names, so the constants cannot be renumbered
    // unnoticed.
    EXPECT_EQ(ResultCheckNone, 0);
    EXPECT_EQ(ResultCheckEnq, 1);
    EXPECT_EQ(ResultCheckAutoAnswer, 2);
}

TEST(ControlCommands, ExactCommandTexts)
{
    // The mode or protocol number goes in as plain decimal, without padding. The blank that ends
    // the drawer command is part of it.
    const struct
    {
        QByteArray actual;
        QByteArray expected;
    } cases[] = {
        { BuildSetErrorModeCommand(ehmDisplayOnPrinter), "0#e" },
        { BuildSetErrorModeCommand(ehmAutoSendIfNoAnswer), "4#e" },
        { BuildOpenDrawerCommand(), "1$d " },
        { BuildSetProtocolCommand(2), "1^c5\r2\r" },
        { BuildSetProtocolCommand(10), "1^c5\r10\r" },
        { BuildSetProtocolXmlPacket(1),
            "<pakiet><konfiguracja akcja=\"ustaw\"><ustaw identyfikator=\"5\">1</ustaw>"
            "</konfiguracja></pakiet>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(ControlCommands, ParseLastErrorAnswer)
{
    // Digits are read right after the first "#E" up to the first other character: "#E12#E34" gives
    // 12. Leading zeros do not count towards overflow, and 2147483647 is the largest code
    // accepted.
    const struct
    {
        QByteArray answer;
        int code;
    } good[] = {
        { "#E0047", 47 },
        { "1#E0", 0 },
        { "xx#E1533/", 1533 },
        { "#E12#E34", 12 },
        { "#E2147483647", 2147483647 },
        { "#E0000000000000000000009", 9 },
    };
    for (const auto& c : good)
        EXPECT_EQ(ParseLastErrorAnswer(c.answer), c.code) << c.answer.toStdString();

    const QString message = QString::fromUtf8("Odpowiedź nie zawiera znacznika kodu błędu #E.");
    // The marker is case-sensitive and a digit must follow it at once, so "#E 5" fails on its
    // blank. 2147483648 fails because it is one above the int range.
    for (const QByteArray answer : { "", "#e12", "E12", "#", "#E", "#Ex1", "#E 5", "#E2147483648" }) {
        try {
            ParseLastErrorAnswer(answer);
            // Without this an answer that is wrongly accepted would leave the loop quietly and the
            // test would pass.
            ADD_FAILURE() << "no exception for " << answer.toStdString();
        } catch (const EInvalidLastErrorResponse& e) {
            EXPECT_EQ(e.Message(), message);
            EXPECT_STREQ(e.ClassName(), "EInvalidLastErrorResponse");
        }
    }
}

TEST(ControlCommands, ParseAutoErrorAnswer)
{
    // Everything before the first "#Z" must be one signed number, with blanks or line ends allowed
    // around it. What follows that marker is handed back untouched, even another "#Z".
    const struct
    {
        QByteArray answer;
        int code;
        QByteArray rest;
    } good[] = {
        { " 0 #Z", 0, "" },
        { "1022#Z", 1022, "" },
        { "\r\n-5\t#Zabc#Z", -5, "abc#Z" },
        { "+7#Z1/2", 7, "1/2" },
        { "-2147483648#Z", -2147483647 - 1, "" },
    };
    for (const auto& c : good) {
        // The old content must go even when nothing follows the marker.
        QByteArray rest = "stale";
        EXPECT_EQ(ParseAutoErrorAnswer(c.answer, rest), c.code) << c.answer.toStdString();
        EXPECT_EQ(rest, c.rest);
    }

    const QString message = QString::fromUtf8("Odpowiedź nie zawiera znacznika automatycznego kodu błędu #Z.");
    // Blanks inside the number, a sign without digits, hexadecimal notation and 2147483648 are all
    // refused, as is a missing number.
    for (const QByteArray answer : { "", "12", "12#z", "a#Z", "#Z", " #Z", "1 2#Z", "-#Z", "0x10#Z", "2147483648#Z" }) {
        QByteArray rest;
        try {
            ParseAutoErrorAnswer(answer, rest);
            ADD_FAILURE() << "no exception for " << answer.toStdString();
        } catch (const EInvalidLastErrorResponse& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

// A result frame is told from a data answer by its bytes alone, check digits
// or not: what ParseAutoErrorAnswer reads as a code, "#Z", and nothing else.
TEST(ControlCommands, IsResultFrame)
{
    // Bytes before the frame are tolerated and bytes after its end are not. Between "#Z" and the
    // end only line ends pass: "1F" there turns the frame into data.
    const struct
    {
        QByteArray received;
        bool result;
    } cases[] = {
        { "\x1bP0#Z\x1b\\", true },
        { "\x1bP17#Z\x1b\\", true },
        { "\x1bP -17 #Z\r\n\x1b\\", true },
        { "\x1bP+3#Z\x1b\\", true },
        { "\x06zz\x1bP0#Z\x1b\\", true }, // stray bytes before the frame
        { "\x1bP#Z\x1b\\", false }, // no code
        { "\x1bP0#Z1F\x1b\\", false }, // check digits: a frame that claims them is data
        { "\x1bP0#Zabc\x1b\\", false },
        { "\x1bP1 7#Z\x1b\\", false },
        { "\x1bP99999999999#Z\x1b\\", false }, // no code fits
        { "\x1bP#V0#Z/\x1b\\", false },
        { "\x1bP>F0#Z\x1b\\", false },
        { "\x1bP0#Z", false }, // not ended
        { "0#Z\x1b\\", false }, // not begun
        { "\x1bP0#Z\x1b\\x", false }, // more after the end
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsResultFrame(c.received), c.result) << c.received.toStdString();
}
