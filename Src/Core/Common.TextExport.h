#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text exports of the record reads (event log, JPK documents, module
// logs): the memo's lines, each ended by CR LF, in Windows-1250 without a
// byte-order mark.
namespace Common::TextExport {

QByteArray ExportBytes(const QStringList& lines);

// Writes the file whole or not at all (Common::WholeFile::Write).
void SaveLines(const QString& fileName, const QStringList& lines);

} // namespace Common::TextExport
