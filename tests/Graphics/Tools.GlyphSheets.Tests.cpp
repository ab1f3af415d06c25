// The glyph-sheet generator as a developer runs it: a sheet the disk refuses
// leaves the sheet it was to replace whole, and the run says so with its exit
// code.
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString FontFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu");

// The exit code of a run into the folder; with a limit, no file of the run
// may grow past it (a write beyond fails as a full disk's would).
int RunTool(const QString& folder, qint64 fileSizeLimit = -1)
{
    QProcess tool;
    tool.setProgram(QStringLiteral(GLYPH_SHEETS_PROGRAM));
    tool.setArguments({ FontFolder, folder });
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (fileSizeLimit >= 0)
        tool.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    tool.start();
    // A deadlock guard: the run takes seconds.
    if (!tool.waitForFinished(10 * 60 * 1000) || tool.exitStatus() != QProcess::NormalExit)
        return -1;
    return tool.exitCode();
}

// Every file of the folder by name, with its bytes.
QMap<QString, QByteArray> Files(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(file.fileName(), TestFiles::ReadFile(file.filePath()));
    return files;
}

bool IsWholePng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8));
}

TEST(GlyphSheetsTool, ASheetTheDiskRefusesKeepsTheOldOneAndTheRunFails)
{
    if (!QFileInfo::exists(FontFolder + QStringLiteral("/DejaVuSansMono.ttf"))
        || !QFileInfo::exists(FontFolder + QStringLiteral("/DejaVuSansMono-Bold.ttf")))
        GTEST_SKIP() << "DejaVu Sans Mono is not installed";
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    ASSERT_EQ(RunTool(made.path()), 0);
    const QMap<QString, QByteArray> sheets = Files(made.path());
    ASSERT_GT(sheets.size(), 1);
    for (auto sheet = sheets.begin(); sheet != sheets.end(); ++sheet)
        EXPECT_TRUE(IsWholePng(sheet.value())) << sheet.key().toStdString();

    // Into a folder that holds the sheets, and into an empty one.
    QTemporaryDir kept;
    ASSERT_TRUE(kept.isValid());
    for (auto sheet = sheets.begin(); sheet != sheets.end(); ++sheet)
        TestFiles::WriteFile(QDir(kept.path()).filePath(sheet.key()), "old " + sheet.key().toLatin1());
    const QMap<QString, QByteArray> before = Files(kept.path());
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    for (const QString& folder : { kept.path(), empty.path() }) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_NE(RunTool(folder, 100), 0);
    }
    EXPECT_EQ(Files(kept.path()), before);
    EXPECT_TRUE(Files(empty.path()).isEmpty());
}

} // namespace
