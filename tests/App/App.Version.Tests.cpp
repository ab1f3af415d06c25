/*
 * Checks the version text read out of a file's bytes, first on the running test program and then
 * on small files written to a temporary folder.
 */
#include "App.Version.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using App::Version::FileVersionText;

// A file holding a version block: start mark, version, terminating zero.
QByteArray VersionBlock(const QByteArray& version)
{
    // The zero is added as a one-byte array because appending the literal "\0" would add nothing:
    // a C string ends at its first zero.
    return QByteArray(1, '\x01') + "PelmarFileVersion" + QByteArray(1, '\x02') + version + QByteArray(1, '\0');
}

TEST(AppVersion, ProgramFileCarriesItsVersion)
{
    // The number is written out here, so a new program version needs both lines changed.
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), "3.0.0.0X (64bit Release)");
    EXPECT_EQ(App::Version::ProgramVersionText(), "3.0.0.0X (64bit Release)");
}

TEST(AppVersion, VersionBlockOfAnyFile)
{
    QTemporaryDir dir;
    // The suffix comes from the reader: the block holds only 1.2.3.4. Chopping one byte drops the
    // terminating zero. QString() also equals an empty string, so these rows accept either.
    const struct
    {
        const char* Name;
        QByteArray Content;
        QString Expected;
    } cases[] = {
        { "block", QByteArray(100, 'x') + VersionBlock("1.2.3.4") + "tail", "1.2.3.4X (64bit Release)" },
        { "no block", QByteArray("PelmarFileVersion 1.2.3.4"), QString() },
        { "empty version", VersionBlock(""), QString() },
        { "unterminated", VersionBlock("1.2").chopped(1), QString() },
        { "control byte", VersionBlock(QByteArray("1.\x03", 3)), QString() },
        { "empty file", QByteArray(), QString() },
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Content);
        file.close();
        EXPECT_EQ(FileVersionText(path), c.Expected) << c.Name;
    }
    EXPECT_EQ(FileVersionText(dir.filePath(QStringLiteral("missing"))), QString());
}

} // namespace
