// The goods check: what it sends and what it keeps.
#include "Configuration.h"
#include "Operations.Views.DatabaseCheck.h"
#include "StatusViewsTestSupport.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QPushButton>

using namespace StatusTest;
using AppTest::U;

namespace {

// The fixture adds the query-results error mode on top of the common set-up, together with helpers
// that read back stored keys and isolate the commands of one click.
class DatabaseCheckTest : public StatusViewTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the error mode is applied to what it has prepared.
        StatusViewTest::SetUp();
        UseErrorMode(ehmQueryResults);
    }

    static void Restart()
    {
        // Flush has to precede FreeConfig: the values a view has just saved must be written out
        // before the configuration object that holds them is dropped. A view made afterwards then
        // depends on what was stored.
        Configuration::Config().Flush();
        Configuration::FreeConfig();
    }

    static QString Stored(const QString& section, const QString& key)
    {
        // The default "(none)" tells a missing key from one stored empty: for the rows saved
        // below, Name2 gives an empty string while Name4 gives "(none)".
        return Configuration::Config().Ini().ReadString(section, key, QStringLiteral("(none)"));
    }

    // Returns just the payloads this click produced, by remembering how many were there before it.
    // It relies on the click handler finishing its sending before click() returns.
    QList<QByteArray> SentBy(QPushButton* button)
    {
        const qsizetype before = Sent().size();
        button->click();
        return Sent().mid(before);
    }
};

// ---- goods check ----

TEST_F(DatabaseCheckTest, GoodsCheckModesAndNames)
{
    const struct
    {
        const char* name;
        int mode;
        QList<QStringList> rows; // name, PTU from row 1 on
        // The first command depends on the mode: "0#b" for index 0, "4#b" for index 1. Then comes
        // one "1#b" per row with a non-blank name, and "2#b" closes the check even when the grid
        // is empty. The name keeps its outer spaces but the PTU is trimmed, so "  Woda " with " C
        // " goes out as "  Woda \rC/". The row with a blank name is skipped although its PTU is
        // "B".
        QList<QByteArray> expected;
    } cases[] = {
        { "an empty grid", 0, {}, { "0#b", "2#b" } },
        { "blocked goods only, a blank row between", 1, { { "Chleb", "A" }, { "   ", "B" }, { "  Woda ", " C " } },
            { "4#b", "1#bChleb\rA/", "1#b  Woda \rC/", "2#b" } },
        { "a Polish name in the link's code page", 0, { { "Żółw", "G" } }, { "0#b", "1#b\xA1\xA2\x92w\rG/", "2#b" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Make<TDatabaseCheckView>(20);
        ASSERT_NE(view, nullptr);
        Choose(view->Mode, c.mode);
        // Grid row 0 is left alone, so case row i lands in grid row i + 1, name in column 0 and
        // PTU in column 1.
        for (int i = 0; i < c.rows.size(); ++i) {
            view->ItemsGrid->SetCells(0, i + 1, c.rows[i][0]);
            view->ItemsGrid->SetCells(1, i + 1, c.rows[i][1]);
        }
        EXPECT_EQ(SentBy(view->ButtonSend), c.expected);
    }
    // Errors gathers over the three cases, so one check after the loop covers them together.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(DatabaseCheckTest, GoodsCheckRefusedAtItsSecondCommandStops)
{
    auto view = Make<TDatabaseCheckView>(20);
    view->ItemsGrid->SetCells(0, 1, "Chleb");
    view->ItemsGrid->SetCells(0, 2, "Mleko");
    // The text given to Fail is the start of the payload; the real command is "1#bChleb\r/", with
    // nothing between the carriage return and the slash because the PTU cell is empty.
    Model.Fail("1#bChleb", 7);
    // After the refusal neither "Mleko" nor the closing "2#b" goes out, and the one error is
    // reported once.
    EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray>({ "0#b", "1#bChleb\r/" }));
    EXPECT_EQ(Errors.size(), 1);
    // The button has to be usable again after a failed run, as the second half of the test clicks
    // it once more.
    EXPECT_TRUE(view->ButtonSend->isEnabled());
    // A name that would end the frame: nothing at all goes out.
    Errors.clear();
    // Row 1 still holds the valid "Chleb", yet not even "0#b" is sent. The names must therefore be
    // checked as a whole before the first command leaves, or the printer would be left with a
    // check begun and not closed.
    view->ItemsGrid->SetCells(0, 2, QStringLiteral("M\x1b\\"));
    EXPECT_TRUE(SentBy(view->ButtonSend).isEmpty());
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(DatabaseCheckTest, GoodsCheckKeepsItsRowsBlanksIncluded)
{
    auto view = Make<TDatabaseCheckView>(20);
    const QString section = view->StateSection();
    // A key the view does not write, put in its section beforehand. It has to be gone after
    // SaveState, which shows that the section is cleared and not just overwritten; otherwise rows
    // from a longer earlier list could stay behind.
    Configuration::Config().WriteString(section, "Stale", "1");
    view->ItemsGrid->SetCells(0, 1, "  Woda ");
    view->ItemsGrid->SetCells(1, 1, "A ");
    // Row 2 has a PTU and no name. It still counts as a row to keep, so "Ser" stays in row 3 and
    // does not move up.
    view->ItemsGrid->SetCells(1, 2, "B");
    view->ItemsGrid->SetCells(0, 3, "Ser");
    Choose(view->Mode, 1);
    view->SaveState();
    // The count reaches to the last filled row: rows 1 to 3 give "3", with the half-empty row 2
    // included and nothing written for row 4.
    EXPECT_EQ(Stored(section, "GridRows"), QStringLiteral("3"));
    EXPECT_EQ(Stored(section, "Name2"), QString());
    EXPECT_EQ(Stored(section, "PTU2"), QStringLiteral("B"));
    EXPECT_EQ(Stored(section, "Name4"), QStringLiteral("(none)"));
    EXPECT_EQ(Stored(section, "Stale"), QStringLiteral("(none)"));
    QStringList snapshot;
    // The snapshot is taken before Restart, from the same view that wrote the settings, so both
    // rounds below must show the same contents.
    view->CaptureSnapshot(snapshot);
    Restart();

    // Round 0 checks what a new view loads by itself from the settings; round 1 applies the
    // snapshot to a new view and expects the same result.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "settings file" : "snapshot");
        auto again = Make<TDatabaseCheckView>(20);
        if (round == 1)
            again->ApplySnapshot(snapshot);
        EXPECT_EQ(again->Mode->currentIndex(), 1);
        EXPECT_EQ(again->ItemsGrid->Cells(0, 1), QStringLiteral("  Woda "));
        EXPECT_EQ(again->ItemsGrid->Cells(1, 1), QStringLiteral("A "));
        EXPECT_EQ(again->ItemsGrid->Cells(0, 2), QString());
        EXPECT_EQ(again->ItemsGrid->Cells(0, 3), QStringLiteral("Ser"));
        // The restored rows are also sent, to show that blanks survive storing but get the usual
        // treatment when sending: row 2 is skipped and "A " becomes "A".
        EXPECT_EQ(SentBy(again->ButtonSend), QList<QByteArray>({ "4#b", "1#b  Woda \rA/", "1#bSer\r/", "2#b" }));
    }

    // A count beyond the grid restores its 29 rows only; a value written
    // without the escape reads as it is.
    Configuration::Config().WriteString(section, "GridRows", "100000");
    // Name29 belongs to the last row of the grid and Name30 to one past it. The stored count of
    // 100000 must neither enlarge the grid nor lead to a write outside it.
    Configuration::Config().WriteString(section, "Name29", "Ostatni");
    Configuration::Config().WriteString(section, "Name30", "Za daleko");
    auto huge = Make<TDatabaseCheckView>(20);
    EXPECT_EQ(huge->ItemsGrid->Cells(0, 29), QStringLiteral("Ostatni"));
    EXPECT_EQ(huge->ItemsGrid->RowCount(), TDatabaseCheckView::GridRowCount);
}

} // namespace
