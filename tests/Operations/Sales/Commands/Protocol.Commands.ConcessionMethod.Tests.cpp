/*
 * Checks the commands that set and read the concession method, and the parser that takes the
 * method's number from the printer's answer.
 */
#include "Protocol.Commands.ConcessionMethod.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::ConcessionMethod;
using namespace SalesTest;

TEST(ConcessionMethod, Commands)
{
    EXPECT_EQ(BuildSetMethodCommand(0), "0$r");
    EXPECT_EQ(BuildSetMethodCommand(1), "1$r");
    EXPECT_EQ(BuildReadMethodRequest(), "2$r");
}

TEST(ConcessionMethod, Answer)
{
    // The number is looked for after "$R", wherever that stands, and the closing slash may be
    // missing. Its range is not checked, so 7 passes. An answer without the marker or the number
    // gives -1, and a small "r" is no marker.
    const struct
    {
        const char* Answer;
        int Expected;
    } cases[] = {
        { "$R1/", 1 },
        { "$R0", 0 },
        { "2$R7/", 7 },
        { "$R/", -1 },
        { "$Rx/", -1 },
        { "", -1 },
        { "0#Z", -1 },
        { "$r1/", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMethodAnswer(U(c.Answer)), c.Expected) << c.Answer;
}
