/*
 * Checks how typed contrast values become a command and how a display index finds its row of
 * ranges.
 */
#include "Protocol.Commands.Display.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Display;

namespace {

TEST(DisplayCommands, ContrastCommandNormalisesEachNumber)
{
    const struct
    {
        const char* Name;
        QString Values[4];
        // Numbers are rewritten in plain form but not clamped, so "007" goes as 7 and "200" stays
        // 200; range checks belong to the caller.
        QByteArray Expected;
    } cases[] = {
        { "defaults of TOVRA", { "64", "80", "50", "0" }, "^z64/80/50/0/" },
        { "blanks trimmed", { " 42 ", "\t7", "1 ", "  0" }, "^z42/7/1/0/" },
        { "not numbers send 0", { "abc", "", "1,5", "12x" }, "^z0/0/0/0/" },
        { "out of range sent as typed", { "200", "-3", "+5", "007" }, "^z200/-3/5/7/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildContrastCommand(c.Values[0], c.Values[1], c.Values[2], c.Values[3]), c.Expected) << c.Name;
}

TEST(DisplayCommands, IndexesOutsideTheTableTakeTheLastRow)
{
    for (const int index : { -1, 13, 1000 })
        EXPECT_STREQ(RangesOf(index).Name, "SELKA") << index;
    // A valid index must not fall back.
    EXPECT_STREQ(RangesOf(6).Name, "TIRSA ONLINE");
}

} // namespace
