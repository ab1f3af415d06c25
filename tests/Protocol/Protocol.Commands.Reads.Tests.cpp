/*
 * Runs a text cursor over sample answers and checks the translation helpers through a recording
 * hook. Each cursor walk is a row of data: a text and the steps to take on one cursor, with result
 * and position compared after each step, so a wrong move shows where it happens. The translation
 * tests use a global hook and a static list of seen texts, so their fixture resets both before a
 * test and puts the earlier hook back afterwards.
 */
#include "Protocol.Commands.Reads.h"

#include "Protocol.Translation.h"

#include <gtest/gtest.h>

using Protocol::Commands::Reads::AddLine;
using namespace Protocol::Translation;

namespace {

// One step of a cursor walk: SkipTo (expecting a result) or TakeTo
// (expecting a field), and the position after it.
struct TStep
{
    enum
    {
        Skip,
        Take
    } Kind;
    const char* Argument;
    const char* Expected; // "1"/"0" for Skip, the field for Take
    // Positions count from 1, so the end of a text is its length plus one: 4 for "abc".
    int PosAfter;
};

struct TWalk
{
    const char* Name;
    const char* Data;
    std::vector<TStep> Steps;
};

} // namespace

TEST(ReadCursor, WalksAnswersFieldByField)
{
    // Taking a field also steps over its delimiter: in "#C25;1;2" the field 25 fills positions 3
    // and 4, the delimiter is at 5 and the cursor stops at 6. A marker that is not found still
    // moves the cursor, to the end, so a later take gives an empty text.
    const TWalk walks[] = {
        { "fields after marker", "#C25;1;2",
            { { TStep::Skip, "#C", "1", 3 }, { TStep::Take, ";", "25", 6 }, { TStep::Take, ";", "1", 8 },
                { TStep::Take, ";", "2", 9 }, { TStep::Take, ";", "", 9 } } },
        { "empty marker is never found", "abc", { { TStep::Skip, "", "0", 4 }, { TStep::Take, "/", "", 4 } } },
        { "missing marker moves to the end", "#C1;2", { { TStep::Skip, "#V", "0", 6 }, { TStep::Take, ";", "", 6 } } },
        { "missing delimiter gives the rest", "abc", { { TStep::Take, "/", "abc", 4 }, { TStep::Take, "/", "", 4 } } },
        { "multi-character delimiter", "3$dns192.168.1.1\r",
            { { TStep::Take, "$dns", "3", 6 }, { TStep::Take, "\r", "192.168.1.1", 18 },
                { TStep::Take, "\r", "", 18 } } },
        { "empty fields kept", "a//b",
            { { TStep::Take, "/", "a", 3 }, { TStep::Take, "/", "", 4 }, { TStep::Take, "/", "b", 5 } } },
        { "empty delimiter takes the rest", "x/y", { { TStep::Take, "/", "x", 3 }, { TStep::Take, "", "y", 4 } } },
        { "searches are case-sensitive", "#c1#C2", { { TStep::Skip, "#C", "1", 6 }, { TStep::Take, "/", "2", 7 } } },
        { "search starts at the cursor", "#Ca#Cb",
            { { TStep::Skip, "#C", "1", 3 }, { TStep::Skip, "#C", "1", 6 }, { TStep::Skip, "#C", "0", 7 } } },
        { "marker at the very end", "ab#C", { { TStep::Skip, "#C", "1", 5 }, { TStep::Take, ";", "", 5 } } },
        { "empty answer", "", { { TStep::Skip, "#C", "0", 1 }, { TStep::Take, ";", "", 1 } } },
        { "Polish letters count as one character", "łó#Xź/",
            { { TStep::Skip, "#X", "1", 5 }, { TStep::Take, "/", "ź", 7 } } },
    };
    for (const TWalk& walk : walks) {
        TReadCursor cursor;
        // Decoding comes first because positions count characters: "łó#Xź/" is nine bytes but six
        // characters, and its walk must end at 7.
        cursor.Init(QString::fromUtf8(walk.Data));
        EXPECT_EQ(cursor.FPos, 1);
        for (std::size_t i = 0; i < walk.Steps.size(); ++i) {
            const TStep& step = walk.Steps[i];
            const QString argument = QString::fromUtf8(step.Argument);
            // For Skip, the first character of Expected decides: '1' means true.
            if (step.Kind == TStep::Skip)
                EXPECT_EQ(cursor.SkipTo(argument), *step.Expected == '1') << walk.Name << " step " << i;
            else
                EXPECT_EQ(cursor.TakeTo(argument), QString::fromUtf8(step.Expected)) << walk.Name << " step " << i;
            EXPECT_EQ(cursor.FPos, step.PosAfter) << walk.Name << " step " << i;
        }
    }
}

TEST(ReadCursor, InitRestartsAWalk)
{
    TReadCursor cursor;
    cursor.Init("a/b");
    cursor.TakeTo("/");
    // The first take left the cursor at 3; if Init kept that position, the next take would give
    // "d".
    cursor.Init("c/d");
    EXPECT_EQ(cursor.TakeTo("/"), "c");
}

TEST(ReadCursor, OutOfRangePositionFindsNothing)
{
    // Positions before the first character and past the last behave alike: the cursor goes to 6,
    // one past the five characters.
    for (int pos : { 0, -5, 100 }) {
        TReadCursor cursor;
        cursor.Init("#Ca/b");
        cursor.FPos = pos;
        EXPECT_FALSE(cursor.SkipTo("#C")) << pos;
        EXPECT_EQ(cursor.FPos, 6);
        cursor.FPos = pos;
        EXPECT_EQ(cursor.TakeTo("/"), "") << pos;
        EXPECT_EQ(cursor.FPos, 6);
    }
}

namespace {

// Records each text the hook sees and marks it, so a test can tell what was
// translated and in which pieces.
class AnswerTranslationTest : public ::testing::Test
{
protected:
    // Static because Mark has no object to work on, so the list outlives each test.
    static inline QStringList Seen;

    static QString Mark(const QString& text)
    {
        Seen << text;
        return QLatin1Char('[') + text + QLatin1Char(']');
    }

    void SetUp() override
    {
        Seen.clear();
        FSaved = TranslateHook;
        TranslateHook = nullptr;
    }
    // Runs after a failed expectation too, so Mark does not stay installed for later tests.
    void TearDown() override { TranslateHook = FSaved; }

private:
    TTranslateHook FSaved = nullptr;
};

} // namespace

TEST_F(AnswerTranslationTest, WithoutHookEverythingStaysAsItIs)
{
    EXPECT_EQ(TranslateText("Tak"), "Tak");
    EXPECT_EQ(TranslateLine("  Własna: 1"), QString::fromUtf8("  Własna: 1"));
    const QStringList lines { "a: 1", "b" };
    const QStringList result = TranslateLines(lines);
    EXPECT_EQ(result, lines);
    EXPECT_EQ(result.constData(), lines.constData()); // the same list, not a copy
    QStringList added;
    AddLine(added, "x: y");
    EXPECT_EQ(added, QStringList { "x: y" });
}

TEST_F(AnswerTranslationTest, LinesSplitAtTheFirstLabelSeparator)
{
    TranslateHook = &Mark;
    // The separator is a colon followed by a space, so "12:30" stays whole, and later separators
    // belong to the value. Leading spaces are kept outside the translated text, but a tab is part
    // of it. Empty pieces still reach the hook: "Numer: " gives two calls, the second with an
    // empty text.
    const struct
    {
        const char* line;
        const char* result;
        QStringList seen;
    } cases[] = {
        { "  Własna: 12", "  [Własna]: [12]", { "Własna", "12" } },
        { "Brak odpowiedzi z urządzenia.", "[Brak odpowiedzi z urządzenia.]", { "Brak odpowiedzi z urządzenia." } },
        { "Czas: 12:30:00: x", "[Czas]: [12:30:00: x]", { "Czas", "12:30:00: x" } },
        { "Numer: ", "[Numer]: []", { "Numer", "" } },
        { ": v", "[]: [v]", { "", "v" } },
        { "\tTab: 1", "[\tTab]: [1]", { "\tTab", "1" } },
        { "12:30", "[12:30]", { "12:30" } },
        { "   ", "   []", { "" } },
        { "", "[]", { "" } },
    };
    for (const auto& c : cases) {
        Seen.clear();
        EXPECT_EQ(TranslateLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.result)) << c.line;
        QStringList expected;
        for (const QString& s : c.seen)
            expected << s;
        EXPECT_EQ(Seen, expected) << c.line;
    }
}

TEST_F(AnswerTranslationTest, ListsAndAddedLinesAreTranslated)
{
    TranslateHook = &Mark;
    EXPECT_EQ(TranslateText("Tak"), "[Tak]");
    const QStringList lines { "a: 1", "  b" };
    EXPECT_EQ(TranslateLines(lines), (QStringList { "[a]: [1]", "  [b]" }));
    // The source list must stay untouched, since the translated lines go into a new one.
    EXPECT_EQ(lines, (QStringList { "a: 1", "  b" }));
    QStringList added { "first" };
    // Just the new line passes through the hook; "first" stays unmarked.
    AddLine(added, "x: y");
    EXPECT_EQ(added, (QStringList { "first", "[x]: [y]" }));
}
