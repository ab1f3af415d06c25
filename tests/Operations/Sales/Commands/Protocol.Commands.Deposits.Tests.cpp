/*
 * Checks the texts of the deposit and the advance commands. The deposit builder leaves out
 * trailing lines that have no content, while the advance builder sends each field even when it is
 * empty.
 */
#include "Protocol.Commands.Advance.h"
#include "Protocol.Commands.Deposits.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace SalesTest;

TEST(Deposits, KindsCancellationsAndOptionalLines)
{
    // A negative amount selects the next kind, 6 to 7 or 10 to 11, and loses its minus: returned
    // with "-2,50" gives 11 and 2.50. "-0" is not below zero, so it keeps both kind 6 and its
    // sign. A quantity without a number sends an empty number line first, so that the quantity
    // stays in second place.
    const struct
    {
        bool Returned;
        const char* Amount;
        const char* Number;
        const char* Quantity;
        QByteArray Expected;
    } cases[] = {
        { false, "2,50", "", "", "6$d2.50/" },
        { true, "-2,50", "", "", "11$d2.50/" },
        { false, "-1", "", "", "7$d1/" },
        { true, "3", "", "", "10$d3/" },
        { false, "0", "", "", "6$d0/" },
        { true, "abc", "", "", "10$dabc/" },
        { false, "-0", "", "", "6$d-0/" },
        // The first "-" of the text as it stands goes, blanks stay.
        { false, " -2,5 zl", "", "", "7$d 2.5 zl/" },
        { false, "1", "12", "", "6$d1/12\r" },
        { false, "1", "", "3", "6$d1/\r3\r" },
        { true, "1", "12", "3", "10$d1/12\r3\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Protocol::Commands::Deposits::BuildDepositCommand(
                      c.Returned, U(c.Amount), U(c.Number), U(c.Quantity), Mazovia),
            c.Expected)
            << c.Amount;
    EXPECT_EQ(Protocol::Commands::Deposits::BuildDepositCommand(false, "1", U("Łódź"), U("Łódź"), CP852),
        "6$d1/" + Lodz(CP852) + '\r' + Lodz(CP852) + '\r');
}

TEST(Advance, EveryFieldAlwaysPresent)
{
    using Protocol::Commands::Advance::BuildAdvanceCommand;
    // An empty last field still leaves its slash, which is why the text ends with two.
    EXPECT_EQ(BuildAdvanceCommand(2, "Bon", "A", "10,00", "", Mazovia), "2@zBon\rA\r10.00//");
    EXPECT_EQ(BuildAdvanceCommand(0, "", "", "", "", Mazovia), "0@z\r\r//");
    EXPECT_EQ(
        BuildAdvanceCommand(3, U("Łódź"), "B", "1", "2,5", Windows1250), "3@z" + Lodz(Windows1250) + "\rB\r1/2.5/");
}
