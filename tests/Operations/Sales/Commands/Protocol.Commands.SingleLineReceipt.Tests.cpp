/*
 * Checks the text of the one-command receipt and the reading of the receipt number from its
 * answer.
 */
#include "Protocol.Commands.SingleLineReceipt.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::SingleLineReceipt;
using namespace SalesTest;

TEST(SingleLineReceipt, Command)
{
    EXPECT_EQ(BuildSingleLineReceiptCommand(
                  1, U("Łódź"), U("1,5"), U("A"), U("2,00"), U("3,00"), U("3,00"), U("Łódź"), Mazovia),
        "1>f" + Lodz(Mazovia) + "\r1.5\rA/2.00/3.00/3.00/" + Lodz(Mazovia) + "\r");
    // Empty fields keep their separators, so later fields hold their positions.
    EXPECT_EQ(BuildSingleLineReceiptCommand(10, {}, {}, {}, {}, {}, {}, {}, Mazovia), "10>f\r\r////\r");
}

TEST(SingleLineReceipt, ReceiptNumber)
{
    // The number runs from ">F" to the next slash, or to the end without one. The marker is
    // case-sensitive, and text before it is skipped.
    const struct
    {
        const char* Answer;
        const char* Expected;
    } cases[] = {
        { ">F123/", "123" },
        { "x>F123/45/", "123" },
        { ">F123 rest", "123 rest" },
        { ">F", "" },
        { "0#Z", "" },
        { "", "" },
        { ">f123/", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseReceiptNumber(U(c.Answer)), U(c.Expected)) << c.Answer;
}
