#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

class QIODevice;

// A file that could not be written whole: "Nie można zapisać pliku %s: %s"
// with the system's reason. Whatever the file held before is left as it was.
class EFileWriteError : public EFCreateError
{
public:
    EFileWriteError(const QString& fileName, const QString& reason);

    const char* ClassName() const noexcept override { return "EFileWriteError"; }
    const QString& FileName() const noexcept { return FFileName; }
    const QString& Reason() const noexcept { return FReason; }

private:
    QString FFileName;
    QString FReason;
};

// The one way the programs write a file: whole or not at all. The content
// goes to a temporary file beside the target, every write's count is
// checked, the data is flushed and synced to the disk before the rename, and
// Qt's error state is checked after each step, the commit too: Qt's commit
// alone can rename a file whose last bytes never reached the disk (a full
// disk, a quota, a file-size limit). Any failure removes the temporary file
// and raises EFileWriteError.
namespace Common::WholeFile {

// Makes the file's content in the device; false when it cannot, and nothing
// is written then. It may also raise, and the exception passes unchanged.
using TContentWriter = std::function<bool(QIODevice& device)>;

// Replaces the file (or creates it) with the bytes. Permissions, when
// given, are set before the first byte is written (an owner-only secret).
void Write(const QString& fileName, const QByteArray& bytes, QFileDevice::Permissions permissions = {});
// The same with the content the writer makes (a picture's save, a PDF): it
// is made in memory first, so a writer that ignores a failed write cannot
// leave a part of it on the disk.
void Write(const QString& fileName, const TContentWriter& writer, QFileDevice::Permissions permissions = {});

// Creates the file, which must not exist yet, with the bytes: false, with
// nothing written, when anything has the name already (a link to nowhere
// too, which is never followed). A failed write removes the new file.
bool WriteNew(const QString& fileName, const QByteArray& bytes);

} // namespace Common::WholeFile
