#pragma once

#include "Protocol.Commands.NonFiscalPrintouts.h"

#include <QList>
#include <QString>

#include <vector>

// The lines of the non-fiscal printouts view as the cells of its grid: row 0
// holds the captions, rows 1 to 254 the lines; column 0 the line number,
// columns 1 to 7 the arguments, columns 8 to 18 the attributes Large ..
// Right as a mark ("ţ" set, "¨" clear). Files, the view's state and the
// XML export read and write these cells.
namespace Documents::NonFiscalPrintoutsGrid {

constexpr int ColumnCount = 19;
constexpr int RowCount = 255;
constexpr int FirstLineRow = 1;
constexpr int LastLineRow = RowCount - 1;
constexpr int LineRowCount = LastLineRow - FirstLineRow + 1;
constexpr int NumberColumn = 0;
constexpr int FirstArgumentColumn = 1;
constexpr int ArgumentCount = 7;
constexpr int FirstAttributeColumn = FirstArgumentColumn + ArgumentCount;
constexpr int AttributeCount = Protocol::Commands::NonFiscalPrintouts::AttributeCount;

// The marks of a set and a clear attribute cell; the view paints them as a
// check mark and an empty box.
inline constexpr char16_t SetMark = u'\u0163';
inline constexpr char16_t ClearMark = u'\u00A8';
QString SetMarkText();
QString ClearMarkText();

class TPrintoutGrid
{
public:
    TPrintoutGrid();

    // Empty outside the grid; writing outside it does nothing.
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

private:
    std::vector<QString> FCells;
};

// An optional sign and decimal digits worth a 32-bit integer; nothing else,
// not even blanks ("$1F", "0x1F" and "5.0" are no numbers).
bool IsWholeNumber(const QString& text, qint32* value = nullptr);

// A row is a line when its number cell, trimmed, is a whole number.
bool IsLineNumber(const QString& cell);
// The XML export takes the cell as it stands and wants 0 or more.
bool IsExportLineNumber(const QString& cell);

bool IsLineRow(const TPrintoutGrid& grid, int row);

// The attribute cell of the attribute index in a row holds the set mark.
bool AttributeSet(const TPrintoutGrid& grid, int row, int attribute);

// Every line row in order: its trimmed number, the seven argument cells as
// typed and the attributes whose cells hold the set mark.
QList<TNonFiscalLine> GridLines(const TPrintoutGrid& grid);

// True when a line is right-aligned in a quadruple-wide enlarged face: its
// padding depends on the printer's real line width.
bool NeedsLineWidth(const QList<TNonFiscalLine>& lines);

// Columns 0 to 7 of the line rows emptied, every attribute cell clear.
void ClearLines(TPrintoutGrid& grid);

// Any mark other than blank or the clear mark counts as set ("1", "X" of
// older files); every attribute cell then holds one of the two marks.
void NormalizeAttributeCells(TPrintoutGrid& grid);

} // namespace Documents::NonFiscalPrintoutsGrid
