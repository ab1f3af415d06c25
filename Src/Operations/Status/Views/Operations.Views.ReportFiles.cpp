#include "Operations.Views.ReportFiles.h"

#include "Common.WholeFile.h"

#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <memory>

namespace Operations::Views::ReportFiles {

void WriteImage(const QString& fileName, const QImage& image, const char* format)
{
    Common::WholeFile::Write(fileName, [&](QIODevice& device) {
        QImageWriter writer(&device, format);
        if (!writer.write(image))
            throw EFileWriteError(fileName, writer.errorString());
        return true;
    });
}

QString PrivateTemporaryFolder()
{
    // Made on first use and kept, so a viewer started on one of its files
    // still finds it; QTemporaryDir makes it readable by the user only.
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Pelmar3-XXXXXX"));
    if (!folder->isValid())
        throw EFileWriteError(QDir::tempPath(), folder->errorString());
    return folder->path();
}

QString WriteNewFile(const QString& folder, const QString& base, const QString& extension, const QByteArray& data)
{
    const QDir dir(folder);
    QString name = dir.filePath(base + extension);
    for (int n = 1; !Common::WholeFile::WriteNew(name, data); ++n)
        name = dir.filePath(base + QStringLiteral(" (%1)").arg(n) + extension);
    return name;
}

} // namespace Operations::Views::ReportFiles
