/*
 * Checks a JSON formatter that changes the blanks between tokens and leaves keys, numbers and
 * escapes as written. Qt's own parser is the measure: what one accepts or refuses here, the other
 * must too, down to the nesting limit. Refused input leaves the output argument of TryFormat
 * alone, and FormatOrKeep returns the source. Further tests bound the output, by a cap on
 * indentation and by a length limit that stops the layout.
 */
#include "Common.JsonFormat.h"

#include <gtest/gtest.h>
#include <QJsonDocument>

namespace {

using Common::JsonFormat::FormatOrKeep;
using Common::JsonFormat::TryFormat;

TEST(JsonFormat, LaysOutWithoutTouchingKeysOrTokens)
{
    const struct
    {
        const char* Text;
        const char* Formatted;
    } cases[] = {
        // Keys in source order, numbers and strings as written.
        { R"({"z":2.10,"a":[1,-0.0,1E+2],"m":{"k":"\u0041\"b"}})",
            "{\n  \"z\": 2.10,\n  \"a\": [\n    1,\n    -0.0,\n    1E+2\n  ],\n  \"m\": {\n    \"k\": "
            "\"\\u0041\\\"b\"\n  }\n}" },
        { "[]", "[]" },
        { " { } ", "{}" },
        { R"([{},[],{"e":[]}])", "[\n  {},\n  [],\n  {\n    \"e\": []\n  }\n]" },
        { "[true,false,null]", "[\n  true,\n  false,\n  null\n]" },
        // Blanks inside strings stay; duplicate keys stay.
        { "{\"a b\" :\t\"x  y\",\r\n\"a b\":1}", "{\n  \"a b\": \"x  y\",\n  \"a b\": 1\n}" },
        // A byte-order mark goes.
        { "\xEF\xBB\xBF[1]", "[\n  1\n]" },
        // Qt's lenient corners: any ASCII escape, numbers like "1." and ".5".
        { R"(["\q",1.,.5])", "[\n  \"\\q\",\n  1.,\n  .5\n]" },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        QString formatted;
        ASSERT_TRUE(TryFormat(text, formatted)) << c.Text;
        EXPECT_EQ(formatted, QString::fromUtf8(c.Formatted)) << c.Text;
        EXPECT_FALSE(QJsonDocument::fromJson(text.toUtf8()).isNull()) << c.Text;
    }
}

TEST(JsonFormat, RefusesWhatQtRefusesAndKeepsTheText)
{
    // Some of these look like good JSON: a bare 1 or null fails because the top must be an array
    // or object, and 1e999 because it overflows a double.
    for (const char* text : { "", "  ", "1", "\"a\"", "null", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{1:2}", "[01]",
             "[1e]", "[-]", "[1e999]", "[\"\\u12G4\"]", "[\"\\", "[\"abc]", "[true", "[tru]", "[1] x", "[1][2]",
             "{\"a\":}", "[,1]", "[\"\\\xC3\xA9\"]", "[nul]" }) {
        const QString source = QString::fromUtf8(text);
        QString formatted = QStringLiteral("untouched");
        EXPECT_FALSE(TryFormat(source, formatted)) << text;
        EXPECT_EQ(formatted, QStringLiteral("untouched")) << text;
        EXPECT_TRUE(QJsonDocument::fromJson(source.toUtf8()).isNull()) << text;
        EXPECT_EQ(FormatOrKeep(source), source) << text;
    }
}

TEST(JsonFormat, NestsAsDeepAsQtAndNoDeeperWithoutRecursion)
{
    const int limit = Common::JsonFormat::MaxDepth;
    const QString deepest = QString(limit, u'[') + QString(limit, u']');
    const QString tooDeep = QString(limit + 1, u'[') + QString(limit + 1, u']');
    QString formatted;
    EXPECT_TRUE(TryFormat(deepest, formatted));
    EXPECT_FALSE(QJsonDocument::fromJson(deepest.toUtf8()).isNull());
    EXPECT_FALSE(TryFormat(tooDeep, formatted));
    EXPECT_TRUE(QJsonDocument::fromJson(tooDeep.toUtf8()).isNull());
    // Far deeper than any call stack would take is refused just the same.
    EXPECT_FALSE(TryFormat(QString(2'000'000, u'['), formatted));
}

TEST(JsonFormat, DeepNestingGrowsTheTextByAFixedMultipleOnly)
{
    // Full indentation would multiply depth by line count: 5001 elements at 2 blanks for each of
    // 1000 levels make over 10 million blanks from 12,001 characters. The depth must stay below
    // MaxDepth, as the third case goes one level deeper.
    const int depth = 1000;
    const struct
    {
        const char* Name;
        QString Text;
    } cases[] = {
        { "many elements deep down",
            QString(depth, u'[') + QStringLiteral("1,").repeated(5000) + u'1' + QString(depth, u']') },
        { "empty arrays deep down",
            QString(depth, u'[') + QStringLiteral("[],").repeated(3000) + QStringLiteral("[]") + QString(depth, u']') },
        { "members deep down",
            QStringLiteral("{\"a\":").repeated(depth) + u'{' + QStringLiteral("\"b\":1,").repeated(2000)
                + QStringLiteral("\"b\":1") + QString(depth + 1, u'}') },
    };
    const int indent = 2;
    for (const auto& c : cases) {
        QString formatted;
        ASSERT_TRUE(TryFormat(c.Text, formatted, indent)) << c.Name;
        // Allows for each source character two characters and one deepest indentation, however
        // deep the real nesting is.
        EXPECT_LE(formatted.size(), (2 + Common::JsonFormat::MaxIndentDepth * indent) * c.Text.size()) << c.Name;
        EXPECT_EQ(QJsonDocument::fromJson(formatted.toUtf8()), QJsonDocument::fromJson(c.Text.toUtf8())) << c.Name;
    }
    // Indentation stops growing at the deepest indented level.
    QString formatted;
    ASSERT_TRUE(TryFormat(QString(11, u'[') + u'1' + QString(11, u']'), formatted, indent));
    const QStringList lines = formatted.split(u'\n');
    EXPECT_EQ(lines.at(11), QString(Common::JsonFormat::MaxIndentDepth * indent, u' ') + u'1');
    EXPECT_EQ(lines.at(10), QString(Common::JsonFormat::MaxIndentDepth * indent, u' ') + u'[');
    EXPECT_EQ(lines.at(3), QStringLiteral("      ["));
}

// Within a limit the layout is the same up to it; past it nothing more is
// laid out, and text that is no JSON is still told apart.
TEST(JsonFormat, ALimitStopsTheLayoutWhereItIsPassed)
{
    using Common::JsonFormat::TryFormatWithin;
    const QString text = QString(8, u'[') + QStringLiteral("1,").repeated(1000) + u'1' + QString(8, u']');
    QString full;
    ASSERT_TRUE(TryFormat(text, full));
    const struct
    {
        const char* Name;
        QString Text;
        // Counts characters of the formatted text and is inclusive: full.size() passes, one less
        // is refused.
        qsizetype Limit;
        bool Formatted;
        // Tells the two reasons for failure apart: true for valid text that outgrew the limit,
        // false for the unclosed array, which is no JSON.
        bool TooLong;
    } cases[] = {
        { "exactly at the limit", text, full.size(), true, false },
        { "one character past it", text, full.size() - 1, false, true },
        { "far past it", text, 100, false, true },
        { "no JSON", QStringLiteral("[1,"), 1000, false, false },
    };
    for (const auto& c : cases) {
        QString formatted;
        // Starts as the opposite of the expected value, so a call that leaves it unset fails the
        // test.
        bool tooLong = !c.TooLong;
        EXPECT_EQ(TryFormatWithin(c.Text, c.Limit, formatted, tooLong), c.Formatted) << c.Name;
        EXPECT_EQ(tooLong, c.TooLong) << c.Name;
        if (c.Formatted) {
            EXPECT_EQ(formatted, full) << c.Name;
        }
    }
}

TEST(JsonFormat, FormattingTwiceChangesNothing)
{
    QString once;
    ASSERT_TRUE(TryFormat(QStringLiteral(R"({"b":[1,{"c":null}],"a":"x"})"), once));
    QString twice;
    ASSERT_TRUE(TryFormat(once, twice));
    // The blanks added by the first pass lie between tokens, so the second drops them and lays out
    // the same tokens again.
    EXPECT_EQ(twice, once);
}

} // namespace
