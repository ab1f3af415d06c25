#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A printout file that cannot be read or is too large; nothing was loaded.
PELMAR_DECLARE_EXCEPTION(EPrintoutFileError, Exception)

// The lines of a printout sent with "^w", one command per line, for check
// number verification (10), a copy (20) or deletion from the printer (90);
// and the text files they are loaded from.
namespace Protocol::Commands::PrintoutTransmission {

// A printout file is a few kilobytes of text; anything this large is no
// printout.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// For line i of n: the operation, "^w", five CR, i, "/1/", the mark (0 for
// the first line, 9 for the last of several, else 1), "/", the line, CR, CR;
// texts in the code page. No lines give no commands.
QList<QByteArray> BuildLineCommands(const QString& operation, const QStringList& lines, int codePage);

// The lines of a file's bytes: UTF-8 or UTF-16 by their byte-order mark,
// else Windows-1250; lines end at CR LF, LF or CR, and a final line break
// starts no further line.
QStringList DecodePrintoutLines(const QByteArray& bytes);

// The file's lines; raises EPrintoutFileError when it cannot be read or
// holds more than MaxFileSize bytes.
QStringList ReadPrintoutFile(const QString& fileName);

} // namespace Protocol::Commands::PrintoutTransmission
