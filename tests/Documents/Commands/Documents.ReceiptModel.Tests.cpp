/*
 * Checks the arithmetic behind a receipt: sale totals with and without the total discount,
 * deposits taken and returned, the displayed total and the change. Rows are built from the texts a
 * user would type, so number parsing, tax letters and the deposit notation in names are tested
 * along with the sums. Each row is first sorted into empty, sale or deposit, and that decides
 * which total it joins.
 */
#include "Documents.ReceiptModel.h"

#include "Documents.Amounts.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Documents::ReceiptModel;

namespace {

// The cells are text in the order name, quantity, PTU, price, discount; an omitted discount is an
// empty cell.
TDocumentItemRow Row(
    const char* name, const char* quantity, const char* ptu, const char* price, const char* discount = "")
{
    return { QString::fromUtf8(name), QString::fromUtf8(quantity), QString::fromUtf8(ptu), QString::fromUtf8(price),
        QString::fromUtf8(discount) };
}

TReceiptModel Receipt(QList<TDocumentItemRow> items, const char* totalDiscount = "0")
{
    TReceiptModel model;
    model.Items = std::move(items);
    model.TotalDiscount = QString::fromUtf8(totalDiscount);
    return model;
}

struct TTotalCase
{
    const char* What;
    QList<TDocumentItemRow> Items;
    const char* TotalDiscount;
    double Plain; // ItemsTotal(false)
    double Discounted; // ItemsTotal(true)
    double Taken;
    double Returned;
};

class ReceiptTotals : public ::testing::TestWithParam<TTotalCase>
{
};

// The comparison allows a few units in the last place, which sums such as 0.05 + 0.05 may need in
// binary floating point.
TEST_P(ReceiptTotals, CoverEveryNamedRow)
{
    const TTotalCase& c = GetParam();
    const TReceiptModel model = Receipt(c.Items, c.TotalDiscount);
    EXPECT_DOUBLE_EQ(ItemsTotal(model, false), c.Plain) << c.What;
    EXPECT_DOUBLE_EQ(ItemsTotal(model, true), c.Discounted) << c.What;
    EXPECT_DOUBLE_EQ(DepositsTaken(model), c.Taken) << c.What;
    EXPECT_DOUBLE_EQ(DepositsReturned(model), c.Returned) << c.What;
}

// Row discounts reduce both totals; the total discount, a percentage, only the second. It is
// rounded per lane: 50% of 0.05 leaves 0.02 in A and in B, so 0.04, where halving the sum would
// give 0.05. A row is rounded after multiplying: 2 × 1.005 is 2.01. The deposit rows give -0.50 +
// 2 + 1 = 2.5 taken and 3 returned; "#abc" joins neither, and none of them enters the sale totals.
INSTANTIATE_TEST_SUITE_P(Cases, ReceiptTotals,
    ::testing::Values(
        TTotalCase { "a gap does not end the totals",
            { Row("Chleb", "1", "A", "3,00"), Row("", "", "", ""), Row("Mleko", "2", "B", "2.50") }, "0", 8, 8, 0, 0 },
        TTotalCase { "percent discount", { Row("A", "1", "A", "10", "10%") }, "0", 9, 9, 0, 0 },
        TTotalCase { "amount discount", { Row("A", "1", "A", "10", "1") }, "0", 9, 9, 0, 0 },
        TTotalCase { "surcharge", { Row("A", "1", "A", "10", "-1") }, "0", 11, 11, 0, 0 },
        TTotalCase { "discount on a return", { Row("A", "-1", "A", "10", "1") }, "0", -9, -9, 0, 0 },
        TTotalCase { "lanes: z is G, others none",
            { Row("A", "1", "z", "1"), Row("B", "1", "", "5"), Row("C", "1", "H", "5"), Row("D", "1", "1", "5") }, "0",
            1, 1, 0, 0 },
        TTotalCase { "total discount per lane", { Row("A", "1", "A", "0,05"), Row("B", "1", "B", "0,05") }, "50", 0.1,
            0.04, 0, 0 },
        TTotalCase { "total surcharge", { Row("A", "1", "A", "10") }, "-10", 10, 11, 0, 0 },
        TTotalCase { "rounding of a row", { Row("A", "2 szt", "A", "1,005") }, "0", 2.01, 2.01, 0, 0 },
        TTotalCase { "deposit kinds",
            { Row("(kaucja)", "-1", "", "0,50"), Row("#+1", "2", "", "1"), Row("#-7 skrzynka", "1", "", "3"),
                Row("#abc", "1", "", "9"), Row("#", "1", "", "1") },
            "0", 0, 0, 2.5, 3 }));

TEST(ReceiptDeposits, KindNumberAndQuantity)
{
    // "#-" marks a returned deposit, "#+", a bare "#" and "(kaucja)" one taken. A negative
    // quantity turns either into its storno, and DepositQuantity then drops the sign but keeps a
    // unit such as "szt".
    struct
    {
        const char* Name;
        const char* Quantity;
        TDepositKind Kind;
        const char* Number;
        const char* DepositQuantity;
    } const cases[] = {
        { "(kaucja)", "-1", dkTakenStorno, "", "1" },
        { "#+12 butelka", "+2", dkTaken, "12", "2" },
        { "#-7 skrzynka", "1", dkReturned, "7", "1" },
        { "#-7", "-1 szt", dkReturnedStorno, "7", "1 szt" },
        { "#abc", "1", dkNone, "", "1" },
        { "#", "1", dkTaken, "", "1" },
    };
    for (const auto& c : cases) {
        const TDocumentItemRow row = Row(c.Name, c.Quantity, "", "1");
        // "#abc" is still a deposit row, so it is not sold as goods although its kind is dkNone.
        EXPECT_EQ(RowKind(row), rkDeposit) << c.Name;
        EXPECT_EQ(DepositKind(row), c.Kind) << c.Name;
        EXPECT_EQ(DepositNumber(row.Name), QString::fromUtf8(c.Number)) << c.Name;
        EXPECT_EQ(DepositQuantity(row.Quantity), QString::fromUtf8(c.DepositQuantity)) << c.Name;
    }
    // The name alone decides: blanks count as no name even when the other cells are filled, and
    // "Kaucja" without parentheses is ordinary goods.
    EXPECT_EQ(RowKind(Row("  ", "1", "A", "1")), rkEmpty);
    EXPECT_EQ(RowKind(Row("Kaucja", "1", "A", "1")), rkSale);
}

TEST(ReceiptTotalsDisplay, ChangeAndDisplayTotal)
{
    TReceiptModel model = Receipt({ Row("A", "1", "A", "10"), Row("(kaucja)", "1", "", "0,50") }, "10");
    model.Payments[0].Amount = QStringLiteral("20");
    model.Payments[1].Amount = QStringLiteral("1,5");
    // The sale of 10 less 10% is 9, and the deposit of 0.50 is added undiscounted, giving 9.5.
    // Payments of 20 + 1.5 then leave 12 as change.
    EXPECT_DOUBLE_EQ(DisplayTotal(model), 9.5);
    EXPECT_DOUBLE_EQ(ChangeAmount(model), 12);
    model.Items = { Row("Zwrot", "-1", "A", "10") };
    EXPECT_DOUBLE_EQ(DisplayTotal(model), 0) << "never below 0";
}

} // namespace
