#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text exports of the record reads (event log, JPK documents, module
// logs): the memo's lines, each ended by CR LF, in Windows-1250 without a
// byte-order mark.
namespace Common::TextExport {

QByteArray ExportBytes(const QStringList& lines);

// Replaces the file only once the whole text is written; a failure raises
// EFCreateError naming the file and leaves an existing file as it was.
void SaveLines(const QString& fileName, const QStringList& lines);

} // namespace Common::TextExport
