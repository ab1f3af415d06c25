/*
 * Checks how a receipt line is written in each protocol variant, and how a negative quantity is
 * recognised. Small helpers fill the field record, and the builder's result is compared with the
 * exact bytes for ordinary lines, tickets, discounts, negative quantities and deposits. The last
 * two tests confirm that the oil field doesn't reach the command and that the text fields follow
 * the chosen code page.
 */
#include "Protocol.Commands.ReceiptLine.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::ReceiptLine;
using namespace SalesTest;

namespace {

TReceiptLineFields Line(const char* name, const char* quantity, const char* ptu, const char* price, const char* amount,
    const char* discount = "")
{
    TReceiptLineFields fields;
    fields.Name = U(name);
    fields.Quantity = U(quantity);
    fields.PTU = U(ptu);
    fields.Price = U(price);
    fields.Amount = U(amount);
    fields.Discount = U(discount);
    return fields;
}

// Takes the record by value and returns the changed copy, so a shared base such as minusTenPercent
// can be extended for several cases without being altered.
TReceiptLineFields Described(
    TReceiptLineFields fields, const char* descId, const char* discountDesc, const char* description, const char* code)
{
    fields.DiscountDescId = U(descId);
    fields.DiscountDesc = U(discountDesc);
    fields.Description = U(description);
    fields.Code = U(code);
    return fields;
}

} // namespace

// The sign counts only when it starts a valid number below zero. Leading white space and a
// trailing unit are accepted, so " -1,5 kg" is negative, but "- 2", with a blank after the minus,
// and "-0" aren't.
TEST(ReceiptLine, NegativeQuantitiesAreToldByTheirNumberBeforeAnyUnit)
{
    const struct
    {
        const char* Quantity;
        bool Negative;
    } cases[] = {
        { "-2", true },
        { " -1,5 kg", true },
        { "\t-0.5szt\r", true },
        { "2 szt", false },
        { "-", false },
        { "", false },
        { "-0", false },
        { "-1.2.3", false }, // no number at all
        { "- 2", false },
        { "abc", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNegativeQuantity(U(c.Quantity)), c.Negative) << c.Quantity;
}

// A PTU starting with capital "P" makes the line a deposit: the number after it replaces the line
// number, 6 standing in when there is none, and the discount is dropped. This goes before the
// negative quantity rule, so "P10" with "-2" gives "10$l" and keeps "-2". Other negative
// quantities send 0 as the line number and lose their minus.
TEST(ReceiptLine, EveryVariantBuildsItsOwnText)
{
    const TReceiptLineFields plain = Line("Chleb", "1", "A", "2,50", "2,50");
    // The discount splits into a kind and a bare value: " -10% " gives kind 4 and "10". A plain
    // amount is kind 1, a percentage 2, a negative amount 3, and no discount 0.
    const TReceiptLineFields minusTenPercent = Line("Chleb", "2", "A", "1,5", "3,0", " -10% ");
    // The description number is left empty on purpose of the comparison: variant 2004 then sends
    // 16, while the macedonian one sends an empty field.
    const TReceiptLineFields discounted = Described(minusTenPercent, "", "Promocja", "", "590");
    const struct
    {
        const char* Name;
        int Protocol;
        int Number;
        bool Ticket;
        TReceiptLineFields Fields;
        QByteArray Expected;
    } cases[] = {
        { "1", Protocol1, 3, false, plain, "3$lChleb\r1\rA/2.50/2.50/" },
        { "1 ticket", Protocol1, 3, true, plain, "3@L1Chleb\r1\rA/2.50/2.50/" },
        { "2,3,4 without discount", Protocol::Commands::ReceiptLine::Protocol234, 3, false, plain,
            "3;0$lChleb\r1\rA/2.50/2.50//" },
        { "2,3,4 minus ten percent", Protocol::Commands::ReceiptLine::Protocol234, 3, false, minusTenPercent,
            "3;4$lChleb\r2\rA/1.5/3.0/10/" },
        { "2,3,4 amount", Protocol::Commands::ReceiptLine::Protocol234, 1, false, Line("C", "1", "A", "5", "5", "1,5"),
            "1;1$lC\r1\rA/5/5/1.5/" },
        { "2,3,4 percent", Protocol::Commands::ReceiptLine::Protocol234, 1, false, Line("C", "1", "A", "5", "5", "5%"),
            "1;2$lC\r1\rA/5/5/5/" },
        { "2,3,4 negative amount", Protocol::Commands::ReceiptLine::Protocol234, 1, false,
            Line("C", "1", "A", "5", "5", "-1"), "1;3$lC\r1\rA/5/5/1/" },
        { "2,3,4 ticket", Protocol::Commands::ReceiptLine::Protocol234, 1, true, plain,
            "1;0@L1Chleb\r1\rA/2.50/2.50//" },
        { "2004 without discount", Protocol2004, 4, false, plain, "4;0;0;0$lChleb\r1\rA/2.50/2.50/" },
        { "2004 discount, default description number", Protocol2004, 4, false, discounted,
            "4;4;16;0$lChleb\r2\rA/1.5/3.0/10/Promocja\r" },
        { "2004 discount with number and goods description", Protocol2004, 4, false,
            Described(minusTenPercent, "3", "Promocja", "Razowy", ""),
            "4;4;3;1$lChleb\r2\rA/1.5/3.0/10/Promocja\rRazowy\r" },
        { "2004 goods description alone", Protocol2004, 4, true, Described(plain, "9", "x", "Razowy", ""),
            "4;0;0;1@L1Chleb\r1\rA/2.50/2.50/Razowy\r" },
        { "2005", Protocol2005, 5, false, Described(minusTenPercent, "3", "Promocja", "Razowy", "590"),
            "5;4;3^lChleb\r590\r2\rA/1.5/3.0/10/Promocja\r" },
        { "2005 without discount", Protocol2005, 5, false, plain, "5;0;^lChleb\r\r1\rA/2.50/2.50//\r" },
        { "2005 ticket", Protocol2005, 5, true, plain, "5;0;@L2Chleb\r\r1\rA/2.50/2.50//\r" },
        { "macedonian ignores the ticket form", Protocol::Commands::ReceiptLine::ProtocolMacedonian, 6, true,
            discounted, "6;4;^lChleb\r590\r2\rA/1.5/3.0/10/Promocja\r" },
        { "negative quantity", Protocol1, 7, false, Line("Zwrot", " -1,5 kg", "A", "2", "3"),
            "0$lZwrot\r1.5 kg\rA/2/3/" },
        { "minus alone keeps the number", Protocol1, 7, false, Line("X", "-", "A", "2", "3"), "7$lX\r-\rA/2/3/" },
        { "quantity with a unit is sent as typed", Protocol1, 8, false, Line("X", " 2,5 kg", "A", "2", "5"),
            "8$lX\r 2.5 kg\rA/2/5/" },
        { "deposit taken", Protocol::Commands::ReceiptLine::Protocol234, 9, false,
            Line("Butelka", "2", "P6", "0,50", "1,00", "-10%"), "6$lButelka\r2\rP/0.50/1.00/" },
        { "deposit returned ignores the negative quantity", Protocol1, 9, false,
            Line("Butelka", "-2", "P10", "0,5", "1"), "10$lButelka\r-2\rP/0.5/1/" },
        { "P alone is deposit 6", Protocol1, 9, true, Line("B", "1", "P", "1", "1"), "6@L1B\r1\rP/1/1/" },
        { "P with no number is deposit 6", Protocol1, 9, false, Line("B", "1", "Px", "1", "1"), "6$lB\r1\rP/1/1/" },
        { "lower-case p is a rate", Protocol1, 9, false, Line("B", "1", "p10", "1", "1"), "9$lB\r1\rp10/1/1/" },
        { "deposit in 2005 carries the code", Protocol2005, 9, true,
            Described(Line("B", "1", "P7", "1", "1"), "", "", "", "590"), "7@L2B\r590\r1\rP/1/1/" },
        { "deposit in macedonian", Protocol::Commands::ReceiptLine::ProtocolMacedonian, 9, true,
            Line("B", "1", "P11", "1", "1"), "11^lB\r1\rP/1/1/" },
        { "no variant", -1, 1, false, plain, "" },
        { "variant past the list", 5, 1, false, plain, "" },
    };
    // A variant number outside the list, -1 or 5 here, gives an empty command rather than falling
    // back to another form.
    for (const auto& c : cases)
        EXPECT_EQ(BuildReceiptLineCommand(c.Protocol, c.Number, c.Ticket, c.Fields, Mazovia), c.Expected) << c.Name;
}

TEST(ReceiptLine, OilIsKeptButNeverSent)
{
    TReceiptLineFields fields = Described(Line("Olej", "1", "A", "9", "9", "1"), "3", "Opis", "", "590");
    // Built before Oil is set, as the reference for the comparison at the end.
    const QByteArray without
        = BuildReceiptLineCommand(Protocol::Commands::ReceiptLine::ProtocolMacedonian, 1, false, fields, Mazovia);
    fields.Oil = QStringLiteral("OIL-77");
    EXPECT_EQ(fields.Oil, QStringLiteral("OIL-77"));
    // Steps through the variants by number, so it relies on the macedonian one having the highest
    // value.
    for (int protocol = Protocol1; protocol <= Protocol::Commands::ReceiptLine::ProtocolMacedonian; ++protocol)
        EXPECT_FALSE(BuildReceiptLineCommand(protocol, 1, false, fields, Mazovia).contains("OIL-77")) << protocol;
    // Equality with the earlier command also rules out a stray separator or an empty field, which
    // the search for "OIL-77" can't notice.
    EXPECT_EQ(BuildReceiptLineCommand(Protocol::Commands::ReceiptLine::ProtocolMacedonian, 1, false, fields, Mazovia),
        without);
}

TEST(ReceiptLine, EveryTextGoesOutInTheCodePage)
{
    // "Łódź" stands in for the quantity and the rate too. It's neither a number nor a deposit, so
    // both go out as converted text.
    const TReceiptLineFields fields
        = Described(Line("Łódź", "Łódź", "Łódź", "1", "1", "1"), "Łódź", "Łódź", "Łódź", "Łódź");
    for (const int codePage : { Mazovia, Windows1250, CP852 }) {
        const QByteArray l = Lodz(codePage);
        // This variant carries the goods description but no code.
        EXPECT_EQ(BuildReceiptLineCommand(Protocol2004, 2, false, fields, codePage),
            "2;1;" + l + ";1$l" + l + '\r' + l + '\r' + l + "/1/1/1/" + l + '\r' + l + '\r')
            << codePage;
        // Here the code follows the name and the goods description is left out, so the two checks
        // together cover both fields.
        EXPECT_EQ(BuildReceiptLineCommand(Protocol2005, 2, false, fields, codePage),
            "2;1;" + l + "^l" + l + '\r' + l + '\r' + l + '\r' + l + "/1/1/1/" + l + '\r')
            << codePage;
    }
}
