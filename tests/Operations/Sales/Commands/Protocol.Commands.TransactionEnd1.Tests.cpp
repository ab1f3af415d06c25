/*
 * Checks the command that ends a transaction, in each protocol variant, and the splitting of a
 * typed total discount into kind and value. Params gives a plain cash ending, End1With applies
 * changes to a copy, and the footer helper supplies numbered footer lines. The expected literals
 * show that most variants begin with a short form and lengthen the header only when an option
 * needs it, while the invoice variant has a header of fixed length. All but one of the command
 * cases use Mazovia; the code page test covers the other encodings.
 */
#include "Protocol.Commands.TransactionEnd1.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::TransactionEnd1;
using namespace SalesTest;

namespace {

// The comma in the total lets each case confirm the change to "1.50". Cash precedes the total in
// the output: "2/1.50/".
TTransactionEnd1Params Params(int protocol)
{
    TTransactionEnd1Params params;
    params.ProtocolIdx = protocol;
    params.CashierCode = QStringLiteral("00A");
    params.Discount = QStringLiteral("0");
    params.Total = QStringLiteral("1,50");
    params.Cash = QStringLiteral("2");
    return params;
}

// Works on a copy and returns it, so calls can be nested to stack changes, with the inner change
// applied first.
template <typename TChange> TTransactionEnd1Params End1With(TTransactionEnd1Params params, TChange change)
{
    change(params);
    return params;
}

} // namespace

TEST(TransactionEnd1, EveryVariantBuildsItsOwnText)
{
    const auto footer = [](int count) {
        // The count is captured by value because the returned lambda outlives the call that
        // received it.
        return [count](TTransactionEnd1Params& p) {
            // The flag is what enables the footer; lines without it are not sent.
            p.SendFooterLines = true;
            p.FooterLines = Numbered(count, "S");
        };
    };
    const struct
    {
        const char* Name;
        TTransactionEnd1Params Params;
        // Footer limits differ by variant: Protocol1234 sends ten lines, the pharmacy and invoice
        // variants three. The pharmacy footer header ends in a semicolon, "1;0;3;$e", but the
        // pharmacy document form does not, "1;0;2$e".
        QByteArray Expected;
    } cases[] = {
        { "1,2,3,4 short form", Params(Protocol1234), "1;0$e00A\r2/1.50/" },
        { "1,2,3,4 keeps the comma of the discount",
            End1With(Params(Protocol1234), [](auto& p) { p.Discount = QStringLiteral("2,5"); }),
            "1;2,5$e00A\r2/1.50/" },
        { "1,2,3,4 without cut", End1With(Params(Protocol1234), [](auto& p) { p.EndType = 1; }),
            "1;0;0;1$e00A\r2/1.50/" },
        { "1,2,3,4 twelve footer lines send ten", End1With(Params(Protocol1234), footer(12)),
            "1;0;10;0$e00A\rS1\rS2\rS3\rS4\rS5\rS6\rS7\rS8\rS9\rS10\r2/1.50/" },
        { "footer lines off send none",
            End1With(Params(Protocol1234),
                [](auto& p) {
                    // The lines are present but the flag is off, so the header announces 0. The
                    // non-zero end type alone is enough to bring in the four-parameter form.
                    p.FooterLines = Numbered(2, "S");
                    p.EndType = 2;
                }),
            "1;0;0;2$e00A\r2/1.50/" },
        { "2,3,4 plain is the basic text", Params(Protocol::Commands::TransactionEnd1::Protocol234),
            "1;0$e00A\r2/1.50/" },
        { "2,3,4 discount",
            End1With(Params(Protocol::Commands::TransactionEnd1::Protocol234),
                [](auto& p) {
                    // In this variant the discount moves behind the amounts as "0.5/", with a
                    // point, and the second header parameter stays 0. Protocol1234 instead puts it
                    // in the header with its comma, "1;2,5$e".
                    p.DiscountType = 3;
                    p.Discount = QStringLiteral("0,5");
                }),
            "1;0;0;0;3;0$e00A\r2/1.50/0.5/" },
        { "2,3,4 short summary",
            End1With(Params(Protocol::Commands::TransactionEnd1::Protocol234), [](auto& p) { p.ShortSummary = true; }),
            "1;0;0;0;0;1$e00A\r2/1.50/0/" },
        { "pharmacy plain", Params(Protocol::Commands::TransactionEnd1::ProtocolPharmacy), "1$e00A\r2/1.50/" },
        { "pharmacy with charge",
            End1With(Params(Protocol::Commands::TransactionEnd1::ProtocolPharmacy),
                [](auto& p) { p.Charge = QStringLiteral("0,20"); }),
            "1$e00A\r2/1.50/0.20/" },
        { "pharmacy footer from the view",
            End1With(Params(Protocol::Commands::TransactionEnd1::ProtocolPharmacy), footer(5)),
            "1;0;3;$e00A\rS1\rS2\rS3\r2/1.50/" },
        { "pharmacy document",
            End1With(End1With(Params(Protocol::Commands::TransactionEnd1::ProtocolPharmacy), footer(2)),
                [](auto& p) { p.PharmacyDocument = true; }),
            "1;0;2$e00A\rS1\rS2\r2/1.50/" },
        { "pharmacy document without footer",
            End1With(Params(Protocol::Commands::TransactionEnd1::ProtocolPharmacy),
                [](auto& p) { p.PharmacyDocument = true; }),
            "1;0;0$e00A\r2/1.50/" },
        { "macedonian plain is the basic text", Params(Protocol::Commands::TransactionEnd1::ProtocolMacedonian),
            "1;0$e00A\r2/1.50/" },
        { "macedonian second payment",
            End1With(Params(Protocol::Commands::TransactionEnd1::ProtocolMacedonian),
                [](auto& p) { p.Cash2 = QStringLiteral("1,5"); }),
            "1;0;0;0;0$e00A\r2/1.50/0/1.5/" },
        { "macedonian discount and short summary",
            End1With(Params(Protocol::Commands::TransactionEnd1::ProtocolMacedonian),
                [](auto& p) {
                    // The longer Macedonian form has five header parameters and a third amount. A
                    // fourth amount appears only when Cash2 is filled, as in the case before this
                    // one.
                    p.DiscountType = 1;
                    p.ShortSummary = true;
                }),
            "1;0;0;0;1$e00A\r2/1.50/0/" },
        { "invoice defaults", Params(ProtocolInvoice), "1;0;0;0;0;0;0;2;2;0;0;0;0;0;0$e00A\r\r\r\r2/1.50/" },
        { "invoice with everything",
            End1With(End1With(Params(ProtocolInvoice), footer(4)),
                [](auto& p) {
                    // The eighth and ninth parameters describe buyer and seller: 0 for the full
                    // block, 1 for the name block, 2 for neither. The last parameter adds 1 for a
                    // skipped description and 2 for a skipped currency, giving 3 here. Footer
                    // lines come before the pay-in, buyer and seller texts.
                    p.Discount = QStringLiteral("1,5");
                    p.PayIn = QStringLiteral("Przelew");
                    p.Buyer = QStringLiteral("Kupiec");
                    p.Seller = QStringLiteral("Sklep");
                    p.BuyerNameBlock = true;
                    p.SellerBlock = true;
                    p.SkipDescription = true;
                    p.SkipCurrency = true;
                }),
            "1;1,5;3;0;0;0;1;1;0;0;0;0;0;0;3$e00A\rS1\rS2\rS3\rPrzelew\rKupiec\rSklep\r2/1.50/" },
        { "invoice with both buyer blocks takes the first",
            End1With(Params(ProtocolInvoice),
                [](auto& p) {
                    // The full block wins over the name block, so the eighth parameter is 0 and
                    // not 1.
                    p.BuyerBlock = true;
                    p.BuyerNameBlock = true;
                    p.SellerNameBlock = true;
                    p.SkipCurrency = true;
                }),
            "1;0;0;0;0;0;0;0;1;0;0;0;0;0;2$e00A\r\r\r\r2/1.50/" },
        { "no variant", Params(-1), "" },
        { "variant past the list", Params(5), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTransactionEnd1Command(c.Params, Mazovia), c.Expected) << c.Name;
}

TEST(TransactionEnd1, TextsGoOutInTheCodePage)
{
    // The invoice variant is used because it carries the cashier, footer and pay-in texts at once.
    // Buyer and seller stay empty and leave two bare CRs before the amounts.
    TTransactionEnd1Params params = Params(ProtocolInvoice);
    params.CashierCode = U("Łódź");
    params.PayIn = U("Łódź");
    params.SendFooterLines = true;
    params.FooterLines = { U("Łódź") };
    for (const int codePage : { Mazovia, Windows1250, CP852 }) {
        const QByteArray l = Lodz(codePage);
        EXPECT_EQ(BuildTransactionEnd1Command(params, codePage),
            "1;0;1;0;0;0;1;2;2;0;0;0;0;0;0$e" + l + '\r' + l + '\r' + l + "\r\r\r2/1.50/")
            << codePage;
    }
}

// A positive number gives kind 1 and a negative one kind 2 with the minus removed, so "-3,25 "
// becomes 2 and "3,25". Outer blanks go, while the comma and a leading plus stay. Empty text, zero
// and text that is no number give kind 0 and an empty value.
TEST(TransactionEnd1, TotalDiscountSplitsIntoKindAndValue)
{
    const struct
    {
        const char* Text;
        int Kind;
        const char* Value;
    } cases[] = {
        { "", 0, "" },
        { "   ", 0, "" },
        { "0", 0, "" },
        { "0,00", 0, "" },
        { "abc", 0, "" },
        { " 5,5 ", 1, "5,5" },
        { "+2", 1, "+2" },
        { "-10", 2, "10" },
        { " - 3,25", 0, "" }, // a blank after the sign makes no number
        { "-3,25 ", 2, "3,25" },
    };
    for (const auto& c : cases) {
        // Both outputs start with values that no case expects, so a path that left either one
        // unwritten would fail.
        int kind = -1;
        QString value = QStringLiteral("stale");
        SplitTotalDiscount(U(c.Text), kind, value);
        EXPECT_EQ(kind, c.Kind) << c.Text;
        EXPECT_EQ(value, U(c.Value)) << c.Text;
    }
}
