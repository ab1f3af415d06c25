/*
 * Turns lines of text into Windows-1250 bytes; SaveLines builds them all with ExportBytes before
 * the file writer is called once.
 */
#include "Common.TextExport.h"

#include "Common.WholeFile.h"
#include "Common.Windows1250.h"

namespace Common::TextExport {

QByteArray ExportBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Common::Windows1250::Encode(line) + "\r\n";
    return bytes;
}

void SaveLines(const QString& fileName, const QStringList& lines)
{
    Common::WholeFile::Write(fileName, ExportBytes(lines));
}

} // namespace Common::TextExport
