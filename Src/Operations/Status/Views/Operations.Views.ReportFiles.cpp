#include "Operations.Views.ReportFiles.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

namespace Operations::Views::ReportFiles {

namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& reason)
{
    throw EFCreateError(Common::Format(Translate(QStringLiteral("Nie można zapisać pliku %s: %s")), fileName, reason));
}

void Commit(QSaveFile& file)
{
    if (!file.commit())
        Fail(file.fileName(), file.errorString());
}

} // namespace

void WriteBytes(const QString& fileName, const QByteArray& data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        Fail(fileName, file.errorString());
    if (file.write(data) != data.size())
        Fail(fileName, file.errorString());
    Commit(file);
}

void WriteImage(const QString& fileName, const QImage& image, const char* format)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        Fail(fileName, file.errorString());
    QImageWriter writer(&file, format);
    if (!writer.write(image))
        Fail(fileName, writer.errorString());
    Commit(file);
}

QString PrivateTemporaryFolder()
{
    // Made on first use and kept, so a viewer started on one of its files
    // still finds it; QTemporaryDir makes it readable by the user only.
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Pelmar3-XXXXXX"));
    if (!folder->isValid())
        Fail(QDir::tempPath(), folder->errorString());
    return folder->path();
}

QString WriteNewFile(const QString& folder, const QString& base, const QString& extension, const QByteArray& data)
{
    const QDir dir(folder);
    QString name = base + extension;
    for (int n = 1;; ++n) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.write(data) != data.size() || !file.flush()) {
                const QString reason = file.errorString();
                file.close();
                file.remove();
                Fail(file.fileName(), reason);
            }
            return file.fileName();
        }
        // Any entry of the name is taken, a link to nowhere too.
        const QFileInfo taken(file.fileName());
        if (!taken.exists() && !taken.isSymLink())
            Fail(file.fileName(), file.errorString());
        name = base + QStringLiteral(" (%1)").arg(n) + extension;
    }
}

} // namespace Operations::Views::ReportFiles
