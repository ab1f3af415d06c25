/*
 * Checks that the data rows of a string grid survive being written as tab-joined text under
 * numbered keys and read back, through the settings file and through a snapshot. A small view
 * calls SaveGridRows and LoadGridRows from its state overrides; the tests fill its grid, save,
 * then compare another view's cells or the raw stored keys. The configuration is one shared
 * object, so the fixture drops it and its file around each test. Further cases cover the row
 * encoding itself and stored counts that do not fit the grid.
 */
#include "Operations.Views.GridRows.h"

#include "Configuration.h"
#include "Operations.Views.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QFile>

#include <climits>

using namespace Operations::Views::GridRows;

namespace {

// A grid view as the sales views keep it: every filled row up to the last
// name, all columns.
class TRowsGridView : public TOperationView
{
public:
    TRowsGridView()
    {
        // Six rows less one fixed row leave five data rows, at grid rows 1 to 5. The expected
        // counts and the load limit in the tests depend on these sizes.
        Grid->SetColCount(4);
        Grid->SetRowCount(6);
        Grid->SetFixedRows(1);
    }
    QString ClassName() const override { return QStringLiteral("TGridRowsTestView"); }
    void SaveState() override
    {
        TOperationView::SaveState();
        // The count stops at the last row whose first cell holds a name, so unnamed rows between
        // named ones are still saved.
        SaveGridRows(*this, *Grid, RowsUpToLast(*Grid, &HasName), Grid->ColCount());
    }
    void LoadState() override
    {
        TOperationView::LoadState();
        LoadGridRows(*this, *Grid);
    }

    TStringGrid* const Grid = new TStringGrid(this);
};

// Writes the rows below the fixed ones without resizing the grid or clearing other cells, so a
// short list leaves the later rows as they were.
void Fill(TStringGrid& grid, const QList<QStringList>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        for (int col = 0; col < rows[i].size(); ++col)
            grid.SetCells(col, grid.FixedRows() + i, rows[i][col]);
}

// Returns every non-fixed row at full width, empty ones included, so a comparison also catches
// text left in rows that should be blank.
QList<QStringList> DataRows(const TStringGrid& grid)
{
    QList<QStringList> rows;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.ColCount(); ++col)
            cells << grid.Cells(col, row);
        rows << cells;
    }
    return rows;
}

class GridRowsTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }

    static void ResetSettings()
    {
        Configuration::FreeConfig();
        QFile::remove(Configuration::SettingsFileName());
    }

    // The default marks an absent key, which could not be told from an empty stored value
    // otherwise.
    static QString Stored(const char* key)
    {
        return Configuration::Config().ReadString(
            QStringLiteral("Operacja.TGridRowsTestView"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    // Rows with edge blanks, an empty first cell, empty last cells and a
    // blank-only name between filled rows.
    const QList<QStringList> FRows = {
        { QStringLiteral(" Chleb "), QStringLiteral("1"), QStringLiteral("A"), QString() },
        { QString(), QStringLiteral("2"), QStringLiteral("B"), QStringLiteral(" x") },
        { QStringLiteral("  "), QString(), QString(), QString() },
        { QString::fromUtf8("Łódź"), QString(), QString(), QString() },
    };
};

// The cells are joined with tabs, then only blanks and tabs at the two ends of the whole value are
// escaped. For " a ", "b" and an empty cell, the leading blank becomes <#$20>, the blank before
// the inner tab stays, and the tab that ends the joined text becomes <#$09>.
TEST_F(GridRowsTest, RowValuesEscapeOnlyTheirEdgeBlanksAndTabs)
{
    const struct
    {
        QStringList Cells;
        const char* Value;
    } cases[] = {
        { { QStringLiteral("a"), QStringLiteral("b") }, "a\tb" },
        { { QString(), QStringLiteral("b"), QStringLiteral("c") }, "<#$09>b\tc" },
        { { QStringLiteral(" a "), QStringLiteral("b"), QString() }, "<#$20>a \tb<#$09>" },
        { { QStringLiteral("a b"), QStringLiteral(" ") }, "a b<#$09><#$20>" },
        { { QString(), QString() }, "<#$09>" },
        { { QStringLiteral(" ") }, "<#$20>" },
        { { QString() }, "" },
        // A typed escape at an edge stays as typed.
        { { QStringLiteral("<#$20>X"), QStringLiteral("b<#$09>") }, "<#$3C>#$20>X\tb<#$09<#$3E>" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeRow(c.Cells), QString::fromLatin1(c.Value)) << c.Value;
        EXPECT_EQ(DecodeRow(QString::fromLatin1(c.Value)), c.Cells) << c.Value;
    }
    // What an older save wrote reads as it always did.
    EXPECT_EQ(DecodeRow(QStringLiteral("a\t\tb")), QStringList({ "a", "", "b" }));
    EXPECT_EQ(DecodeRow(QStringLiteral("a<#$20>b")), QStringList({ "a<#$20>b" }));
}

TEST_F(GridRowsTest, RowsComeBackWholeThroughTheSettingsFile)
{
    {
        TRowsGridView view;
        Fill(*view.Grid, FRows);
        view.SaveState();
        EXPECT_EQ(Stored("GridRows"), QStringLiteral("4"));
        Configuration::Config().Flush();
    }
    // Without dropping the object in memory, the load would not prove that the flushed file holds
    // the rows.
    Configuration::FreeConfig();
    TRowsGridView view;
    view.LoadState();
    QList<QStringList> expected = FRows;
    expected << QStringList { QString(), QString(), QString(), QString() };
    EXPECT_EQ(DataRows(*view.Grid), expected);
}

TEST_F(GridRowsTest, RowsComeBackWholeThroughASnapshot)
{
    TRowsGridView view;
    Fill(*view.Grid, FRows);
    QStringList snapshot;
    view.CaptureSnapshot(snapshot);
    TRowsGridView other;
    other.ApplySnapshot(snapshot);
    EXPECT_EQ(DataRows(*other.Grid), DataRows(*view.Grid));
}

TEST_F(GridRowsTest, OnlyRowsUpToTheLastNameAreKeptAndStaleRowsGo)
{
    TRowsGridView view;
    Fill(*view.Grid, FRows);
    view.SaveState();
    EXPECT_EQ(Stored("GridRow3"), QString::fromUtf8("Łódź<#$09><#$09><#$09>"));
    // With the last name reduced to blanks, HasName finds only the first row, while HasAnyName
    // still counts the fourth because its first cell is not empty. The next save must then drop
    // the keys of rows past the new count.
    view.Grid->SetCells(0, 4, QStringLiteral(" \t"));
    EXPECT_EQ(RowsUpToLast(*view.Grid, &HasName), 1);
    EXPECT_EQ(RowsUpToLast(*view.Grid, &HasAnyName), 4);
    view.SaveState();
    EXPECT_EQ(Stored("GridRows"), QStringLiteral("1"));
    EXPECT_EQ(Stored("GridRow0"), QStringLiteral("<#$20>Chleb \t1\tA<#$09>"));
    EXPECT_EQ(Stored("GridRow1"), QStringLiteral("<none>"));
    EXPECT_EQ(Stored("GridRow3"), QStringLiteral("<none>"));

    TOperationView::ClearGrid(view.Grid);
    view.SaveState();
    EXPECT_EQ(Stored("GridRows"), QStringLiteral("0"));
    EXPECT_EQ(Stored("GridRow0"), QStringLiteral("<none>"));
}

TEST_F(GridRowsTest, LoadingNeverPassesTheGridWhateverGridRowsSays)
{
    const QString section = QStringLiteral("Operacja.TGridRowsTestView");
    Configuration::Config().WriteString(section, QStringLiteral("GridRow0"), QStringLiteral("a\tb\tc\td\te\tf"));
    Configuration::Config().WriteString(section, QStringLiteral("GridRow4"), QStringLiteral("last"));
    Configuration::Config().WriteString(section, QStringLiteral("GridRow5"), QStringLiteral("past the grid"));
    for (const char* count : { "2147483647", "-5", "many" }) {
        SCOPED_TRACE(count);
        Configuration::Config().WriteString(section, QStringLiteral("GridRows"), QString::fromLatin1(count));
        TRowsGridView view;
        view.Grid->SetCells(2, 2, QStringLiteral("kept"));
        const int read = LoadGridRows(view, *view.Grid);
        // The huge count is cut to the five data rows; a negative or non-numeric one reads no
        // rows, even though GridRow0 is stored.
        if (QByteArray(count) == "2147483647") {
            EXPECT_EQ(read, 5);
            EXPECT_EQ(view.Grid->Cells(3, 1), QStringLiteral("d")); // no fifth column to take "e"
            EXPECT_EQ(view.Grid->Cells(0, 5), QStringLiteral("last"));
            // A missing row key empties the name and keeps the rest.
            EXPECT_EQ(view.Grid->Cells(0, 2), QString());
            EXPECT_EQ(view.Grid->Cells(2, 2), QStringLiteral("kept"));
        } else {
            EXPECT_EQ(read, 0);
            EXPECT_EQ(view.Grid->Cells(0, 1), QString());
        }
    }
}

} // namespace
