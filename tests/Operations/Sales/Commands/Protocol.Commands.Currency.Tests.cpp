/*
 * Checks which exchange rate texts are accepted and how the two currency commands carry the time
 * stamp, currency and rate.
 */
#include "Protocol.Commands.Currency.h"

#include "Protocol.Commands.Fields.h"
#include "SalesTestSupport.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Currency;
using namespace SalesTest;

TEST(Currency, ExchangeRateCheck)
{
    // Comma and point both serve as the decimal sign, and the rate must be above zero. "inf" and
    // "nan" are listed because number parsers often accept them as values.
    const struct
    {
        const char* Text;
        bool Valid;
    } cases[] = {
        { "4,50", true },
        { "4.50", true },
        { "0,0001", true },
        { "0", false },
        { "-1", false },
        { "", false },
        { "abc", false },
        { "inf", false },
        { "nan", false },
        { "4,5,0", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidExchangeRate(U(c.Text)), c.Valid) << c.Text;
}

TEST(Currency, Commands)
{
    const TDateTime moment = Date(2025, 3, 15, 13, 45);
    // The stamp has a two-digit year, no seconds, and a slash after each part, the last one too.
    EXPECT_EQ(FormatCurrencyStamp(moment), U("25/03/15/13/45/"));
    EXPECT_EQ(BuildCurrencyChangeCommand(moment, U("EUR"), U("4,50"), Mazovia), "1^b25/03/15/13/45/EUR\r4.50/");
    EXPECT_EQ(BuildCurrencyPrintModeCommand(3, moment, U("EUR"), U("4,50"), Mazovia), "0;3^b25/03/15/13/45/EUR\r4.50/");
    // An empty rate still sends its slash, and one-digit date parts are padded with a zero.
    EXPECT_EQ(BuildCurrencyPrintModeCommand(0, Date(2001, 1, 2, 3, 4), U("Łódź"), QString(), Mazovia),
        "0;0^b01/01/02/03/04/" + Lodz(Mazovia) + "\r/");
}
