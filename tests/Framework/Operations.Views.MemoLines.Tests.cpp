/*
 * Stores a memo's lines as a count key plus one numbered key per line and checks that loading
 * rebuilds the same text. The key names are passed in or fall back to defaults; the two tests use
 * one form each. Both work on the shared settings, so the fixture erases the view's section before
 * and after each test.
 */
#include "Operations.Views.MemoLines.h"

#include "Configuration.h"
#include "Operations.Views.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>

using namespace Operations::Views::MemoLines;

namespace {

class TMemoLinesView : public TOperationView
{
public:
    QString ClassName() const override { return QStringLiteral("TMemoLinesView"); }
    QPlainTextEdit* const Memo = new QPlainTextEdit(this);
};

class MemoLinesTest : public ::testing::Test
{
protected:
    void SetUp() override { Configuration::Config().Ini().EraseSection(Section); }
    void TearDown() override { Configuration::Config().Ini().EraseSection(Section); }

    QString Read(const QString& key) const
    {
        // The default tells an absent key from a line stored as empty.
        return Configuration::Config().Ini().ReadString(Section, key, QStringLiteral("<none>"));
    }

    const QString Section = QStringLiteral("Operacja.TMemoLinesView");
};

TEST_F(MemoLinesTest, LinesGoUnderTheCountAndOneKeyEachAndComeBack)
{
    TMemoLinesView view;
    // A final line break keeps its empty line.
    view.Memo->setPlainText(QStringLiteral("a\n\nb\n"));
    // The text splits at its three breaks into "a", "", "b" and "", so the count is 4 and the last
    // index is 3.
    SaveMemoLines(view, *view.Memo, QStringLiteral("Dane_Linie"), QStringLiteral("Dane_"));
    EXPECT_EQ(Read(QStringLiteral("Dane_Linie")), QStringLiteral("4"));
    EXPECT_EQ(Read(QStringLiteral("Dane_0")), QStringLiteral("a"));
    EXPECT_EQ(Read(QStringLiteral("Dane_2")), QStringLiteral("b"));
    EXPECT_EQ(Read(QStringLiteral("Dane_3")), QString());

    TMemoLinesView other;
    LoadMemoLines(other, *other.Memo, QStringLiteral("Dane_Linie"), QStringLiteral("Dane_"));
    EXPECT_EQ(other.Memo->toPlainText(), QStringLiteral("a\n\nb\n"));
}

TEST_F(MemoLinesTest, LoadingFollowsTheStoredCount)
{
    TMemoLinesView view;
    view.Memo->setPlainText(QStringLiteral("kept"));
    LoadMemoLines(view, *view.Memo);
    EXPECT_EQ(view.Memo->toPlainText(), QStringLiteral("kept")) << "no count: the memo keeps its text";

    TIniFile& ini = Configuration::Config().Ini();
    // A missing line key reads as an empty line; a huge count reads no more
    // than MaxLines.
    ini.WriteString(Section, QStringLiteral("Linie"), QStringLiteral("3"));
    ini.WriteString(Section, QStringLiteral("Linia0"), QStringLiteral("x"));
    ini.WriteString(Section, QStringLiteral("Linia2"), QStringLiteral("z"));
    LoadMemoLines(view, *view.Memo);
    EXPECT_EQ(view.Memo->toPlainText(), QStringLiteral("x\n\nz"));

    // Lines without a key count as empty, so the result has MaxLines lines although only two are
    // stored.
    ini.WriteString(Section, QStringLiteral("Linie"), QStringLiteral("2000000000"));
    LoadMemoLines(view, *view.Memo);
    EXPECT_EQ(LinesOf(*view.Memo).size(), MaxLines);

    // A stored zero empties the memo, unlike a missing count, which leaves its text alone.
    ini.WriteString(Section, QStringLiteral("Linie"), QStringLiteral("0"));
    LoadMemoLines(view, *view.Memo);
    EXPECT_TRUE(view.Memo->toPlainText().isEmpty());
    EXPECT_TRUE(LinesOf(*view.Memo).isEmpty());
}

} // namespace
