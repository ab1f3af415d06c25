// The text export of the record reads: bytes and a safe replace.
#include "Common.TextExport.h"

#include "Common.Exception.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace Common::TextExport;

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TextExport, LinesEndedByCrLfInWindows1250WithoutMark)
{
    EXPECT_EQ(ExportBytes({}), QByteArray());
    EXPECT_EQ(ExportBytes({ QString() }), QByteArray("\r\n"));
    EXPECT_EQ(ExportBytes({ QString::fromUtf8("Zdarzenie ł"), QString(), QStringLiteral("KONIEC") }),
        QByteArray("Zdarzenie \xb3\r\n\r\nKONIEC\r\n"));
}

TEST(TextExport, SaveReplacesTheFileAndAFailureKeepsTheOldOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("zdarzenia.txt"));
    SaveLines(path, { QStringLiteral("stary"), QStringLiteral("tekst") });
    SaveLines(path, { QString::fromUtf8("nowy ą") });
    EXPECT_EQ(ReadFile(path), QByteArray("nowy \xb9\r\n"));

    // A name that cannot be replaced (a folder holding a file) and a name
    // in a missing folder fail; what was there stays.
    const QString taken = folder.filePath(QStringLiteral("taken.txt"));
    ASSERT_TRUE(QDir().mkpath(taken));
    SaveLines(taken + QStringLiteral("/inside.txt"), { QStringLiteral("w folderze") });
    EXPECT_THROW(SaveLines(taken, { QStringLiteral("inny") }), EFCreateError);
    EXPECT_EQ(ReadFile(taken + QStringLiteral("/inside.txt")), QByteArray("w folderze\r\n"));
    EXPECT_THROW(SaveLines(folder.filePath(QStringLiteral("no/such/folder.txt")), {}), EFCreateError);
    EXPECT_EQ(ReadFile(path), QByteArray("nowy \xb9\r\n"));
}

} // namespace
