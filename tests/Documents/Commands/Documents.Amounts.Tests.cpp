/*
 * Pins how amounts and quantities are read from text and how amounts are rounded and written,
 * mostly with tables fed to parameterized tests. Text that cannot be read gives 0 and no error,
 * and amounts are written with a point and two decimals.
 */
#include "Documents.Amounts.h"

#include <gtest/gtest.h>

using namespace Documents::Amounts;

namespace {

// One text and what the two readers make of it. They part where a unit follows the number: "2 szt"
// is 0 as an amount but 2 as a quantity.
struct TParseCase
{
    const char* Text;
    double Amount;
    double Quantity;
};

class AmountParsing : public ::testing::TestWithParam<TParseCase>
{
};

TEST_P(AmountParsing, ReadsWhateverTheLocale)
{
    const TParseCase& c = GetParam();
    EXPECT_DOUBLE_EQ(ParseAmount(QString::fromUtf8(c.Text)), c.Amount) << c.Text;
    EXPECT_DOUBLE_EQ(ParseQuantity(QString::fromUtf8(c.Text)), c.Quantity) << c.Text;
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountParsing,
    ::testing::Values(TParseCase { "1,5", 1.5, 1.5 }, TParseCase { " 2.25 ", 2.25, 2.25 }, TParseCase { "2 szt", 0, 2 },
        TParseCase { "-3kg", 0, -3 }, TParseCase { "abc", 0, 0 }, TParseCase { "", 0, 0 },
        TParseCase { "1.000,5", 0, 0 }, TParseCase { "inf", 0, 0 }, TParseCase { "1e400", 0, 0 },
        TParseCase { "1,2,3", 0, 0 }));

struct TRoundCase
{
    double Value;
    const char* Formatted;
};

class AmountRounding : public ::testing::TestWithParam<TRoundCase>
{
};

TEST_P(AmountRounding, HalvesAwayFromZeroNeverMinusZero)
{
    const TRoundCase& c = GetParam();
    EXPECT_EQ(FormatAmount(RoundAmount(c.Value)), QString::fromLatin1(c.Formatted)) << c.Value;
}

// 2.675 is stored slightly below the half, so printing it directly with two decimals would give
// 2.67, where 2.68 is wanted. Infinity and NaN end as "0.00".
INSTANTIATE_TEST_SUITE_P(Cases, AmountRounding,
    ::testing::Values(TRoundCase { 2.01 * 1.0, "2.01" }, TRoundCase { 1.005 * 2, "2.01" }, TRoundCase { 0.125, "0.13" },
        TRoundCase { -0.125, "-0.13" }, TRoundCase { 0.135, "0.14" }, TRoundCase { 2.675, "2.68" },
        TRoundCase { -0.001, "0.00" }, TRoundCase { -0.0, "0.00" }, TRoundCase { 0.0, "0.00" },
        TRoundCase { 1234567.891, "1234567.89" }, TRoundCase { std::numeric_limits<double>::infinity(), "0.00" },
        TRoundCase { std::numeric_limits<double>::quiet_NaN(), "0.00" }));

TEST(AmountFormatting, NoMinusZeroAndNoGrouping)
{
    EXPECT_EQ(FormatAmount(-0.0), "0.00");
    EXPECT_EQ(FormatAmount(-0.004), "0.00");
    EXPECT_EQ(FormatAmount(12345.5), "12345.50");
    EXPECT_EQ(FormatAmount(-7), "-7.00");
}

} // namespace
