#include "Common.WholeFile.h"

#include "Common.Format.h"
#include "Translation.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

EFileWriteError::EFileWriteError(const QString& fileName, const QString& reason)
    : EFCreateError(Common::Format(Translate("Nie można zapisać pliku %s: %s"), fileName, reason))
    , FFileName(fileName)
    , FReason(reason)
{
}

namespace Common::WholeFile {

namespace {

// The reason Qt recorded, or a fixed text when it recorded none.
QString ReasonOf(const QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError)
        return Translate("zapis się nie powiódł z nieznanej przyczyny");
    return file.errorString();
}

// Why the file cannot be replaced. Qt refuses an existing file the process
// may not write with a text of its own that blames the file, also where the
// file system is read-only: the system's reason, unless it is the file's own
// permissions, says which.
QString OpenRefusal(const QFileDevice& file)
{
    if (::access(QFile::encodeName(file.fileName()).constData(), W_OK) == 0)
        return ReasonOf(file);
    const int error = errno;
    return error == ENOENT || error == EACCES ? ReasonOf(file) : qt_error_string(error);
}

// Every byte, through an unbuffered file: a write that stops short is
// repeated for the rest, and the repeat reports the system's reason.
void WriteAll(QFileDevice& file, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0)
            throw EFileWriteError(file.fileName(), ReasonOf(file));
        data += written;
        left -= written;
    }
    // Nothing should be buffered; a flush that fails still names the fault.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw EFileWriteError(file.fileName(), ReasonOf(file));
    // Some file systems (network ones, quotas) refuse the data only here.
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        throw EFileWriteError(file.fileName(), qt_error_string(errno));
}

} // namespace

void Write(const QString& fileName, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileWriteError(fileName, OpenRefusal(file));
    try {
        if (permissions && !file.setPermissions(permissions))
            throw EFileWriteError(fileName, ReasonOf(file));
        WriteAll(file, bytes);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit() || file.error() != QFileDevice::NoError)
        throw EFileWriteError(fileName, ReasonOf(file));
}

void Write(const QString& fileName, const TContentWriter& writer, QFileDevice::Permissions permissions)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writer(buffer))
            throw EFileWriteError(fileName, Translate("nie udało się przygotować treści pliku"));
    }
    Write(fileName, bytes, permissions);
}

bool WriteNew(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const QFileInfo taken(fileName);
        if (taken.exists() || taken.isSymLink())
            return false;
        throw EFileWriteError(fileName, ReasonOf(file));
    }
    try {
        WriteAll(file, bytes);
    } catch (...) {
        file.close();
        file.remove();
        throw;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        const QString reason = ReasonOf(file);
        file.remove();
        throw EFileWriteError(fileName, reason);
    }
    return true;
}

} // namespace Common::WholeFile
