/*
 * Checks the time stamp parser, the discount and product check commands, and the parsers of their
 * answers. The rule answer carries two stamps of the same 14-digit form, so a malformed date there
 * leaves its validity flag false without failing the whole answer. The parsers overwrite their
 * outputs even when they refuse the text, which the tests show by filling them with old values
 * first.
 */
#include "Protocol.Commands.MOSK.h"

#include "Protocol.Commands.Fields.h"
#include "SalesTestSupport.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::MOSK;
using namespace SalesTest;

TEST(MOSK, Stamp)
{
    // A stamp needs exactly 14 digits that form a real date and time. Hour 24 and minute 60 are
    // refused, and so is a leading plus, although the text then has the right length.
    const struct
    {
        const char* Text;
        bool Valid;
    } cases[] = {
        { "20250315134507", true },
        { "2025031513450", false }, // 13 characters
        { "202503151345070", false },
        { "20250230120000", false }, // 30 February
        { "20250315240000", false },
        { "20250315126000", false },
        { "2025031512000x", false },
        { "+0250315120000", false },
        { "", false },
    };
    for (const auto& c : cases) {
        // A value other than 0, so that the check below proves a refused stamp sets it to 0 and
        // does not leave it alone.
        TDateTime value = 5;
        EXPECT_EQ(TryParseStamp(U(c.Text), value), c.Valid) << c.Text;
        EXPECT_EQ(value, c.Valid ? Date(2025, 3, 15, 13, 45, 7) : 0) << c.Text;
    }
}

TEST(MOSK, Commands)
{
    // In the rule command only the price changes its comma to a point: "9,99" becomes 9.99, while
    // "0,1" and "2,5" go out as typed. Start and stop are not compared with each other. Empty
    // fields keep their CR or slash.
    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "line discount", BuildDiscountFromTEVOCommand(U("1"), U("5,5"), U("Łódź"), Mazovia),
            "@sd1/5.5/" + Lodz(Mazovia) + "\r" },
        { "line discount index in the code page", BuildDiscountFromTEVOCommand(U("ł"), {}, {}, Mazovia),
            "@sd\x92//\r" },
        { "rule",
            BuildDiscountRuleCommand(Date(2025, 3, 15, 13, 45, 7), Date(2025, 4, 15, 13, 45, 7), U("590"), U("9,99"),
                U("0,1"), U("2,5"), Mazovia),
            "25;03;15;13;45;07;25;04;15;13;45;07?r590\r9.99/0,1/2,5/" },
        { "rule, stop before start sent as it is",
            BuildDiscountRuleCommand(Date(2025, 4, 1, 0, 0, 0), Date(2025, 3, 1, 0, 0, 0), {}, {}, {}, {}, Mazovia),
            "25;04;01;00;00;00;25;03;01;00;00;00?r\r///" },
        { "rule read", BuildDiscountRuleReadCommand(U("590"), Mazovia), "?dg590\r" },
        { "check", BuildCheckEANCommand(U(""), Mazovia), "?a\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}

TEST(MOSK, RuleAnswer)
{
    // Fields after "?dg" are split at slashes, and those not present come out empty: "?dg0/a/b/c"
    // has two bad dates and the price "c". An empty status counts as found, like 0. Text before
    // the marker is skipped, and only a missing marker makes the parse fail.
    const struct
    {
        const char* Answer;
        bool Parsed;
        const char* Status;
        bool StartValid;
        bool StopValid;
        const char* Price;
        const char* Identifier;
        const char* Limit;
    } cases[] = {
        { "?dg0/20250315134507/20250415134507/9.99/7/3/", true, "Promocja znaleziona", true, true, "9.99", "7", "3" },
        { "?dg1/2025031513450/20250230120000/1/2/3/", true, "Brak promocji", false, false, "1", "2", "3" },
        { "?dg/", true, "Promocja znaleziona", false, false, "", "", "" },
        { "x?dg1/20250315134507", true, "Brak promocji", true, false, "", "", "" },
        { "?dg0/a/b/c", true, "Promocja znaleziona", false, false, "c", "", "" },
        { "0#Z", false, "", false, false, "", "", "" },
        { "", false, "", false, false, "", "", "" },
    };
    for (const auto& c : cases) {
        TDiscountRuleState state;
        // Must be gone after each case, the refused answers included, where the expected price is
        // empty.
        state.Price = U("old");
        EXPECT_EQ(ParseDiscountRuleAnswer(U(c.Answer), state), c.Parsed) << c.Answer;
        EXPECT_EQ(state.StatusText, U(c.Status)) << c.Answer;
        EXPECT_EQ(state.StartValid, c.StartValid) << c.Answer;
        EXPECT_EQ(state.StopValid, c.StopValid) << c.Answer;
        // An invalid start date is stored as 0, so the date and its flag cannot disagree.
        EXPECT_EQ(state.StartDate != 0, c.StartValid) << c.Answer;
        EXPECT_EQ(state.Price, U(c.Price)) << c.Answer;
        EXPECT_EQ(state.Identifier, U(c.Identifier)) << c.Answer;
        EXPECT_EQ(state.Limit, U(c.Limit)) << c.Answer;
    }
}

TEST(MOSK, CheckAnswer)
{
    // The status follows the same rule as above: 1 means not found, while 0 or nothing means
    // found. A missing price gives an empty text, not a failure.
    const struct
    {
        const char* Answer;
        bool Parsed;
        const char* Status;
        const char* Price;
    } cases[] = {
        { "?a1/3.50/", true, "Brak towaru w bazie", "3.50" },
        { "?a0/3.50/", true, "Towar znaleziony", "3.50" },
        { "?a", true, "Towar znaleziony", "" },
        { "?a1", true, "Brak towaru w bazie", "" },
        { "0#Z", false, "", "" },
    };
    for (const auto& c : cases) {
        // Old texts in both outputs show that "0#Z" clears them as well as returning false.
        QString status = U("old");
        QString price = U("old");
        EXPECT_EQ(ParseCheckEANAnswer(U(c.Answer), status, price), c.Parsed) << c.Answer;
        EXPECT_EQ(status, U(c.Status)) << c.Answer;
        EXPECT_EQ(price, U(c.Price)) << c.Answer;
    }
}
