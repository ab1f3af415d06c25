/*
 * Compares the command that sends invoice options: numbers and bit masks in the head, then text
 * lines. The masks are built from checked entries of an option table, in which each entry names
 * its mask and bit. The protocol choice decides whether one more head value and two more text
 * lines are sent. As with the opening command, each case changes a copy of common defaults.
 */
#include "Protocol.Commands.InvoiceOptions.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::InvoiceOptions;
using namespace SalesTest;

namespace {

// The view's defaults on 15 March 2025.
TInvoiceOptionsParams InvoiceOptionsDefaults()
{
    TInvoiceOptionsParams params;
    // Already holds its separators, so this one text fills three places of the head.
    params.SaleDate = "25;03;15";
    // Set by default, yet sent only when PaymentDateAndForm is true; otherwise its line is empty.
    params.PaymentDate = "2025-03-29";
    return params;
}

template <typename TChange> TInvoiceOptionsParams InvoiceOptionsWith(TChange change)
{
    TInvoiceOptionsParams params = InvoiceOptionsDefaults();
    change(params);
    return params;
}

// Builds the option flags from table positions. The indexes must be below PrintOptionCount, since
// the array access does not check them.
std::array<bool, PrintOptionCount> Checked(std::initializer_list<int> indexes)
{
    std::array<bool, PrintOptionCount> options {};
    for (const int i : indexes)
        options[i] = true;
    return options;
}

} // namespace

// Spot checks tie an option's position to its text, mask and bit. A moved entry would make a
// checked option set another bit in the command.
TEST(InvoiceOptions, TheOptionTable)
{
    ASSERT_EQ(PrintOptions.size(), 19u);
    EXPECT_EQ(U(PrintOptions[0].Text), U("Pomiń opis słowny kwoty do zapłaty"));
    EXPECT_EQ(U(PrintOptions[13].Text), U("Włączona obsługa płatności"));
    EXPECT_EQ(PrintOptions[13].Mask, 2);
    EXPECT_EQ(PrintOptions[13].Bit, 7);
    EXPECT_EQ(U(PrintOptions[18].Text), U("Etykieta FAKTURA VAT"));
    EXPECT_EQ(PrintOptions[18].Mask, 3);
    EXPECT_EQ(PrintOptions[18].Bit, 4);
}

TEST(InvoiceOptions, MasksHeadAndTail)
{
    // Options 0 and 5 give 1 + 32 = 33 in the first mask, option 13 gives bit 7 = 128 in the
    // second, and option 18 gives bit 4 = 16 in the third. With all 19 set, the masks hold 6, 8
    // and 5 bits: 63, 255 and 31. The identifier type stands between the second and third mask. A
    // Paid text of a single blank already sets the paid flag, as it is not trimmed.
    const struct
    {
        const char* Name;
        TInvoiceOptionsParams Params;
        QByteArray Expected;
    } cases[] = {
        { "defaults", InvoiceOptionsDefaults(), ";0;0;0;25;03;15;0;0;0;0@c\r\r\r\r\r\r" },
        { "masks 33, 128, 16", InvoiceOptionsWith([](auto& p) {
             p.PrintOptions = Checked({ 0, 5, 13, 18 });
         }),
            ";0;0;0;25;03;15;33;128;0;16@c\r\r\r\r\r\r" },
        { "every option", InvoiceOptionsWith([](auto& p) { p.PrintOptions.fill(true); }),
            ";0;0;0;25;03;15;63;255;0;31@c\r\r\r\r\r\r" },
        { "paid sets the flag", InvoiceOptionsWith([](auto& p) { p.Paid = " "; }),
            ";0;0;1;25;03;15;0;0;0;0@c\r\r\r\r \r\r" },
        { "head in order", InvoiceOptionsWith([](auto& p) {
             p.AdditionalCopyCount = "2x";
             p.BuyerOptions = 1;
             p.SellerOptions = 2;
             p.IdentifierType = 2;
         }),
            "2x;1;2;0;25;03;15;0;0;2;0@c\r\r\r\r\r\r" },
        { "payment date sent", InvoiceOptionsWith([](auto& p) { p.PaymentDateAndForm = true; }),
            ";0;0;0;25;03;15;0;0;0;0@c2025-03-29\r\r\r\r\r\r" },
        { "standard leaves 2017 fields out", InvoiceOptionsWith([](auto& p) {
             p.PurchaserLabelOptions = 1;
             p.AdditionalInfo = "I";
             p.Buyer = "B";
         }),
            ";0;0;0;25;03;15;0;0;0;0@c\r\r\r\r\r\r" },
        { "2017", InvoiceOptionsWith([](auto& p) {
             p.Protocol = Protocol2017;
             p.PurchaserLabelOptions = 1;
             p.AdditionalInfo = "I";
             p.Buyer = "B";
         }),
            ";0;0;0;25;03;15;0;0;0;0;1@c\r\r\r\r\r\rI\rB\r" },
        { "texts in order", InvoiceOptionsWith([](auto& p) {
             p.PaymentForm = "F";
             p.Customer = "C";
             p.Seller = "S";
             p.Paid = "P";
             p.SystemNumber = "N";
         }),
            ";0;0;1;25;03;15;0;0;0;0@c\rF\rC\rS\rP\rN\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildInvoiceOptionsCommand(c.Params, Mazovia), c.Expected) << c.Name;

    const QByteArray lodz = Lodz(Windows1250);
    // Three CRs come first, for the empty payment date, payment form and customer.
    EXPECT_EQ(BuildInvoiceOptionsCommand(InvoiceOptionsWith([](auto& p) { p.Seller = U("Łódź"); }), Windows1250),
        ";0;0;0;25;03;15;0;0;0;0@c\r\r\r" + lodz + "\r\r\r");
}
