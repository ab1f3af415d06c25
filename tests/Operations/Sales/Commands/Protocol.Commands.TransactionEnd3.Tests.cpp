/*
 * Checks how one parameter set becomes the closing command, a reduced closing command, or a list
 * of payment commands. End3With changes the defaults for each case, and the results are compared
 * byte by byte. ReduceToFiscalPartEnd works in place: it folds the payments into the cash sum and
 * empties the list. BuildPaymentFormCommands reads that same list, so a caller that needs both
 * must build the payment commands before reducing.
 */
#include "Protocol.Commands.TransactionEnd3.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>
#include <QLocale>

using namespace Protocol::Commands::TransactionEnd3;
using namespace SalesTest;

namespace {

// The view's defaults with empty grids.
TTransactionEnd3Params End3Defaults()
{
    TTransactionEnd3Params params;
    params.ShortEnd = true;
    params.CashDesk = "01";
    params.SystemNumber = "123456";
    params.Total = "1";
    params.Displayed = "1";
    params.Discount = "0";
    params.Change = "0";
    return params;
}

template <typename TChange> TTransactionEnd3Params End3With(TChange change)
{
    TTransactionEnd3Params params = End3Defaults();
    change(params);
    return params;
}

} // namespace

TEST(TransactionEnd3, TheAccept)
{
    QList<TTransactionEnd3Payment> many;
    QByteArray manyTypes, manyNames, manyAmounts;
    for (int i = 0; i < 35; ++i) {
        // Types run from 0 to 10 and repeat, so payment 31 has type 9, name n31 and amount 31, and
        // a swapped entry would show. The expected strings stop after 32 payments, as the command
        // does.
        many << TTransactionEnd3Payment { i % 11, QString::number(i), QStringLiteral("n%1").arg(i) };
        if (i < 32) {
            manyTypes += ';' + QByteArray::number(i % 11);
            manyNames += "n" + QByteArray::number(i) + '\r';
            manyAmounts += QByteArray::number(i) + '/';
        }
    }
    const struct
    {
        const char* Name;
        TTransactionEnd3Params Params;
        QByteArray Expected;
    } cases[] = {
        { "defaults", End3Defaults(), "0;0;1;0;0;0;0;1;0;0;0;0$y01\r\r123456\r1/1/0//0/" },
        { "displayed negative", End3With([](auto& p) { p.Displayed = "-5"; }),
            "0;0;1;1;0;0;0;1;0;0;0;0$y01\r\r123456\r1/-5/0//0/" },
        { "twelve footer lines send ten", End3With([](auto& p) {
             // Two lines over the limit of ten. The leading count says 10, not 12, so it agrees
             // with the lines that follow.
             p.UseFooterLines = true;
             p.FooterLines = Numbered(12, "");
         }),
            "10;0;1;0;0;0;0;1;0;0;0;0$y01\r\r123456\r1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r1/1/0//0/" },
        { "footer lines unused", End3With([](auto& p) { p.FooterLines = Numbered(2, ""); }),
            "0;0;1;0;0;0;0;1;0;0;0;0$y01\r\r123456\r1/1/0//0/" },
        { "thirty-five payments send 32", End3With([&](auto& p) { p.Payments = many; }),
            "0;0;1;0;0;0;0;1;32;0;0" + manyTypes + ";0$y01\r\r123456\r" + manyNames + "1/1/0//" + manyAmounts + "0/" },
        { "two payments", End3With([](auto& p) {
             // A payment is split over three places: its type before the last flag of the number
             // list, its name after the system number, and its amount after the cash field, which
             // is empty here.
             p.Payments = { { 1, "5,5", "K" }, { 8, "4,50", "P" } };
         }),
            "0;0;1;0;0;0;0;1;2;0;0;1;8;0$y01\r\r123456\rK\rP\r1/1/0//5.5/4.50/0/" },
        { "deposits in sections", End3With([](auto& p) {
             // The members stand as amount, number, quantity. Within a section all numbers precede
             // all quantities, so the two outgoing deposits give 8, 9, 3, 4. The amounts close the
             // command, incoming first: 0.50, 1, 2.
             p.DepositsIn = { { "0,50", "7", "2" } };
             p.DepositsOut = { { "1", "8", "3" }, { "2", "9", "4" } };
         }),
            "0;0;1;0;0;1;2;1;0;0;0;0$y01\r\r123456\r7\r2\r8\r9\r3\r4\r1/1/0//0/0.50/1/2/" },
        { "flags, cash and description", End3With([](auto& p) {
             p.EndType = 2;
             p.ShortEnd = false;
             p.DiscountType = 3;
             // An empty system number turns the eighth number to 0, but its text field stays: the
             // three \r after 01 end the cash desk, the cashier and the system number.
             p.SystemNumber.clear();
             p.UseChange = true;
             p.UseCash = true;
             p.Cash = "10,00";
             p.UseDiscountDescription = true;
             p.DiscountDescription = "D";
         }),
            "0;2;0;0;3;0;0;0;0;1;1;1$y01\r\r\rD\r1/1/0/10.00/0/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTransactionEnd3Command(c.Params, Mazovia), c.Expected) << c.Name;

    QList<TTransactionEnd3Deposit> deposits;
    // One deposit over the limit of 30; both the count in front and the amounts sent must stop
    // there.
    for (int i = 0; i < 31; ++i)
        deposits << TTransactionEnd3Deposit { "1", "", "" };
    const QByteArray capped = BuildTransactionEnd3Command(End3With([&](auto& p) { p.DepositsIn = deposits; }), Mazovia);
    EXPECT_TRUE(capped.startsWith("0;0;1;0;0;30;0;1;")) << capped.constData();
    EXPECT_EQ(capped.count("1/"), 32); // the total, the displayed amount and thirty deposits
}

TEST(TransactionEnd3, TextsGoOutInTheCodePage)
{
    const TTransactionEnd3Params params = End3With([](auto& p) {
        p.Cashier = U("Łódź");
        p.Payments = { { 2, "1", U("Łódź") } };
        p.DepositsIn = { { "1", U("Łódź"), "" } };
    });
    const QByteArray lodz = Lodz(CP852);
    EXPECT_EQ(BuildTransactionEnd3Command(params, CP852),
        "0;0;1;0;0;1;0;1;1;0;0;2;0$y01\r" + lodz + "\r123456\r" + lodz + '\r' + lodz + "\r\r1/1/0//1/0/1/");
}

TEST(TransactionEnd3, ReduceToFiscalPartEnd)
{
    // A decimal comma in the user's locale must not reach the sum.
    const QLocale previous;
    // The default locale is process-wide, so the previous one is kept and set back once the checks
    // that depend on it are done.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TTransactionEnd3Params params = End3With([](auto& p) {
        p.UseCash = true;
        p.Cash = "10,00";
        p.Payments = { { 1, "5,5", "K" }, { 3, " 4,50 ", "B" } };
        p.DepositsIn = { { "0,50", "1", "2" }, { "0,50", "3", "4" } };
        p.UseFooterLines = true;
        p.FooterLines = { "x" };
    });
    ReduceToFiscalPartEnd(params);
    EXPECT_EQ(params.EndType, EndOfFiscalPart);
    EXPECT_TRUE(params.UseCash);
    // Cash 10,00 plus payments 5,5 and 4,50 gives 20.00, with commas read as decimal points and
    // the blanks around 4,50 ignored.
    EXPECT_EQ(params.Cash, "20.00");
    EXPECT_TRUE(params.Payments.isEmpty());
    EXPECT_FALSE(params.UseFooterLines);
    EXPECT_TRUE(params.FooterLines.isEmpty());
    // Two deposits of 0,50 become one of 1.00. Its number and quantity are emptied, yet each still
    // takes a \r in the command below.
    ASSERT_EQ(params.DepositsIn.size(), 1);
    EXPECT_EQ(params.DepositsIn[0].Amount, "1.00");
    EXPECT_TRUE(params.DepositsIn[0].Number.isEmpty());
    EXPECT_TRUE(params.DepositsIn[0].Quantity.isEmpty());
    EXPECT_TRUE(params.DepositsOut.isEmpty());
    EXPECT_EQ(
        BuildTransactionEnd3Command(params, Mazovia), "0;3;1;0;0;1;0;1;0;0;1;0$y01\r\r123456\r\r\r1/1/0/20.00/0/1.00/");
    QLocale::setDefault(previous);

    // Cash unused and no payments: nothing to sum; unreadable amounts count 0.
    TTransactionEnd3Params plain = End3With([](auto& p) { p.Cash = "abc"; });
    ReduceToFiscalPartEnd(plain);
    EXPECT_FALSE(plain.UseCash);
    EXPECT_EQ(plain.Cash, "abc");
    // UseCash is off at first; having payments is enough to switch it on, even if none adds to the
    // sum. The -0 must not leave a minus sign in the result.
    TTransactionEnd3Params unreadable = End3With([](auto& p) { p.Payments = { { 1, "x", "" }, { 1, "-0", "" } }; });
    ReduceToFiscalPartEnd(unreadable);
    EXPECT_TRUE(unreadable.UseCash);
    EXPECT_EQ(unreadable.Cash, "0.00");
}

TEST(TransactionEnd3, PaymentFormCommandsReportEveryPayment)
{
    QList<TTransactionEnd3Payment> many;
    for (int i = 0; i < 35; ++i)
        many << TTransactionEnd3Payment { 1, "1", "" };
    // The limit of 32 does not apply here: cash and 35 payments give 36 commands. Cash comes
    // first, as type 0, and keeps its leading blank while the comma becomes a point.
    const QList<QByteArray> all = BuildPaymentFormCommands(End3With([&](auto& p) {
        p.UseCash = true;
        p.Cash = " 2,5";
        p.Payments = many;
    }),
        Mazovia);
    ASSERT_EQ(all.size(), 36);
    EXPECT_EQ(all.first(), "1;0$b 2.5/\r");
    EXPECT_EQ(all.last(), "1;1$b1/\r");

    const QList<QByteArray> blankCash = BuildPaymentFormCommands(End3With([](auto& p) {
        p.UseCash = true;
        // Cash made up of blanks gives no command even with UseCash on. The last check covers the
        // reverse: an amount with UseCash off is skipped too.
        p.Cash = "   ";
        p.Payments = { { 4, "3", "I" } };
    }),
        Mazovia);
    EXPECT_EQ(blankCash, QList<QByteArray>({ "1;4$b3/I\r" }));
    EXPECT_TRUE(BuildPaymentFormCommands(End3With([](auto& p) { p.Cash = "5"; }), Mazovia).isEmpty());
}
