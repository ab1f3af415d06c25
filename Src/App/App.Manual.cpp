#include "App.Manual.h"

#include "Common.WholeFile.h"
#include "Configuration.h"
#include "Cryptography.CRC32.h"
#include "Translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

namespace {

// The manual shows toolbar buttons by their pictures: "icon:<name>" is the
// full-colour icon of that name, drawn large enough to stay sharp on paper.
class TManualDocument : public QTextDocument
{
public:
    static constexpr int IconPixels = 128;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource || name.scheme() != QLatin1String("icon"))
            return QTextDocument::loadResource(type, name);
        QSvgRenderer renderer(QStringLiteral(":/icons/full/%1.svg").arg(name.path()));
        if (!renderer.isValid())
            return {};
        QImage image(IconPixels, IconPixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return image;
    }
};

// A stamp is one short line; anything longer is no stamp of ours.
QByteArray ReadStamp(const QString& fileName)
{
    constexpr qint64 MaxStampBytes = 1024;
    QFile file(fileName);
    if (file.size() > MaxStampBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// What a rendered manual was made from. The manual's own text is in it
// too: a build with another manual under the same version lays it out anew.
QByteArray Stamp(const QString& resourceName, const QString& programVersion)
{
    namespace C = Cryptography::CRC32;
    return (programVersion + QLatin1Char('\n') + C::CRC32Text(C::FileCRC32(resourceName))).toUtf8();
}

} // namespace

namespace App::Manual {

QString FileName(quint8 language)
{
    return language == Translation::LanguageEnglish ? QStringLiteral("Pelmar3 Manual.pdf")
                                                    : QStringLiteral("Instrukcja Pelmar3.pdf");
}

QString ResourceName(quint8 language)
{
    return language == Translation::LanguageEnglish ? QStringLiteral(":/Manual_EN") : QStringLiteral(":/Manual_PL");
}

bool RenderPdf(const QString& resourceName, const QString& fileName)
{
    QFile source(resourceName);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    TManualDocument document;
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    font.setStyleHint(QFont::SansSerif);
    document.setDefaultFont(font);
    document.setHtml(QString::fromUtf8(source.readAll()));

    try {
        Common::WholeFile::Write(fileName, [&](QIODevice& device) {
            {
                QPdfWriter writer(&device);
                writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
                writer.setCreator(QStringLiteral("Pelmar 3"));
                writer.setPageLayout(QPageLayout(
                    QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
                document.print(&writer);
            }
            // A painter that could not start leaves nothing behind.
            return device.size() > 0;
        });
        return true;
    } catch (const EFileWriteError&) {
        return false;
    }
}

QString StampFileName(const QString& manualFileName)
{
    return manualFileName + QStringLiteral(".wersja");
}

QString PrepareManual(quint8 language, const QString& programVersion)
{
    const QString name = FileName(language);
    const QString besideProgram = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    const QString copy = Configuration::SettingsFolder() + name;
    const QString stampFile = StampFileName(copy);
    const QByteArray stamp = Stamp(ResourceName(language), programVersion);
    if (QFileInfo(copy).isFile() && ReadStamp(stampFile) == stamp)
        return copy;
    // Gone before the manual is replaced, so a half-done layout is never
    // taken for the current one.
    QFile::remove(stampFile);
    if (RenderPdf(ResourceName(language), copy)) {
        try {
            Common::WholeFile::Write(stampFile, stamp);
        } catch (const EFileWriteError&) {
            // Without its stamp the manual is only laid out again next time.
        }
    }
    return copy;
}

} // namespace App::Manual
