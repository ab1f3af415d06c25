/*
 * Compares whole commands from BuildTransactionEnd2Command with literal bytes for three protocol
 * variants. Defaults supplies a minimal set of parameters, With lets a lambda change it, and the
 * results fill a table of named cases. A command is eleven numbers split by semicolons, $x, texts
 * ended by \r and amounts ended by /. The cashier leads the texts, followed by the lines and the
 * card, cheque and voucher names. The Macedonian variant can add a tail after the seven payment
 * amounts.
 */
#include "Protocol.Commands.TransactionEnd2.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::TransactionEnd2;
using namespace SalesTest;

namespace {

// The view's defaults: total 1, discount "0", cashier 00A.
TTransactionEnd2Params Defaults(int protocol = ProtocolFiveLines)
{
    TTransactionEnd2Params params;
    params.ProtocolIdx = protocol;
    params.Total = QStringLiteral("1");
    params.Discount = QStringLiteral("0");
    params.Cashier = QStringLiteral("00A");
    return params;
}

// The change runs on a copy already filled with the defaults, so a case states only what differs
// from them.
template <typename TChange> TTransactionEnd2Params With(int protocol, TChange change)
{
    TTransactionEnd2Params params = Defaults(protocol);
    change(params);
    return params;
}

// Cash to change, all empty.
const QByteArray Empty7(7, '/');

// Two more than variant 0 sends, so the same list shows its cap of five and the missing cap in
// variant 1.
const QStringList Seven { "1", "2", "3", "4", "5", "6", "7" };

} // namespace

TEST(TransactionEnd2, EveryVariantAndItsTail)
{
    const struct
    {
        const char* Name;
        TTransactionEnd2Params Params;
        QByteArray Expected;
    } cases[] = {
        { "defaults", Defaults(), "5;0;0;0;0;0;0;0;0;0;0$x00A\r\r\r\r\r\r\r\r\r1/0/" + Empty7 },
        { "variant 0, seven lines send five",
            With(0,
                [](auto& p) {
                    p.UseLines = true;
                    p.Lines = Seven;
                }),
            "5;0;0;0;0;0;0;0;0;0;0$x00A\r1\r2\r3\r4\r5\r\r\r\r1/0/" + Empty7 },
        { "variant 0 lines unused pads", With(0, [](auto& p) { p.Lines = Seven; }),
            "5;0;0;0;0;0;0;0;0;0;0$x00A\r\r\r\r\r\r\r\r\r1/0/" + Empty7 },
        { "variant 1 without lines", Defaults(ProtocolThreeLines), "0;0;0;0;0;0;0;0;0;0;0$x00A\r\r\r\r1/0/" + Empty7 },
        { "variant 1 uncapped",
            With(1,
                [](auto& p) {
                    // Neither capped nor padded: the leading count is 7 here, while without lines
                    // it is 0 and just four \r remain, for the cashier and three names.
                    p.UseLines = true;
                    p.Lines = Seven;
                }),
            "7;0;0;0;0;0;0;0;0;0;0$x00A\r1\r2\r3\r4\r5\r6\r7\r\r\r\r1/0/" + Empty7 },
        { "flags in order",
            With(1,
                [](auto& p) {
                    // EndType goes second, after the line count. Most flags share the value 1
                    // here, so the Macedonian cases below pin card, cheque and voucher to the
                    // sixth, seventh and eighth places.
                    p.EndType = 2;
                    p.ShortEnd = true;
                    p.DiscountType = 1;
                    p.Discount = QStringLiteral("2,5");
                    p.UseCash = true;
                    p.UseCard = true;
                    p.UseCheque = true;
                    p.UseVoucher = true;
                    p.UseDepositsIn = true;
                    p.UseDepositsOut = true;
                    p.UseChange = true;
                }),
            "0;2;1;1;1;1;1;1;1;1;1$x00A\r\r\r\r1/2.5/" + Empty7 },
        { "names and amounts as they stand",
            With(1,
                [](auto& p) {
                    // No Use flag is set, yet the names and amounts still go out. Decimal commas
                    // become points: 7,5 is sent as 7.5.
                    p.Cash = "1,1";
                    p.Card = "2";
                    p.CardName = "K";
                    p.Cheque = "3";
                    p.ChequeName = "C";
                    p.Voucher = "4";
                    p.VoucherName = "V";
                    p.DepositsIn = "5";
                    p.DepositsOut = "6";
                    p.Change = "7,5";
                }),
            "0;0;0;0;0;0;0;0;0;0;0$x00A\rK\rC\rV\r1/0/1.1/2/3/4/5/6/7.5/" },
        { "macedonian, nothing used, no tail", Defaults(Protocol::Commands::TransactionEnd2::ProtocolMacedonian),
            "0;0;0;0;0;0;0;0;0;0;0$x00A\r\r\r\r1/0/" + Empty7 },
        { "macedonian, cash2 alone", With(2, [](auto& p) { p.Cash2 = "3,20"; }),
            "0;0;0;0;0;0;0;0;0;0;0$x00A\r\r\r\r1/0/" + Empty7 + "3.20/" },
        { "macedonian voucher keeps positions",
            With(2,
                [](auto& p) {
                    // The tail is positional: Cash2, then the card, cheque and voucher currencies.
                    // It ends at the last used form, so a voucher needs an empty Cash2 and two
                    // empty currencies before EUR.
                    p.UseVoucher = true;
                    p.VoucherCurrency = "EUR";
                }),
            "0;0;0;0;0;0;0;1;0;0;0$x00A\r\r\r\r1/0/" + Empty7 + "/\r\rEUR\r" },
        { "macedonian card only",
            With(2,
                [](auto& p) {
                    // UseCheque is off, so the currency X is dropped and the tail stops after USD.
                    p.UseCard = true;
                    p.CardCurrency = "USD";
                    p.ChequeCurrency = "X";
                }),
            "0;0;0;0;0;1;0;0;0;0;0$x00A\r\r\r\r1/0/" + Empty7 + "/USD\r" },
        { "macedonian cheque",
            With(2,
                [](auto& p) {
                    p.UseCheque = true;
                    p.Cash2 = "1";
                    p.ChequeCurrency = "CHF";
                }),
            "0;0;0;0;0;0;1;0;0;0;0$x00A\r\r\r\r1/0/" + Empty7 + "1/\rCHF\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTransactionEnd2Command(c.Params, Mazovia), c.Expected) << c.Name;
}

TEST(TransactionEnd2, TextsGoOutInTheCodePage)
{
    const TTransactionEnd2Params params = With(Protocol::Commands::TransactionEnd2::ProtocolMacedonian, [](auto& p) {
        p.Cashier = U("Łódź");
        p.UseLines = true;
        p.Lines = { U("Łódź") };
        p.CardName = U("Łódź");
        p.UseCard = true;
        p.CardCurrency = U("Łódź");
    });
    const QByteArray lodz = Lodz(Windows1250);
    EXPECT_EQ(BuildTransactionEnd2Command(params, Windows1250),
        "1;0;0;0;0;1;0;0;0;0;0$x" + lodz + '\r' + lodz + '\r' + lodz + "\r\r\r1/0/" + Empty7 + "/" + lodz + '\r');
}
