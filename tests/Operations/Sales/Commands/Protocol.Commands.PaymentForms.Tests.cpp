/*
 * Compares payment form commands, byte for byte, with the texts expected for a set of inputs. The
 * plain, authorisation and grid row builders each have a test, and the table-driven ones report a
 * failing case and go on to the next. Two further checks pin the numbering of the payment type
 * table and which types an accept code covers.
 */
#include "Protocol.Commands.PaymentForms.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::PaymentForms;
using namespace SalesTest;

TEST(PaymentForms, TheTypeTable)
{
    // ASSERT ends the test on a wrong size, so the indexing below, up to entry 10, isn't reached
    // with a shorter table.
    ASSERT_EQ(PaymentTypes.size(), 11u);
    for (int i = 0; i < PaymentTypeCount; ++i)
        EXPECT_EQ(PaymentTypes[i].Number, i);
    EXPECT_EQ(U(PaymentTypes[0].Text), U("Gotówka"));
    EXPECT_EQ(U(PaymentTypes[CurrencyType].Text), U("Waluta"));
    EXPECT_EQ(U(PaymentTypes[TransferType].Text), U("Przelew"));
    EXPECT_EQ(U(PaymentTypes[10].Text), U("Voucher"));
}

TEST(PaymentForms, ThePlainShapeAndWhatTheAcceptsCarry)
{
    EXPECT_EQ(BuildPaymentFormCommand(1, "12,50", "KARTA", Mazovia), "1;1$b12.50/KARTA\r");
    // An empty name still leaves its CR. In the next case the blanks of " 1 " go out untouched.
    EXPECT_EQ(BuildPaymentFormCommand(0, "12,50", "", Mazovia), "1;0$b12.50/\r");
    EXPECT_EQ(BuildPaymentFormCommand(9, " 1 ", U("Łódź"), CP852), "1;9$b 1 /" + Lodz(CP852) + '\r');

    // Accept 1 covers type 0 but not 1. Accept 2 has its upper edge between 3 and 4, and refuses
    // -1.
    const struct
    {
        int Accept;
        int Type;
        bool Covered;
    } cases[] = {
        { 1, 0, true },
        { 1, 1, false },
        { 2, 0, true },
        { 2, 3, true },
        { 2, 4, false },
        { 2, -1, false },
        { 3, 10, true },
        { 3, 0, true },
        { 0, 5, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCoveredByAccept(c.Accept, c.Type), c.Covered) << c.Accept << ", " << c.Type;
}

TEST(PaymentForms, TheAuthorisationShape)
{
    TPaymentFormAuthParams card;
    card.PaymentType = 1;
    card.EFT = 1;
    card.Amount = "57,23";
    card.CashbackAmount = "100,00";
    EXPECT_EQ(BuildPaymentFormAuthCommand(card, Mazovia), "0;1;0;0;;;1$b57.23/\r\r/100.00/");

    TPaymentFormAuthParams currency;
    // Cancelling turns the leading 0 into 2. ValueType and the precision fill fields that the card
    // case leaves empty rather than 0. The exchange rate keeps its comma, while the amounts get a
    // dot: "12,81" becomes "12.81".
    currency.Cancel = true;
    currency.PaymentType = 7;
    currency.ValueType = 1;
    currency.ExchangeRatePrecision = 4;
    currency.Amount = "57.23";
    currency.CurrencyName = U("Łódź");
    currency.ExchangeRate = "4,4671";
    currency.CurrencyAmount = "12,81";
    EXPECT_EQ(BuildPaymentFormAuthCommand(currency, Windows1250),
        "2;7;0;0;1;4;$b57.23/" + Lodz(Windows1250) + "\r4,4671\r12.81//");
}

TEST(PaymentForms, TheGridRowShapes)
{
    // The cases build on one row, which shows what each kind leaves out: cash drops the name "N",
    // and currency sends "EUR" in its place.
    TPaymentFormRow row;
    row.Amount = "10,5";
    row.Name = "N";
    row.Currency = "EUR";
    row.CurrencyAmount = "2,5";
    row.ExchangeRate = "44671";
    TPaymentFormRow change = row;
    change.IsChange = true;
    TPaymentFormRow precise = row;
    // Changes the last number before "$b" from 0 to 8 in a currency row.
    precise.IncreasedPrecision = true;
    TPaymentFormRow noCurrency = row;
    noCurrency.Currency.clear();
    const struct
    {
        const char* Name;
        bool Cancel;
        bool Macedonian;
        int Kind;
        int Type;
        TPaymentFormRow Row;
        QByteArray Expected;
    } cases[] = {
        { "cash", false, false, RowCash, 0, row, "1;0;0;0;0$b10.5/\r" },
        { "cash macedonian with currency", false, true, RowCash, 0, row, "1;0;0;0;0$b10.5/\rEUR\r" },
        { "cash macedonian without currency", false, true, RowCash, 0, noCurrency, "1;0;0;0;0$b10.5/\r" },
        { "cash change cancelled", true, false, RowCash, 0, change, "2;0;0;0;1$b10.5/\r" },
        { "currency", false, false, RowCurrency, 7, row, "1;7;0;0;0;0$b10.5/EUR\r44671\r2.5/" },
        { "currency precise", false, true, RowCurrency, 8, precise, "1;8;0;0;0;8$b10.5/EUR\r44671\r2.5/" },
        { "currency change", false, false, RowCurrency, 7, change, "1;7;0;0;1;0$b10.5/EUR\r44671\r2.5/" },
        { "other", false, false, RowOther, 1, row, "1;1;0;0;0$b10.5/N\r" },
        { "other macedonian", false, true, RowOther, 4, row, "1;4;0;0;0$b10.5/N\rEUR\r" },
        { "unknown kind like other", false, false, 9, 2, row, "1;2;0;0;0$b10.5/N\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildPaymentFormRowCommand(c.Cancel, c.Macedonian, c.Kind, c.Type, c.Row, Mazovia), c.Expected)
            << c.Name;
}
