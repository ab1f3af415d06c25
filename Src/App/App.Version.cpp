#include "App.Version.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>

#define PELMAR_FILE_VERSION "3.0.0.0"

// The version block: a start mark, the file version and a terminating zero.
// Kept in the program file even though nothing reads it in memory.
extern "C" {
__attribute__((used)) const char PelmarVersionBlock[] = "\x01PelmarFileVersion\x02" PELMAR_FILE_VERSION;
}

namespace App::Version {

namespace {

constexpr qsizetype MaxVersionLength = 64;

// Built at run time, so the program's own search text is never taken for the
// block.
QByteArray BlockMark()
{
    QByteArray mark(1, '\x01');
    mark += "PelmarFileVersion";
    mark += '\x02';
    return mark;
}

QString ReadVersionBlock(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return {};
    const qint64 size = file.size();
    const uchar* data = file.map(0, size);
    if (!data)
        return {};
    const QByteArray mark = BlockMark();
    const uchar* end = data + size;
    const qsizetype at = QByteArrayView(data, size).indexOf(mark);
    QString version;
    if (at >= 0) {
        const uchar* p = data + at + mark.size();
        QByteArray text;
        while (p < end && *p != 0 && text.size() <= MaxVersionLength) {
            if (*p < 0x20 || *p > 0x7E)
                return {};
            text += char(*p++);
        }
        if (p < end && *p == 0)
            version = QString::fromLatin1(text);
    }
    file.unmap(const_cast<uchar*>(data));
    return version;
}

} // namespace

QString FileVersionText(const QString& fileName)
{
    const QString version = ReadVersionBlock(fileName);
    if (version.isEmpty())
        return {};
    return version + QStringLiteral("X (") + QStringLiteral("64bit") + QStringLiteral(" Release") + QStringLiteral(")");
}

QString ProgramVersionText()
{
    // The running program's file does not change while it runs; reading it
    // once spares every window and log a pass over the whole file.
    static const QString version = FileVersionText(QCoreApplication::applicationFilePath());
    return version;
}

} // namespace App::Version
