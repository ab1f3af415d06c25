/*
 * Exercises the rules that decide what a generated receipt holds: quantities, line counts,
 * amounts, the order of rows, random names, rates, totals and the timing of daily reports. The
 * rules are free functions that take settings as text, so many cases show which value stands in
 * for unreadable, zero or negative text. Where chance plays a part, a test draws repeatedly from a
 * source with a fixed seed and checks the bounds or the whole set of values seen.
 */
#include "Documents.GeneratorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Documents::GeneratorModel;

namespace {

// Several tests compare the set of values seen with the full set expected, so the number of draws
// must be large enough for each value of a small set to turn up.
constexpr int Draws = 400;

// A table whose first rows have names and whose other names are empty, which the row rules take as
// the end of the list. If named is larger than rows, the whole table is filled.
QList<TGeneratorItem> Table(int named, int rows = TGeneratorDocument::DefaultItemRows)
{
    QList<TGeneratorItem> items(rows);
    for (int i = 0; i < named && i < rows; ++i)
        items[i] = { QStringLiteral("Towar %1").arg(i + 1), QStringLiteral("A"), QStringLiteral("1") };
    return items;
}

TEST(GeneratorRules, Quantities)
{
    // Option 0 takes the number as it is, option 1 draws from 1 up to the number plus 0.9999. So
    // "5" reaches 5.9999 and "0,5" reaches 1.4999, while 0.0001 + 0.9999 leaves nothing but 1.
    // Numbers that are not positive, and text that is no number, give 1.
    struct TCase
    {
        int Option;
        const char* Text;
        double Low;
        double High;
    } cases[] = {
        { 0, "2,5", 2.5, 2.5 },
        { 0, "0", 1, 1 },
        { 0, "-3", 1, 1 },
        { 0, "abc", 1, 1 },
        { 1, "0", 1, 1 },
        { 1, "-4", 1, 1 },
        { 1, "0.0001", 1, 1 },
        { 1, "5", 1, 5.9999 },
        { 1, "0,5", 1, 1.4999 },
        // Clamped before it becomes the draw's range.
        { 1, "1e300", 1, 100000.9999 },
    };
    TRandom random(7);
    for (const TCase& c : cases) {
        TGeneratorSettings settings;
        settings.QuantitiesOption = c.Option;
        settings.Quantity = QString::fromUtf8(c.Text);
        // Both start beyond the expected values, so the first draw replaces them.
        double low = 1e9, high = -1;
        for (int i = 0; i < Draws; ++i) {
            const double q = Quantity(settings, random);
            low = std::min(low, q);
            high = std::max(high, q);
            // Whole ten-thousandths: the "%.4f" text is the value.
            EXPECT_NEAR(q * 10000, std::round(q * 10000), 1e-6) << c.Text;
        }
        EXPECT_GE(low, c.Low) << c.Text;
        EXPECT_LE(high, c.High + 1e-9) << c.Text;
        // Bounds alone would accept a draw stuck on one value, so the values seen must spread over
        // more than half the range. A range of a single value has no spread to check.
        if (c.Low != c.High)
            EXPECT_GT(high - low, (c.High - c.Low) / 2) << c.Text;
    }
}

TEST(GeneratorRules, LineCountsAndReceipts)
{
    // Option 0 gives the fixed number, option 1 a draw from 1 to it. The sets are compared whole:
    // a stray count fails as well as one that never came up.
    struct TCase
    {
        int Option;
        const char* Text;
        std::set<int> Seen;
    } cases[] = {
        { 0, "3", { 3 } }, { 0, "0", { 1 } }, { 0, "abc", { 1 } }, { 1, "4", { 1, 2, 3, 4 } }, { 1, "-2", { 1 } },
        { 0, "2000000000", { 10000 } }, // a receipt is built whole in memory
    };
    TRandom random(11);
    for (const TCase& c : cases) {
        TGeneratorSettings settings;
        settings.LinesOption = c.Option;
        settings.Lines = QString::fromUtf8(c.Text);
        std::set<int> seen;
        for (int i = 0; i < Draws; ++i)
            seen.insert(LineCount(settings, random));
        EXPECT_EQ(seen, c.Seen) << c.Text;
    }

    for (const auto& [text, count] : { std::pair { "0", 1 }, { "abc", 1 }, { "-2", 1 }, { " 7 ", 7 } }) {
        TGeneratorSettings settings;
        settings.Copies = QString::fromUtf8(text);
        EXPECT_EQ(ReceiptsCount(settings), count) << text;
    }
    // Option 0 means no pause even with a valid "5" beside it. With option 1, a negative or
    // unreadable text gives 0 seconds, where the receipt count above falls back to 1.
    for (const auto& [option, text, seconds] :
        { std::tuple { 0, "5", 0 }, { 1, "-5", 0 }, { 1, "x", 0 }, { 1, "2", 2 } }) {
        TGeneratorSettings settings;
        settings.FrequencyOption = option;
        settings.Frequency = QString::fromUtf8(text);
        EXPECT_EQ(PauseSeconds(settings), seconds) << text;
    }
}

TEST(GeneratorRules, LineAmountIsOneCentsValue)
{
    // Rounding applies to the product: 2,5 x 1.2345 = 3.08625 gives 3.09, and 0,333 x 3 = 0.999
    // gives 1.00, where a price rounded first would give 0.99. A line never costs less than 0.01,
    // so 0, -5 and "abc" all end there.
    struct TCase
    {
        const char* Price;
        double Quantity;
        double Amount;
    } cases[] = {
        { "1,50", 2, 3.00 },
        { "0,333", 3, 1.00 }, // not 0.33 x 3
        { "1.005", 1, 1.01 },
        { "2,5", 1.2345, 3.09 },
        { "0", 5, 0.01 },
        { "-5", 1, 0.01 },
        { "abc", 1, 0.01 },
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(LineAmount(QString::fromUtf8(c.Price), c.Quantity), c.Amount) << c.Price;
}

TEST(GeneratorRules, RowSequences)
{
    // Section 0 walks the whole table, section 1 the range from Beg to End. With six named rows
    // and the range 3 to 20, row 7 is empty, so 6 is followed by 3 and End is never reached. A
    // range from 100 to 200 in a table of ten comes down to row 10, and a backwards range stays on
    // its first row.
    struct TCase
    {
        const char* Name;
        int Section;
        const char* Beg;
        const char* End;
        int Named;
        int Rows;
        QList<int> Expected;
    } cases[] = {
        { "all, wraps at the first empty name", 0, "1", "1", 3, 50, { 1, 2, 3, 1, 2, 3, 1 } },
        { "all, wraps at the table's end", 0, "1", "1", 5, 5, { 1, 2, 3, 4, 5, 1 } },
        { "range", 1, "3", "5", 10, 50, { 3, 4, 5, 3, 4, 5, 3 } },
        { "range past the named rows", 1, "3", "20", 6, 50, { 3, 4, 5, 6, 3, 4 } },
        { "range from no number", 1, "abc", "2", 6, 50, { 1, 2, 1, 2 } },
        { "range beyond the table", 1, "100", "200", 10, 10, { 10, 10, 10 } },
        { "range backwards", 1, "5", "2", 10, 50, { 5, 5, 5 } },
    };
    for (const TCase& c : cases) {
        TGeneratorSettings settings;
        settings.Section = c.Section;
        settings.Beg = QString::fromUtf8(c.Beg);
        settings.End = QString::fromUtf8(c.End);
        const QList<TGeneratorItem> items = Table(c.Named, c.Rows);
        TRandom random(1);
        QList<int> rows { FirstRow(settings, items, random) };
        // Each row follows from the one before it, so the last result goes back in as the current
        // row.
        while (rows.size() < c.Expected.size())
            rows << NextRow(settings, items, rows.back(), random);
        EXPECT_EQ(rows, c.Expected) << c.Name;
    }
}

TEST(GeneratorRules, RandomRowsStayNamedAndWithinTheBound)
{
    // Section 2 draws from the named rows up to the bound in Items. With bound 3 and names in rows
    // 1, 3 and 4, row 2 is unnamed and row 4 lies beyond the bound, which leaves 1 and 3.
    struct TCase
    {
        const char* Items;
        QList<int> Named;
        std::set<int> Seen;
    } cases[] = {
        { "3", { 1, 2, 3, 4, 5 }, { 1, 2, 3 } },
        { "3", { 1, 3, 4 }, { 1, 3 } },
        { "0", { 1, 2, 3 }, { 1 } },
        { "abc", { 1, 2, 3, 11, 12 }, { 1, 2, 3 } }, // the default bound, 10
        { "999", { 1, 2, 5 }, { 1, 2, 5 } },
    };
    for (const TCase& c : cases) {
        TGeneratorSettings settings;
        settings.Section = 2;
        settings.Items = QString::fromUtf8(c.Items);
        QList<TGeneratorItem> items(TGeneratorDocument::DefaultItemRows);
        for (int row : c.Named)
            items[row - 1].Name = QStringLiteral("T%1").arg(row);
        TRandom random(3);
        std::set<int> seen { FirstRow(settings, items, random) };
        // Row 1 is passed as the current row each time and may be drawn again; in the case with
        // bound "0" it is the sole choice.
        for (int i = 0; i < Draws; ++i)
            seen.insert(NextRow(settings, items, 1, random));
        EXPECT_EQ(seen, c.Seen) << c.Items;
    }
}

TEST(GeneratorRules, RandomNames)
{
    // Low and High bound the length of the name. A minimum of 0 becomes 1, a maximum below the
    // minimum is raised to it, so "5" and "2" give exactly 5, and unreadable texts give 3 and 40.
    // Without characters the names are made of a to z.
    struct TCase
    {
        const char* Min;
        const char* Max;
        const char* Characters;
        int Low;
        int High;
    } cases[] = {
        { "3", "40", "xy", 3, 40 },
        { "0", "0", "q", 1, 1 },
        { "5", "2", "q", 5, 5 },
        { "abc", "abc", "q", 3, 40 },
        { "1", "999999999", "q", 1, 10000 },
        { "2", "2", "", 2, 2 },
    };
    TRandom random(5);
    for (const TCase& c : cases) {
        TGeneratorSettings settings;
        settings.RandomNameMinLength = QString::fromUtf8(c.Min);
        settings.RandomNameMaxLength = QString::fromUtf8(c.Max);
        settings.RandomNameCharacters = QString::fromUtf8(c.Characters);
        const QString allowed
            = *c.Characters ? QString::fromUtf8(c.Characters) : QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        for (int i = 0; i < 50; ++i) {
            const QString name = RandomName(settings, random);
            EXPECT_GE(name.size(), c.Low) << c.Min << " " << c.Max;
            EXPECT_LE(name.size(), c.High) << c.Min << " " << c.Max;
            for (QChar ch : name)
                EXPECT_TRUE(allowed.contains(ch)) << name.toStdString();
        }
    }
}

TEST(GeneratorRules, NamePTU)
{
    // The name is searched from the left, whatever the case, for the first character that stands
    // for a rate in use. Digits stand for letters, with 1 as B, 2 as C and 9 as J. If nothing
    // matches, the rate is A, even when no letter is active.
    struct TCase
    {
        const char* Name;
        const char* Active;
        const char* PTU;
    } cases[] = {
        { "x2b", "ABC", "C" }, // "x" matches nothing, "2" stands for "C"
        { "bad", "ABC", "B" },
        { "qqq", "A", "A" },
        { "zed", "abZ", "Z" },
        { "9", "A", "A" }, // "J" is not in use
        { "ą1", "AB", "B" },
        { "xyz", "", "A" },
        { "", "ABC", "A" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NamePTU(QString::fromUtf8(c.Name), QString::fromUtf8(c.Active)), QString::fromUtf8(c.PTU)) << c.Name;
}

TEST(GeneratorRules, CashInformationLines)
{
    // A rate counts as active unless its line says it is unused; the cut-off "PTU " line is passed
    // over. With no active rate the answer is "A", so a letter is always there to use.
    EXPECT_EQ(ActiveLetters({ "Ilość paragonów: 3", "PTU A: 23.00%", "PTU B: Stawka nieużywana", "PTU C: ZW", "PTU " }),
        "AC");
    EXPECT_EQ(ActiveLetters({ "PTU A: Stawka nieużywana" }), "A");
    EXPECT_EQ(ActiveLetters({}), "A");

    const QList<TTotalizer> printer
        = Totalizers({ "Totalizer A: 10.00", "Totalizer B: 5.004", "Totalizer", "Totalizer H: 3", "Totalizer Z: 1" });
    ASSERT_EQ(printer.size(), 4);
    EXPECT_EQ(printer.at(1).Letter, u'B');
    EXPECT_DOUBLE_EQ(printer.at(1).Value, 5.004);
    // Slots 0 to 6 hold the totals of A to G and slot 7 that of Z; the elements not listed start
    // at zero.
    double totals[TotalSlots] = { 10, 5 };
    // B within half a grosz, H has no slot: only Z differs.
    EXPECT_EQ(TotalsMismatch(printer, totals), "\r\nTotalizer drukarki: Z = 1.00, komputera: 0.00");
    totals[7] = 1;
    EXPECT_EQ(TotalsMismatch(printer, totals), "");

    for (const auto& [ptu, slot] :
        { std::pair { "a", 0 }, { "G", 6 }, { " z ", 7 }, { "H", -1 }, { "", -1 }, { "AB", -1 } })
        EXPECT_EQ(TotalSlot(QString::fromUtf8(ptu)), slot) << ptu;
}

TEST(GeneratorRules, DailyReportSchedule)
{
    // The count is added to the number of the last receipt: option 1 gives 4 + 3 = 7, option 2
    // draws one of 5, 6 and 7. A count of 0 or no number acts as 1, hence 5.
    struct TCase
    {
        int Option;
        const char* Count;
        std::set<int> Seen; // receipt numbers after receipt 4
    } cases[] = {
        { 1, "3", { 7 } },
        { 1, "0", { 5 } },
        { 1, "abc", { 5 } },
        { 2, "3", { 5, 6, 7 } },
    };
    TRandom random(9);
    for (const TCase& c : cases) {
        TGeneratorSettings settings;
        settings.DailyReportOption = c.Option;
        settings.ReceiptCount = QString::fromUtf8(c.Count);
        std::set<int> seen;
        // -1 stands for "no report"; no case expects it, so a schedule that goes missing fails the
        // comparison.
        for (int i = 0; i < Draws; ++i)
            seen.insert(NextDailyReport(settings, 4, random).value_or(-1));
        EXPECT_EQ(seen, c.Seen) << c.Count;
    }
    EXPECT_FALSE(NextDailyReport(TGeneratorSettings {}, 4, random).has_value());
}

} // namespace
