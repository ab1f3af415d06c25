#pragma once

#include "Common.Exception.h"
#include "Documents.NonFiscalPrintoutsGrid.h"

#include <QByteArray>
#include <QString>

#include <array>

// A ".dwn" file that cannot be read.
PELMAR_DECLARE_EXCEPTION(EPrintoutsFileError, Exception)

// The files of the non-fiscal printouts view (".dwn"): an INI document
// whose sections bear the control names of the program's older generation,
// booleans as "1" or "0". The protocol and the transaction id are not kept.
// Grid cells keep their edge blanks escaped (Common::EdgeBlanks::EscapeValue).
//
// Written as UTF-8 with a byte-order mark over the old file atomically,
// keeping the file's other sections. Read as UTF-8 when the file starts with
// the byte-order mark, else as Windows-1250 (files of the older program).
namespace Documents::NonFiscalPrintoutsFile {

struct TPrintoutsFileContent
{
    bool SendHeader = true;
    bool SendLines = true;
    bool SendFooter = true;
    int PrintoutIndex = -1; // written only; the printout id decides on reading
    QString PrintoutId;
    int HeaderIndex = -1; // written only
    QString HeaderId;
    std::array<bool, 4> Options {}; // margin, copy only, no header, no stripes
    NonFiscalPrintoutsGrid::TPrintoutGrid Grid;
    QString SystemNumber;
    std::array<QString, 3> AdditionalLines;
    bool IndependentFooter = false;
};

// A larger file is refused before it is read.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

// Raises EIniFileError when the file cannot be read or replaced; the old
// file then stays as it was.
void WritePrintoutsFile(const QString& fileName, const TPrintoutsFileContent& content);

// The content of the file; what the file lacks keeps its value from current
// (the grid excepted: a missing cell is empty). Attribute cells come back as
// the two marks. Raises EPrintoutsFileError when the file cannot be read.
TPrintoutsFileContent ReadPrintoutsFile(const QString& fileName, const TPrintoutsFileContent& current);
TPrintoutsFileContent ReadPrintoutsBytes(const QByteArray& bytes, const TPrintoutsFileContent& current);

// "Cells_<column>_<row>" with both as two upper-case hexadecimal digits.
QString CellKey(int column, int row);

} // namespace Documents::NonFiscalPrintoutsFile
