#pragma once

#include "Common.Exception.h"
#include "Documents.ReceiptModel.h"

#include <QByteArray>
#include <QString>

class TIniFile;

// A document file (".par", ".apt", ".fv") that cannot be read or is refused.
PELMAR_DECLARE_EXCEPTION(EDocumentFileError, Exception)

// Receipt files (".par") and the last receipt ("LastReceipt.par"): an INI
// document in Windows-1250 with the sections "Type", "Extra lines",
// "Metadata", "Bill lines" and "Ending" in this order. Item keys are the row
// number from 1 followed by the column digit ("10" the first name, "14" its
// discount); the named rows are written one after another without gaps, as
// every reader of the section reads them up to the first missing name.
// Item and payment cells and footer lines keep their edge blanks escaped
// (Common::EdgeBlanks::EscapeValue), as do those of the invoice and pharmacy
// files.
namespace Documents::ReceiptFile {

// More item, footer or address lines than this refuse the file.
constexpr int MaxFileRows = 10000;

QByteArray ReceiptFileBytes(const TReceiptModel& model);
// Replaces the file atomically; raises EIniFileError when that fails.
void WriteReceiptFile(const QString& fileName, const TReceiptModel& model);

// The model the file holds, read over the cleared current model (the
// closing variant's default is its current value). Raises
// EDocumentFileError (or EIniFileError) when the file cannot be read or
// holds too many rows; current is then still what the window shows.
TReceiptModel ReadReceiptFile(const QString& fileName, const TReceiptModel& current);
TReceiptModel ReadReceiptBytes(const QByteArray& bytes, const TReceiptModel& current);

// "LastReceipt.par" in the settings folder given (with its delimiter).
QString LastReceiptFileName(const QString& settingsFolder);

// Shared by the document files: the whole file's bytes, refused when
// missing or absurdly large.
QByteArray ReadDocumentBytes(const QString& fileName);
// The values of a section as upper-cased key to value, the first of equal
// keys winning: one pass instead of a search per key.
QHash<QString, QString> SectionMap(const TIniFile& ini, const QString& section);
// Refuses a file with more than MaxFileRows rows of one kind.
void CheckRowCount(qsizetype count);
// A grid cell's key: the row number, then the column number.
QString CellKey(int row, int column);
// The sections the receipt and the pharmacy receipt files share.
inline const QString TypeSection = QStringLiteral("Type");
inline const QString ExtraSection = QStringLiteral("Extra lines");
inline const QString EndingSection = QStringLiteral("Ending");

} // namespace Documents::ReceiptFile
