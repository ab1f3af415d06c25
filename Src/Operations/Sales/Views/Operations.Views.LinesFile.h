#pragma once

#include <QString>

class TStringGrid;

// The line files of the grid views (receipt lines ".lpr", taxi lines
// ".tpr"): an INI file with one section "Lines" and one key per cell, named
// by the grid row (data rows from 1) directly followed by the one-digit
// column, so row 12 of ten columns gives "120" to "129".
namespace Operations::Views::LinesFile {

// Erases the section "Lines" (other sections of the file stay) and writes
// every data row up to the last one with text in any of the first
// columnCount cells, rows between included with empty keys. The INI format
// keeps no blanks at the ends of a value. Raises EIniFileError when the file
// cannot be read or written; the old file then stays.
void SaveLines(const TStringGrid& grid, int columnCount, const QString& fileName);

// Sets the first columnCount cells of every data row from their keys, an
// empty text for a missing key. A file that cannot be read (EIniFileError)
// changes no cell.
void LoadLines(TStringGrid& grid, int columnCount, const QString& fileName);

} // namespace Operations::Views::LinesFile
