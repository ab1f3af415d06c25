/*
 * Checks the exact bytes of the cash commands and the reading of the cash level answer. A
 * TCashOperation is filled, passed to a builder with the Mazovia code page, and compared with a
 * literal in which every text line ends in a carriage return. The other tests cover the level
 * request, the cash-out-all and status commands, and the list of payment form texts.
 */
#include "Protocol.Commands.Cash.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Cash;

namespace {

// Takes the amount as typed; trimming and the change of comma to point are left to the builder, so
// " 12,50 " ends up as 12.50.
TCashOperation Operation(int form, const char* amount)
{
    TCashOperation op;
    op.PaymentForm = form;
    op.Amount = QString::fromUtf8(amount);
    return op;
}

} // namespace

TEST(CashCommands, CashInAndOut)
{
    // Form 11 goes out as 99, and the signature place adds ";1" after it.
    TCashOperation signedEuro = Operation(11, "10");
    signedEuro.SignaturePlace = true;
    signedEuro.CashName = QString::fromUtf8("Kasa ł");

    TCashOperation currency = Operation(7, "5");
    currency.Currency = "EUR";

    // The currency is sent with form 7 and left out with form 6, even though it is set.
    TCashOperation currencyUnused = Operation(6, "5");
    currencyUnused.Currency = "EUR";

    TCashOperation all = Operation(3, "1,5");
    all.CashName = "K";
    all.CashierName = "C";
    all.ConfirmationNumber = "N";
    all.PayerName = QString::fromUtf8("Ś");
    all.Currency = "USD";

    // Empty lines before a set one are kept, since a line is known by its position; empty ones
    // after the last are cut.
    TCashOperation gap = Operation(1, "2");
    gap.CashierName = "C";
    gap.PayerName = "P";

    const struct
    {
        const char* name;
        QByteArray actual;
        QByteArray expected;
    } cases[] = {
        { "plain cash in", BuildCashInCommand(Operation(0, " 12,50 "), Mazovia), "0#i12.50/" },
        { "euro with signature, cash desk only", BuildCashOutCommand(signedEuro, Mazovia), "99;1#d10/Kasa \x92\r" },
        { "currency keeps the empty lines before it", BuildCashInCommand(currency, Mazovia), "7#i5/\r\r\r\rEUR\r" },
        { "currency only with form 7", BuildCashInCommand(currencyUnused, Mazovia), "6#i5/" },
        { "every line", BuildCashOutCommand(all, Mazovia), "3#d1.5/K\rC\rN\r\x98\r" },
        { "empty lines between set ones", BuildCashInCommand(gap, Mazovia), "1#i2/\rC\r\rP\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(CashCommands, LevelOutAllAndStatusReport)
{
    EXPECT_EQ(BuildCashLevelRequest(), "#s");
    // Unlike the cash-in amount, this one keeps its leading blank; only the comma changes.
    EXPECT_EQ(BuildCashOutAllCommand(" 1,50", "9", "", "", Mazovia), "9#d 1.50/");
    // An empty form leaves no prefix. One set name makes both name lines go out, so the empty
    // second one is still sent.
    EXPECT_EQ(BuildCashOutAllCommand("123.45", "", "K", "", Mazovia), "#d123.45/K\r\r");
    EXPECT_EQ(BuildCashStatusReportCommand(0, "", "", Mazovia), "0#t");
    EXPECT_EQ(BuildCashStatusReportCommand(1, "", QString::fromUtf8("Łukasz"), Mazovia), "1#t\r\x9Cukasz\r");

    // The level is the trimmed text before the last slash, back to the previous slash or the
    // start: "a/b/c" gives "b". Without a slash it is empty.
    const struct
    {
        const char* answer;
        const char* level;
    } answers[] = {
        { "1#S0/5/123.45/", "123.45" },
        { "#S/ 99.00 /", "99.00" },
        { " 12.00 /", "12.00" },
        { "a/b/c", "b" },
        { "no separator", "" },
        { "", "" },
        { "/", "" },
    };
    for (const auto& a : answers)
        EXPECT_EQ(ParseCashLevel(a.answer), a.level) << a.answer;
}

TEST(CashCommands, PaymentFormsAsTheViewsOfferThem)
{
    // The position in the list is the payment form number, so entries cannot be reordered.
    ASSERT_EQ(PaymentFormTexts.size(), 12u);
    EXPECT_STREQ(PaymentFormTexts[0], "Gotówka");
    EXPECT_STREQ(PaymentFormTexts[7], "Waluta (protokół ORVANTA), Voucher (protokół \"ORVANTA zgodny\")");
    EXPECT_STREQ(PaymentFormTexts[11], "Wpłata w walucie € (EUR)");
}
