/*
 * Checks the helpers that prepare sales fields: decimal commas, counting and joining of text
 * lines, and dates written by a pattern. CountLines and LinesText work as a pair, the first giving
 * the count that the second is told to write.
 */
#include "Protocol.Commands.Sales.h"

#include "Common.Conversions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Protocol::Commands::Sales;

TEST(SalesFields, AmountsTurnEveryCommaIntoAPointAndTrimNothing)
{
    EXPECT_EQ(CommaToDot(QStringLiteral(" 1,5 ")), QStringLiteral(" 1.5 "));
    EXPECT_EQ(CommaToDot(QStringLiteral("1,000,5")), QStringLiteral("1.000.5"));
    EXPECT_EQ(CommaToDot(QString()), QString());
}

// Only trailing blanks are left out of the count. In "a", " ", "b", "", " " the last text is at
// position 3, so the blank second line counts too; four filled lines with a maximum of 3 give 3.
TEST(SalesFields, LineCountIsThePositionOfTheLastLineWithTextCapped)
{
    const struct
    {
        QStringList Lines;
        int Maximum;
        int Count;
    } cases[] = {
        { {}, 10, 0 },
        { { QStringLiteral(""), QStringLiteral("  "), QStringLiteral("\t\r") }, 10, 0 },
        { { QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("b"), QStringLiteral(""), QStringLiteral(" ") },
            10, 3 },
        { { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }, 3, 3 },
        { { QStringLiteral(""), QStringLiteral("\x01x\x01") }, 10, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountLines(c.Lines, c.Maximum), c.Count) << c.Lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        LinesText({ QStringLiteral(" a"), QStringLiteral(" "), QStringLiteral("b") }, 3), QStringLiteral(" a\r \rb\r"));
    EXPECT_EQ(LinesText({ QStringLiteral("a") }, 0), QString());
}

TEST(SalesFields, DatesAreWrittenWithPlainDigitsAndThePatternsSeparators)
{
    // Single-digit parts make the zero padding visible. Months are "mm" and minutes "nn", in
    // either letter case, and characters such as brackets pass through unchanged.
    TDateTime date = 0;
    TDateTime time = 0;
    ASSERT_TRUE(Common::Conversions::TryEncodeDate(2025, 3, 5, date));
    ASSERT_TRUE(Common::Conversions::TryEncodeTime(7, 4, 9, 0, time));
    const TDateTime value = Common::Conversions::CombineDateTime(date, time);
    const struct
    {
        const char* Pattern;
        const char* Text;
    } cases[] = {
        { "dd-mm-yyyy", "05-03-2025" },
        { "dd.mm.yyyy", "05.03.2025" },
        { "yy;mm;dd", "25;03;05" },
        { "yyyy-mm-dd", "2025-03-05" },
        { "YYYY-MM-DD HH:NN", "2025-03-05 07:04" },
        { "hh:nn:ss", "07:04:09" },
        { "[dd]", "[05]" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(value, QString::fromLatin1(c.Pattern)), QString::fromLatin1(c.Text)) << c.Pattern;
}
