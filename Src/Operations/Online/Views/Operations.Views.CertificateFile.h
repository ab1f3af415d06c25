#pragma once

#include <QByteArray>
#include <QString>

// Certificate files read whole by the certificate views.
namespace Operations::Views::CertificateFile {

// A certificate file is a few kilobytes; anything larger is refused
// unread.
constexpr qint64 MaxFileSize = 1024 * 1024;

// The file's bytes. Raises EFOpenError "Plik %s jest za duży (%d bajtów)."
// for a file over MaxFileSize, or with the system's reason when it cannot be
// read.
QByteArray ReadCertificateFile(const QString& fileName);

} // namespace Operations::Views::CertificateFile
