/*
 * Keeps the data rows of a string grid in a view's state section and puts them back later.
 * SaveGridRows stores a row count and one encoded string per row; LoadGridRows reads the count
 * first and decodes that many rows. Both limit the count to the data rows the grid has, so the
 * grid must have its rows before a load.
 */
#include "Operations.Views.GridRows.h"

#include "Common.EdgeBlanks.h"
#include "Operations.Views.h"
#include "Protocol.Commands.Fields.h"
#include "UI.StringGrid.h"

#include <algorithm>

namespace Operations::Views::GridRows {

namespace {

const QString RowsKey = QStringLiteral("GridRows");
const QLatin1Char Tab('\t');

QString RowKey(int index)
{
    return QStringLiteral("GridRow") + QString::number(index);
}

int DataRows(const TStringGrid& grid)
{
    // Never negative, as std::clamp in the callers needs an upper bound that is not below 0.
    return std::max(0, grid.RowCount() - grid.FixedRows());
}

} // namespace

bool HasName(const TStringGrid& grid, int row)
{
    return !Protocol::Commands::Fields::Trim(grid.Cells(0, row)).isEmpty();
}

bool HasAnyName(const TStringGrid& grid, int row)
{
    return !grid.Cells(0, row).isEmpty();
}

int RowsUpToLast(const TStringGrid& grid, const TRowTest& filled)
{
    // Rejected rows before the last accepted one count too: with 1 fixed row and row 3 accepted
    // last, the result is 3 - 1 + 1 = 3.
    for (int row = grid.RowCount() - 1; row >= grid.FixedRows(); --row)
        if (filled(grid, row))
            return row - grid.FixedRows() + 1;
    return 0;
}

void SaveGridRows(TOperationView& view, const TStringGrid& grid, int rowCount, int columnCount)
{
    TViewStateStore& store = view.StateStore();
    const QString section = view.StateSection();
    const int rows = std::clamp(rowCount, 0, DataRows(grid));
    store.WriteInteger(section, RowsKey, rows);
    for (int i = 0; i < rows; ++i) {
        QStringList cells;
        for (int col = 0; col < columnCount; ++col)
            cells << grid.Cells(col, grid.FixedRows() + i);
        store.WriteString(section, RowKey(i), EncodeRow(cells));
    }
    // Row keys run without gaps, so the first missing one ends the sweep: 5 kept rows cut to 3
    // lose GridRow3 and GridRow4.
    for (int i = rows; store.ValueExists(section, RowKey(i)); ++i)
        store.DeleteKey(section, RowKey(i));
}

int LoadGridRows(TOperationView& view, TStringGrid& grid)
{
    const TViewStateStore& store = view.StateStore();
    const QString section = view.StateSection();
    const int rows = std::clamp(store.ReadInteger(section, RowsKey, 0), 0, DataRows(grid));
    for (int i = 0; i < rows; ++i) {
        const QStringList cells = DecodeRow(store.ReadString(section, RowKey(i), QString()));
        for (int col = 0; col < cells.size() && col < grid.ColCount(); ++col)
            grid.SetCells(col, grid.FixedRows() + i, cells.at(col));
    }
    return rows;
}

QString EncodeRow(const QStringList& cells)
{
    return Common::EdgeBlanks::EscapeValue(cells.join(Tab));
}

QStringList DecodeRow(const QString& value)
{
    // Splitting an empty string gives one empty piece, not none, so a missing row key blanks
    // column 0.
    return Common::EdgeBlanks::UnescapeValue(value).split(Tab);
}

} // namespace Operations::Views::GridRows
