#include "Common.TextExport.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Translation.h"

#include <QSaveFile>

namespace Common::TextExport {

namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& reason)
{
    throw EFCreateError(Common::Format(Translate(QStringLiteral("Nie można zapisać pliku %s: %s")), fileName, reason));
}

} // namespace

QByteArray ExportBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Common::Windows1250::Encode(line) + "\r\n";
    return bytes;
}

void SaveLines(const QString& fileName, const QStringList& lines)
{
    const QByteArray bytes = ExportBytes(lines);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        Fail(fileName, file.errorString());
    if (file.write(bytes) != bytes.size())
        Fail(fileName, file.errorString());
    if (!file.commit())
        Fail(fileName, file.errorString());
}

} // namespace Common::TextExport
