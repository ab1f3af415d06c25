/*
 * Checks how a list of goods becomes a series of commands: one that opens the check, one for each
 * named item, and "2#b" to close it.
 */
#include "Protocol.Commands.DatabaseCheck.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::DatabaseCheck;

// The mode affects just the opening command: "4#b" for BlockedGoodsOnly, otherwise "0#b", also for
// unknown mode 7. A name of blanks drops its item, while an empty letter does not: "Ser" still
// goes out as "1#bSer\r/".
TEST(DatabaseCheckCommands, ModesNamesAndLetters)
{
    const struct
    {
        const char* name;
        int mode;
        QList<TDatabaseCheckItem> items;
        int codePage;
        QList<QByteArray> expected;
    } cases[] = {
        { "an empty list", StandardCheck, {}, Mazovia, { "0#b", "2#b" } },
        { "blocked goods only with two goods", BlockedGoodsOnly, { { "Chleb", "A" }, { "Mleko", "B" } }, Mazovia,
            { "4#b", "1#bChleb\rA/", "1#bMleko\rB/", "2#b" } },
        { "a blank name is skipped, its letter too", StandardCheck, { { "   ", "A" }, { "Ser", "" } }, Mazovia,
            { "0#b", "1#bSer\r/", "2#b" } },
        { "the name untrimmed, the letter trimmed", StandardCheck, { { "  Woda ", " A " } }, Mazovia,
            { "0#b", "1#b  Woda \rA/", "2#b" } },
        { "Polish letters in the link's code page", StandardCheck, { { QString::fromUtf8("Żółw"), "G" } }, Windows1250,
            { "0#b", "1#b\xAF\xF3\xB3w\rG/", "2#b" } },
        { "an unknown mode is the standard check", 7, {}, Mazovia, { "0#b", "2#b" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildCommands(c.mode, c.items, c.codePage), c.expected) << c.name;
}
