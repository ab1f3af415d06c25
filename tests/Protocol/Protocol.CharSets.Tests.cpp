/*
 * Checks the filter that fits a text to a TCharRule, meaning an allowed set, upper-casing, a
 * length limit and transliteration. The table-driven test runs each row through
 * FilterTextWithOutcome, compares the text and every outcome field, then asks FilterText for the
 * same text. The plain tests pin what feeds that path: the rule makers, the single-character
 * functions and CharsOutside, which lists what a rule would not accept.
 */
#include "Protocol.CharSets.h"

#include <gtest/gtest.h>

using namespace Protocol::CharSets;
using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the 26 unaccented capitals only, so a Polish capital is outside the set unless a case
// appends it.
const QString CapitalLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

struct TFilterCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* Name;
    TCharRule Rule;
    QString Text;
    QString Expected;
    // Each dropped character once, in the order first met: "b1a2b3a" under the digits rule gives
    // "ba".
    QString Dropped;
    // Stays false when an upper-cased letter was also transliterated: "ą" to "A" reports
    // Transliterated alone.
    bool CaseChanged;
    bool Transliterated;
    bool Truncated;
};

class FilterTextWithOutcomeTest : public ::testing::TestWithParam<TFilterCase>
{
};

TEST_P(FilterTextWithOutcomeTest, FiltersAndReportsWhatChanged)
{
    const TFilterCase& c = GetParam();
    TFilterOutcome outcome;
    // Values from an earlier use must be overwritten; an outcome that was only added to would fail
    // on the rows expecting an empty Dropped or no truncation.
    outcome.Dropped = QStringLiteral("left over from before");
    outcome.Truncated = true;
    EXPECT_EQ(FilterTextWithOutcome(c.Rule, c.Text, outcome), c.Expected);
    EXPECT_EQ(outcome.Dropped, c.Dropped);
    EXPECT_EQ(outcome.CaseChanged, c.CaseChanged);
    EXPECT_EQ(outcome.Transliterated, c.Transliterated);
    EXPECT_EQ(outcome.Truncated, c.Truncated);
    EXPECT_EQ(outcome.Changed(), !c.Dropped.isEmpty() || c.CaseChanged || c.Transliterated || c.Truncated);
    EXPECT_EQ(FilterText(c.Rule, c.Text), c.Expected);
}

// The limit counts kept characters, not read ones: "1a23" with limit 3 gives "123" and drops "a"
// without truncation. Reading stops once text remains past a full result, so "123abc" is truncated
// and its letters are not listed as dropped. A limit of zero or below means no limit, and an empty
// allowed set accepts everything.
INSTANTIATE_TEST_SUITE_P(Rules, FilterTextWithOutcomeTest,
    ::testing::Values(TFilterCase { "PrintableCutsAndTransliterates", PrintableRule(5), u"Zażółć gęślą"_s, "Zazol", "",
                          false, true, true },
        TFilterCase { "DigitsDropLetters", DigitsRule(0), "12a3b4", "1234", "ab", false, false, false },
        TFilterCase { "DroppedListedOnceInFirstOrder", DigitsRule(0), "b1a2b3a", "123", "ba", false, false, false },
        TFilterCase { "UpperCasesPolishLetter", MakeCharRule(CapitalLetters + u"Ł"_s, true, 0, false), u"ł"_s, u"Ł"_s,
            "", true, false, false },
        TFilterCase { "CapitalNotAllowedIsTransliterated", MakeCharRule(CapitalLetters, true, 0, true), u"ą"_s, "A", "",
            false, true, false },
        TFilterCase { "CapitalNotAllowedWithoutTransliterationIsDropped", MakeCharRule(CapitalLetters, true, 0, false),
            u"ąb"_s, "B", u"ą"_s, true, false, false },
        TFilterCase { "EmptyAllowedKeepsEverythingUpperCased", MakeCharRule("", true, 0, true), u"zażółć €"_s,
            u"ZAŻÓŁĆ €"_s, "", true, false, false },
        TFilterCase { "EuroIsNotPrintable", PrintableRule(0), u"5 €"_s, "5 ", u"€"_s, false, false, false },
        TFilterCase {
            "TruncatedEvenWhenTheRestWouldBeDropped", DigitsRule(3), "123abc", "123", "", false, false, true },
        TFilterCase { "NotTruncatedWhenTheTextEndsAtTheLimit", DigitsRule(3), "1a23", "123", "a", false, false, false },
        TFilterCase { "NegativeLimitMeansNone", DigitsRule(-1), "12345", "12345", "", false, false, false },
        TFilterCase { "EmptyText", PrintableRule(5), "", "", "", false, false, false }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CharSets, RuleMakersSetTheirFields)
{
    const TCharRule rule = MakeCharRule("AB", true, 7, false);
    EXPECT_EQ(rule.Allowed, "AB");
    EXPECT_TRUE(rule.ToUpper);
    EXPECT_EQ(rule.MaxLength, 7);
    EXPECT_FALSE(rule.Transliterate);

    const TCharRule printable = PrintableRule(106);
    // Space to tilde is 126 - 32 + 1 = 95 characters. The assertion ends the test early because
    // the lines below index into the string.
    ASSERT_EQ(printable.Allowed.size(), 95);
    EXPECT_EQ(printable.Allowed.front(), QChar(' '));
    EXPECT_EQ(printable.Allowed.back(), QChar('~'));
    EXPECT_EQ(printable.Allowed.at(1), QChar('!'));
    EXPECT_FALSE(printable.ToUpper);
    EXPECT_TRUE(printable.Transliterate);
    EXPECT_EQ(printable.MaxLength, 106);

    const TCharRule digits = DigitsRule(4);
    EXPECT_EQ(digits.Allowed, "0123456789");
    EXPECT_FALSE(digits.ToUpper);
    EXPECT_FALSE(digits.Transliterate);
}

// Both cases of a letter need their own mapping (Ó to O, ó to o); a character without one, such as
// x or €, comes back unchanged.
TEST(CharSets, TransliterateCharKeepsCaseAndLeavesOthers)
{
    const struct
    {
        char16_t From, To;
    } cases[] = { { u'Ą', u'A' }, { u'ż', u'z' }, { u'Ó', u'O' }, { u'ó', u'o' }, { u'Ł', u'L' }, { u'ÿ', u'y' },
        { u'Ş', u'S' }, { u'ž', u'z' }, { u'Đ', u'D' }, { u'đ', u'd' }, { u'x', u'x' }, { u'€', u'€' } };
    for (const auto& c : cases)
        EXPECT_EQ(TransliterateChar(QChar(c.From)), QChar(c.To)) << QString(QChar(c.From)).toStdString();
}

TEST(CharSets, FilterCharGivesNullForDropped)
{
    // The null character is the mark for "dropped", so callers must test for it before appending.
    EXPECT_EQ(FilterChar(DigitsRule(0), QChar('x')), QChar(0));
    EXPECT_EQ(FilterChar(DigitsRule(0), QChar('7')), QChar('7'));
    EXPECT_EQ(FilterChar(PrintableRule(0), QChar(u'ś')), QChar('s'));
}

TEST(CharSets, CharsOutsideListsDistinctCharactersAsFound)
{
    // The second € is not repeated, and ź follows it because it is met later.
    EXPECT_EQ(CharsOutside(PrintableChars(), u"Cena: 5 € ź €"_s), u"€ź"_s);
    // An empty set allows everything here too, so nothing is outside it.
    EXPECT_EQ(CharsOutside("", u"ź"_s), "");
    // No transliteration: an accented letter stays outside.
    EXPECT_EQ(CharsOutside(PrintableChars(), u"ó"_s), u"ó"_s);
}

} // namespace
