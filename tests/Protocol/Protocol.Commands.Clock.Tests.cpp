/*
 * Checks the commands that set and read the printer clock, the parsing of the clock answer, and
 * the command that cancels a transaction. Builders are compared byte for byte with literals; the
 * parser is checked through both its return value and the date it writes. Names travel as lines
 * ended by a carriage return after the command letter.
 */
#include "Protocol.Commands.Clock.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Transaction.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Clock;
using Protocol::Commands::Transaction::BuildCancelTransactionCommand;

TEST(ClockCommands, SetAndReadRequests)
{
    // Every part is sent as two digits with a leading zero, and the year loses its century: 2009
    // becomes 09.
    EXPECT_EQ(BuildSetClockCommand(Date(2024, 2, 9, 7, 5, 3), "", "", Mazovia), "24;02;09;07;05;03$c");
    EXPECT_EQ(BuildSetClockCommand(Date(2009, 12, 31, 23, 59, 59), "K", "C", Mazovia), "09;12;31;23;59;59$cK\rC\r");
    EXPECT_EQ(BuildReadClockRequest("", Mazovia), "#c");
    EXPECT_EQ(BuildReadClockRequest("12", Mazovia), "12#c");
}

TEST(ClockCommands, ParsesTheClockAnswer)
{
    // Two-digit years from 50 to 99 fall in the 1900s and 00 to 49 in the 2000s. Blanks around a
    // number are accepted and text before the first "#C" is skipped. Five numbers forming a real
    // date are required, so 29 February passes for 2024 and fails for 2023.
    const struct
    {
        const char* answer;
        bool ok;
        // Year, month, day, hour and minute. Seconds are compared as 0, so the 45 sent in one
        // answer must be ignored.
        int fields[5];
    } cases[] = {
        { "#C24;2;29;13;5;", true, { 2024, 2, 29, 13, 5 } },
        { "#C99;12;31;23;59", true, { 1999, 12, 31, 23, 59 } },
        { "1#C 50 ; 1 ; 1 ;0;0;45;", true, { 1950, 1, 1, 0, 0 } },
        { "#C49;1;1;0;0", true, { 2049, 1, 1, 0, 0 } },
        { "x#C00;01;01;00;00;00;#C", true, { 2000, 1, 1, 0, 0 } },
        { "#C24;13;01;10;00;", false, {} },
        { "#C23;2;29;10;00;", false, {} },
        { "#C24;1;1;24;00;", false, {} },
        { "#C24;1;1;10;60;", false, {} },
        { "#C24;1;1;10", false, {} },
        { "#C24;1;1;10;", false, {} },
        { "#C24;1;x;10;0", false, {} },
        { "#C24;1;1.5;10;0", false, {} },
        { "#C99999999999;1;1;10;0", false, {} },
        { "#c24;1;1;10;0", false, {} },
        { "", false, {} },
    };
    for (const auto& c : cases) {
        // A non-zero start shows that a failed parse resets the value to 0.
        TDateTime value = 123;
        EXPECT_EQ(ParseClockAnswer(c.answer, value), c.ok) << c.answer;
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, Date(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], 0))
                << c.answer;
        else
            EXPECT_EQ(value, 0) << c.answer;
    }
}

// An end type or system number counts only when its flag is set: 5 and "77" vanish when both flags
// are false. A system number needs the third parameter, so the second is then sent as 0 if no end
// type was chosen. The number follows the name lines, and these are skipped when both names are
// empty.
TEST(TransactionCommands, Cancel)
{
    const struct
    {
        const char* name;
        QByteArray actual;
        QByteArray expected;
    } cases[] = {
        { "neither option", BuildCancelTransactionCommand(false, 5, false, "77", "", "", Mazovia), "0$e" },
        { "system number only", BuildCancelTransactionCommand(false, 0, true, "A-77", "", "", Mazovia),
            "0;0;1$eA-77\r" },
        { "end type and system number", BuildCancelTransactionCommand(true, 2, true, "77", "", "", Mazovia),
            "0;2;1$e77\r" },
        { "end type only", BuildCancelTransactionCommand(true, 1, false, "77", "", "", Mazovia), "0;1$e" },
        { "names before the system number",
            BuildCancelTransactionCommand(false, 0, true, QString::fromUtf8("ż"), "K", "C", Mazovia),
            "0;0;1$eK\rC\r\xA7\r" },
        { "names only", BuildCancelTransactionCommand(false, 0, false, "", "", "C", Mazovia), "0$e\rC\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}
