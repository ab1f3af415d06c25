/*
 * Reads a whole certificate file into memory and turns a file that is too large or unreadable into
 * an exception with a translated message.
 */
#include "Operations.Views.CertificateFile.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Translation.h"

#include <QFile>

namespace Operations::Views::CertificateFile {

QByteArray ReadCertificateFile(const QString& fileName)
{
    QFile file(fileName);
    const auto tooLarge = [&](qint64 size) {
        return EFOpenError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, size));
    };
    // A file that does not exist has size 0 here, so it is reported by the failed open below.
    if (file.size() > MaxFileSize)
        throw tooLarge(file.size());
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // A file that grows while it is read is still cut off here.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    // The extra byte asked for tells a file of exactly the limit from a longer one.
    if (bytes.size() > MaxFileSize)
        throw tooLarge(qint64(bytes.size()));
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    return bytes;
}

} // namespace Operations::Views::CertificateFile
