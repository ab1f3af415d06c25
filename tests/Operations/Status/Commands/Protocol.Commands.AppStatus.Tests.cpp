/*
 * Checks the builders of the ^r and ^s commands, the decoders that turn the answers to them into
 * display lines, and the text tables. These are plain functions that need no session: builders go
 * from typed texts to exact bytes, decoders from an answer to a list of lines.
 */
#include "Protocol.Commands.AppStatus.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::AppStatus;

// The option mask is the last argument but one, yet it travels right after the status: status "11"
// with mask 5 gives "^r11/5/". Mask 5 is 1 + 4, hence options 0 and 2.
TEST(AppStatusCommands, Commands)
{
    const struct
    {
        const char* name;
        QByteArray actual;
        // The Polish bytes are written as two literals because "d" is a hex digit and would
        // otherwise be taken into the escape before it.
        QByteArray expected;
    } cases[] = {
        { "^r: status 11, options 0 and 2, value type 1, an amount with a comma",
            BuildApplicationCommand("2", "0", "11", "1", "12,5", "x", 5, 0), "2;0;^r11/5/1/12.5/x\r" },
        { "^r: blanks of the amount stay", BuildApplicationCommand("1", "1", "0", "0", " 1,0 ", "", 0, 0),
            "1;1;^r0/0/0/ 1.0 /\r" },
        { "^r: data lines joined with CR LF", BuildApplicationCommand("2", "0", "4", "3", "5", "a\r\nb", 7, 0),
            "2;0;^r4/7/3/5/a\r\nb\r" },
        { "^s: start a loyalty transaction", BuildStatusCommand("1", "1", "10", "", 0), "1;1;0;^s10/\r" },
        { "^s: Polish data in the link's code page", BuildStatusCommand("3", "0", "2,50", U("Łódź"), 1),
            "3;0;0;^s2.50/\xA3\xF3"
            "d\x9F\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    // Every comma becomes a point, not just the first, and the outer blanks stay.
    EXPECT_EQ(AmountForDevice(" 1,2,3 "), " 1.2.3 ");
}

// Decoding starts at the marker, so the "xx" before "^r" has no effect. The third field is a bit
// mask: 5 lists options 0 and 2, and 0 leaves the heading without entries.
TEST(AppStatusCommands, ApplicationAnswers)
{
    const QString allOptions[] = {
        U("  0 - Transakcja będzie wymagała wydruku (będą stany 10 i 11 po zakończeniu paragonu)"),
        U("  1 - Transakcja zwraca wartość (pola 7 i 8)"),
        U("  2 - Transakcja zwraca dane (pole 9)"),
    };
    const struct
    {
        const char* answer;
        QStringList expected;
    } cases[] = {
        { "^r1/0/5/12.50/dane\r",
            { U("Funkcja: Rozpocznij transakcję"), U("Typ transakcji: Płatnicza"), "Opcje transakcji:", allOptions[0],
                allOptions[2], "Kwota transakcji: 12.50", "Dane transakcji: dane" } },
        { "xx^r3/1/0/0/\r",
            { U("Funkcja: Anuluj transakcję"), U("Typ transakcji: Lojalnościowa"),
                "Opcje transakcji:", "Kwota transakcji: 0", "Dane transakcji: " } },
        // Unknown codes show as numbers; options that are no number list all three.
        { "^r2/7//1/",
            { "Funkcja: 2", "Typ transakcji: 7", "Opcje transakcji:", allOptions[0], allOptions[1], allOptions[2],
                "Kwota transakcji: 1", "Dane transakcji: " } },
        // Without the marker every field reads empty.
        { "1/0/5/",
            { "Funkcja: -1", "Typ transakcji: -1", "Opcje transakcji:", allOptions[0], allOptions[1], allOptions[2],
                "Kwota transakcji: ", "Dane transakcji: " } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeApplicationAnswer(U(c.answer)), c.expected) << c.answer;
}

// The option mask works as in the ^r answer: 3 gives the first two texts and 4 the third.
// Unreadable options differ, though: here they list nothing, while the ^r decoder lists all three.
TEST(AppStatusCommands, StatusAnswers)
{
    const struct
    {
        const char* answer;
        QStringList expected;
    } cases[] = {
        { "^s41/3/1/10.00/ok\r",
            { U("Status: Wydrukowana dla zakończenia pozytywnego"),
                "Opcje:", U("  Transakcja będzie wymagała wydruku (będą stany 4x i 5x po zakończeniu paragonu)"),
                U("  Transakcja zwraca wartość (pola 7 i 8)"), "Typ wartości: Kwota", U("Wartość: 10.00"),
                "Dane: ok" } },
        { "^s10/4/2/5/\r",
            { "Status: 10", "Opcje:", "  Transakcja zwraca dane (pole 9)", "Typ wartości: Rabat procentowy",
                U("Wartość: 5"), "Dane: " } },
        { "^s0/0/9/", { "Status: Nieznany", "Opcje:", U("Typ wartości: 9"), U("Wartość: "), "Dane: " } },
        // A status that is no number shows as -1; options and value type as 0.
        { "^sx/y/z/", { "Status: -1", "Opcje:", U("Typ wartości: Żadna"), U("Wartość: "), "Dane: " } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeStatusAnswer(U(c.answer)), c.expected) << c.answer;
}

// Position and code part ways in the status table: entry 4 has code 4, but entry 9 has code 51. A
// status therefore has to be looked up by Code and not used as an index.
TEST(AppStatusCommands, Tables)
{
    ASSERT_EQ(TransactionStatusTexts.size(), 10u);
    EXPECT_EQ(TransactionStatusTexts[4].Code, 4);
    EXPECT_STREQ(TransactionStatusTexts[9].Text, "Wydrukowana dla zakończenia negatywnego");
    EXPECT_EQ(TransactionStatusTexts[9].Code, 51);
    EXPECT_STREQ(ValueTypeTexts[3], "Rabat kwotowy");
    // The table holds the text without indentation; the two leading blanks in the decoded lines
    // are added by the decoder.
    EXPECT_STREQ(ApplicationOptionTexts[1], "1 - Transakcja zwraca wartość (pola 7 i 8)");
}
