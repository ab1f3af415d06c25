/*
 * Stores a grid's data rows in an INI section and reads them back by the same cell keys.
 */
#include "Operations.Views.LinesFile.h"

#include "Common.IniFile.h"
#include "UI.StringGrid.h"

namespace Operations::Views::LinesFile {

namespace {

const QString Section = QStringLiteral("Lines");

// Keys stay distinct only while the column has one digit: row 1, column 12 would collide with row
// 11, column 2.
QString CellKey(int row, int column)
{
    return QString::number(row) + QString::number(column);
}

// Without any text the result lies before the first data row, so the loop in SaveLines writes
// nothing.
int LastRowWithText(const TStringGrid& grid, int columnCount)
{
    for (int row = grid.RowCount() - 1; row >= grid.FixedRows(); --row)
        for (int column = 0; column < columnCount; ++column)
            if (!grid.Cells(column, row).isEmpty())
                return row;
    return grid.FixedRows() - 1;
}

} // namespace

void SaveLines(const TStringGrid& grid, int columnCount, const QString& fileName)
{
    TIniFile ini(fileName);
    // Without this, rows left from a longer earlier save would come back in LoadLines.
    ini.EraseSection(Section);
    const int last = LastRowWithText(grid, columnCount);
    for (int row = grid.FixedRows(); row <= last; ++row)
        for (int column = 0; column < columnCount; ++column)
            ini.WriteString(Section, CellKey(row, column), grid.Cells(column, row));
    ini.UpdateFile();
}

void LoadLines(TStringGrid& grid, int columnCount, const QString& fileName)
{
    const TIniFile ini(fileName);
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        for (int column = 0; column < columnCount; ++column)
            grid.SetCells(column, row, ini.ReadString(Section, CellKey(row, column), QString()));
}

} // namespace Operations::Views::LinesFile
