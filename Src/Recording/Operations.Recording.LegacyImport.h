#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TRecordedOperation;
class TRecordedOperations;

// A malformed ".opr" file.
PELMAR_DECLARE_EXCEPTION(EOprImportError, Exception)

// One control entry of an ".opr" record. In files of the older program
// generation: the control's name, its property text in the form's text
// notation and further "Key = value" lines; in this program's own entry
// ("_Pelmar3") a fixed stub and the state block.
struct TLegacyControl
{
    QString Name;
    QString Props;
    QString Extra;

    friend bool operator==(const TLegacyControl&, const TLegacyControl&) = default;
};

using TLegacyControls = QList<TLegacyControl>;

// Called for an operation read without a usable state block, with the
// record's other control entries.
using TLegacyControlsHandler = std::function<void(TRecordedOperation& op, const TLegacyControls& controls)>;

// The ".opr" reader, and the readers of the older generation's form-text
// notation that the import of its control values uses.
namespace Operations::Recording::LegacyImport {

// Files read whole; a larger one is refused before it is read.
inline constexpr qint64 MaxOprFileSize = 256LL * 1024 * 1024;

// True when the file starts like an ".opr" record: at least 6 bytes, a
// first length from 1 to the file size, then "S" and "e" or 0. Never raises.
bool IsOprFile(const QString& fileName);
bool IsOprBytes(const QByteArray& bytes);

// Appends the file's operations to the list and returns how many. Fields
// are Windows-1250, or UTF-16LE when the first field's text starts with "S"
// and a zero byte. Raises EOprImportError for a damaged file (the operations
// read before it stay in the list) and EFOpenError when the file cannot be
// read.
int ReadOprFile(const QString& fileName, TRecordedOperations& list, const TLegacyControlsHandler& onLegacyControls);
int ReadOprBytes(const QByteArray& bytes, TRecordedOperations& list, const TLegacyControlsHandler& onLegacyControls);

// Each piece of the sequence up to and including an ESC "\" that starts
// with ESC "P" goes through Protocol::SequenceCodec::FixFrameCheck: a frame
// with a valid check comes back in the program's own form, anything else
// (a frame without check digits too) stays byte for byte.
QByteArray FixSequenceFrames(const QByteArray& sequence);

// The 47 page numbers of the older generation that are the operation ids of
// the same number; 0 for any other.
int LegacyPageToId(int page);

// Form-text notation. Each reader reports whether the key was found.
//
// A string property: "Key = " at the start of a line, then quoted pieces
// ('' for one quote) and character codes (#65), "+" continuing the value on
// the next line.
bool ReadDfmString(const QString& text, const QString& key, QString& value);
// A list property: "Key = (" and string values up to ")".
bool ReadDfmStrings(const QString& text, const QString& key, QStringList& items);
// A plain token: the rest of the "Key = " line, trimmed.
bool ReadDfmToken(const QString& text, const QString& key, QString& token);
// The token as a 32-bit integer; false when it is none.
bool ReadDfmInteger(const QString& text, const QString& key, int& value);
// True exactly when the token is "True" in any case; false when missing.
bool ReadDfmBoolean(const QString& text, const QString& key);
// The token as a number with "." as the decimal separator.
bool ReadDfmReal(const QString& text, const QString& key, double& value);

// An extra value: the rest of the line after "Key = ".
bool ReadExtraValue(const QString& extra, const QString& key, QString& value);
bool ReadExtraInteger(const QString& extra, const QString& key, int& value);
// A grid cell: "Cells[col, row] = " or "Cells [col, row] = ".
bool ReadExtraCell(const QString& extra, int column, int row, QString& value);

// The grid cells of an extra text, found as ReadExtraCell finds them but
// indexed in one pass: a grid reads a value per cell, and searching the
// whole text for each would cost time square in its cells.
class TExtraCells
{
public:
    explicit TExtraCells(const QString& extra);
    bool Cell(int column, int row, QString& value) const;

private:
    QHash<QString, QString> FValues; // by key, the first line of a key
};

} // namespace Operations::Recording::LegacyImport
