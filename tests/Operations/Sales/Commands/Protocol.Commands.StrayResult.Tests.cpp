/*
 * Checks how a bare result frame is told apart from the answer that a caller awaits.
 */
#include "Protocol.Commands.StrayResult.h"

#include <gtest/gtest.h>

using Protocol::Commands::StrayResult::IsStrayResult;

TEST(StrayResult, TellsResultFramesFromAnswers)
{
    // A result frame needs a number before "#Z" and at most white space after it, so " -1#Z\r"
    // counts and "0#Zx" does not.
    const struct
    {
        const char* Payload;
        const char* Marker;
        bool Stray;
    } cases[] = {
        { "0#Z", ">F", true },
        { "17#Z", "$R", true },
        { " -1#Z\r", "?dg", true },
        { ">F12/", ">F", false },
        { "0#Z>F12/", ">F", false }, // the answer's marker wins
        { "#Z", ">F", false }, // no code: no result frame
        { "0#Zx", "?a", false },
        { "", "?a", false },
        { "$R1/", "$R", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStrayResult(c.Payload, c.Marker), c.Stray) << c.Payload;
}
