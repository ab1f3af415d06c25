#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TOperationView;
class TStringGrid;

// The rows of a grid view kept in the view's state section: "GridRows" says
// how many data rows are kept, and "GridRow" + i (counted from 0 at the
// first data row) holds the cells of row i joined by TAB.
//
// The settings file trims its values, which would shift a row whose first
// cell is empty to the left and drop its empty last cells. So blanks and TABs
// at either end of a kept row are written as "<#$20>" and "<#$09>" and turned
// back when read (Common::EdgeBlanks::EscapeValue, which also keeps a typed
// escape as typed); values without them read as they are.
namespace Operations::Views::GridRows {

// Whether a data row counts as filled for "GridRows".
using TRowTest = std::function<bool(const TStringGrid& grid, int row)>;

// Column 0 holds text once blanks and control characters are trimmed.
bool HasName(const TStringGrid& grid, int row);
// Column 0 is not empty; a cell of blanks counts as filled.
bool HasAnyName(const TStringGrid& grid, int row);

// How many data rows there are up to the last one the test accepts; 0 when
// it accepts none.
int RowsUpToLast(const TStringGrid& grid, const TRowTest& filled);

// Writes "GridRows" = rowCount (at most the grid's data rows) and one
// "GridRow" key per row with its first columnCount cells; keys of further
// rows that an earlier, longer save left behind go.
void SaveGridRows(TOperationView& view, const TStringGrid& grid, int rowCount, int columnCount);

// Reads "GridRows" (0 when missing) and puts piece c of each "GridRow" key
// (empty when missing) into column c of its data row where that cell
// exists; other cells keep their text. Never walks past the grid's rows,
// whatever "GridRows" says. Returns the number of rows read.
int LoadGridRows(TOperationView& view, TStringGrid& grid);

// The value of one kept row and back.
QString EncodeRow(const QStringList& cells);
QStringList DecodeRow(const QString& value);

} // namespace Operations::Views::GridRows
