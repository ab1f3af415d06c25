/*
 * Checks TLogger against real files in a temporary folder, along with the Communication::Logger
 * procedures that act on one process-wide logger. A test typically logs a few lines, reads the raw
 * bytes back through Lines and compares them, allowing for the first line that the logger itself
 * writes when it creates or clears a file. The host hooks, the version text and the process-wide
 * logger are global state, so the fixture resets them after each test. The packet text test needs
 * no file and stands outside the fixture.
 */
#include "Communication.Logger.h"

#include "Common.Exception.h"
#include "Common.Windows1250.h"
#include "Communication.Hosting.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace {

// Opens without text translation, so callers see the CRs and the encoded bytes as they lie on
// disk. The check is non-fatal because a fatal one cannot be used in a function that returns a
// value.
QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

// Dropping the final LF keeps split from adding an empty last element: "a\r\nb\r\n" becomes "a\r"
// and "b\r". The size is therefore the number of lines, the logger's first one included.
QList<QByteArray> Lines(const QString& fileName)
{
    QByteArray content = ReadAll(fileName);
    EXPECT_TRUE(content.endsWith("\r\n"));
    content.chop(1); // every line keeps its CR
    return content.split('\n');
}

// Matches a prefix such as "[2024-01-02 10:11:12,345] ", 26 characters with the closing space;
// lfSpaces indents by the same width.
const QRegularExpression DateTimePrefix(QStringLiteral("^\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2},\\d{3}\\] "));

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // Must precede the making of a logger, whose first line contains this text.
        Communication::Hosting::SetVersionText("3.0.0X (64bit Release)");
    }
    void TearDown() override
    {
        // The hooks set by tests capture local variables by reference, so they may not outlive the
        // test body for long.
        Communication::Hosting::SetSendLogProc(nullptr);
        Communication::Hosting::SetShowLogProc(nullptr);
        Communication::Hosting::SetLogWriteFailedProc(nullptr);
        Communication::Hosting::SetVersionText(QString());
        // Frees the process-wide logger while its folder still exists; Folder is destroyed only
        // after TearDown.
        Communication::Logger::SetLogger(nullptr);
    }

    QString Path(const QString& name) const { return Folder.filePath(name); }

    // Removed with its contents on destruction; every test gets a fresh fixture and so an empty
    // folder.
    QTemporaryDir Folder;
};

} // namespace

TEST_F(LoggerTest, LinePrefixesEncodingAndLineEnds)
{
    const QString fileName = Path("sub/dir/test.log");
    {
        // The inner scope destroys the logger before the file is read.
        TLogger logger(fileName);
        logger.Log("-> zażółć", lfDateAndTime);
        logger.Log("ciąg dalszy", lfSpaces);
        logger.Log("Ж tekst", lfTextOnly);
    }
    const QList<QByteArray> lines = Lines(fileName);
    ASSERT_EQ(lines.size(), 4);
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.endsWith('\r'));
    const QString header = QString::fromLatin1(lines[0]);
    EXPECT_TRUE(DateTimePrefix.match(header).hasMatch()) << lines[0].constData();
    EXPECT_TRUE(header.endsWith(Communication::Hosting::ProgramFileName() + ". Wersja 3.0.0X (64bit Release)\r"))
        << lines[0].constData();
    EXPECT_TRUE(DateTimePrefix.match(QString::fromLatin1(lines[1])).hasMatch());
    // Each Polish letter takes one byte in Windows-1250: BF, F3, B3 and E6 are the last four
    // letters of the word. The Cyrillic letter below has no code there and turns into "?".
    EXPECT_TRUE(lines[1].endsWith("-> za\xBF\xF3\xB3\xE6\r")); // Windows-1250
    EXPECT_EQ(lines[2], QByteArray(26, ' ') + "ci\xB9g dalszy\r");
    EXPECT_EQ(lines[3], "? tekst\r"); // replaced, not dropped
}

// Logs hold everything the printer was told: the folders a logger makes
// and its file are the owner's alone.
TEST_F(LoggerTest, TheFileAndTheFoldersItMakesAreTheOwnersAlone)
{
    const QString fileName = Path("made/here/test.log");
    {
        TLogger logger(fileName);
    }
    // QFile::permissions also reports what the current user may do, in separate flags. The mask
    // leaves only the owner, group and other bits, so the results can be compared for equality.
    const auto mode = [](const QString& path) {
        return QFile::permissions(path)
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                | QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ExeOwner);
    };
    const auto ownerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    EXPECT_EQ(mode(Path("made")), ownerFolder);
    EXPECT_EQ(mode(Path("made/here")), ownerFolder);
    EXPECT_EQ(mode(fileName), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // An older file emptied for a new log is closed to others too.
    ASSERT_TRUE(QFile::setPermissions(
        fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    {
        // Opening an existing file leaves its mode as it was, so the logger has to narrow the
        // permissions itself.
        TLogger logger(fileName);
    }
    EXPECT_EQ(mode(fileName), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A write that fails (the disk is full: here the process may not make the
// file any longer) is told once, the lines meanwhile are counted, and the
// log goes on when there is room again.
TEST_F(LoggerTest, AFullDiskIsToldOnceAndTheLogGoesOnWhenThereIsRoom)
{
    QStringList notices;
    Communication::Hosting::SetLogWriteFailedProc([&](const QString& text) { notices << text; });
    TLogger logger(Path("full.log"));
    logger.Log("before");
    // Read while the logger is still open, so the line must already have reached the file when Log
    // returned; the limit below is worked out from this size.
    const qint64 size = QFileInfo(logger.FileName()).size();

    {
        TFileSizeLimit limit(size + 10); // room for a part of the next line only
        // The first of these lines gets 10 bytes into the file and the other four none, yet all
        // five count as lost.
        for (int i = 0; i < 5; ++i)
            logger.Log(QStringLiteral("lost %1").arg(i));
    }

    ASSERT_EQ(notices.size(), 1);
    // Only the text around the parentheses is compared, since the reason inside depends on the
    // system.
    EXPECT_TRUE(notices[0].startsWith("Nie można zapisać dziennika transmisji " + logger.FileName() + " ("))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].endsWith("). Wiersze dziennika są pomijane, dopóki zapis znów się nie powiedzie."))
        << notices[0].toStdString();

    logger.Log("after");
    const QList<QByteArray> lines = Lines(logger.FileName());
    // The first line, "before", the 10-byte stub, the count of skipped lines and "after".
    ASSERT_EQ(lines.size(), 5) << ReadAll(logger.FileName()).constData();
    EXPECT_TRUE(lines[1].endsWith("before\r"));
    // The part of a line that went in ends where it stopped.
    EXPECT_EQ(lines[2].size(), 10 + 1);
    // Decoded first because the file holds Windows-1250 bytes, not UTF-8.
    EXPECT_TRUE(Common::Windows1250::Decode(lines[3]).contains(
        "Pominięto 5 wierszy dziennika: zapis do pliku się nie powiódł ("))
        << lines[3].constData();
    EXPECT_TRUE(lines[4].endsWith("after\r"));
    EXPECT_EQ(notices.size(), 1);
}

// One packet shows at most 64 KiB of printable text, then its full length;
// a shorter cut the user chose keeps its own form.
TEST(PacketText, LongPacketsAreCut)
{
    using Communication::Logger::MaxLoggedPacketText;
    using Communication::Logger::PacketText;
    EXPECT_EQ(PacketText("\x1BP#v\x1B\\", 0), "<ESC>P#v<ESC>\\");
    // A cut of 0 means the user set none. Otherwise it counts bytes: 25 with a cut of 10 leaves 15
    // for the tail.
    EXPECT_EQ(PacketText(QByteArray(25, 'a'), 10), QString(10, 'a') + " …(+15 B)");

    const QByteArray huge(16 * 1024 * 1024, '\x01');
    const QString text = PacketText(huge, 0);
    EXPECT_TRUE(text.endsWith("… (16777216 bajtów)")) << text.right(40).toStdString();
    const QString shown = text.chopped(QStringLiteral("… (16777216 bajtów)").size());
    EXPECT_LE(shown.size(), MaxLoggedPacketText);
    // Each byte shows as the five characters of "<SOH>". The limit is 65536, so 13107 whole marks
    // fit, 65535 characters; one mark fewer would give 65530 and fail here.
    EXPECT_GT(shown.size(), MaxLoggedPacketText - 6);
    EXPECT_TRUE(shown.endsWith("<SOH>")) << shown.right(12).toStdString(); // whole bytes only

    // Printable bytes fill the whole width.
    EXPECT_EQ(PacketText(QByteArray(MaxLoggedPacketText + 1, 'x'), 0),
        QString(MaxLoggedPacketText, 'x') + "… (65537 bajtów)");
    // Exactly at the limit nothing is cut and no tail is added; one byte more brings the tail with
    // the full length.
    EXPECT_EQ(PacketText(QByteArray(MaxLoggedPacketText, 'x'), 0), QString(MaxLoggedPacketText, 'x'));
    // The user's own shorter cut wins.
    EXPECT_EQ(PacketText(huge, 4), "<SOH><SOH><SOH><SOH> …(+16777212 B)");
}

TEST_F(LoggerTest, CreateEmptiesAnExistingFileAndFailsClearly)
{
    const QString fileName = Path("old.log");
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content\r\nmore\r\n");
    }
    {
        TLogger logger(fileName);
    }
    EXPECT_EQ(Lines(fileName).size(), 1);

    // An ordinary file where the log's folder should be, so the folder cannot be made and the
    // constructor has to throw.
    QFile blocker(Path("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(TLogger(Path("not-a-folder/x.log")), EFCreateError);
}

TEST_F(LoggerTest, ClearLeavesOnlyTheFirstLine)
{
    TLogger logger(Path("a.log"));
    logger.Log("one");
    logger.Log("two");
    logger.Clear();
    // The remaining line is the logger's own first line, and the logger stays usable: the next Log
    // lands right behind it.
    EXPECT_EQ(Lines(logger.FileName()).size(), 1);
    logger.Log("three");
    const QList<QByteArray> lines = Lines(logger.FileName());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith("three\r"));
}

TEST_F(LoggerTest, SendClosesCallsTheHostAndReopens)
{
    TLogger logger(Path("send.log"));
    logger.Log("before");

    // Without a procedure nothing changes and logging goes on.
    logger.Send();
    logger.Log("after");
    EXPECT_EQ(Lines(logger.FileName()).size(), 3);

    QByteArray seen;
    // The hook reads the file by name while Send is running, so what was logged earlier has to be
    // on disk by then.
    Communication::Hosting::SetSendLogProc([&](const QString& fileName) {
        seen = ReadAll(fileName);
        // Called on the same thread from inside Send, so Log may neither block on the running Send
        // nor write to the closed file; the line is held back until the reopen.
        logger.Log("while sending"); // kept and appended after the reopen
    });
    logger.Send();
    // The file may only have grown since the hook read it: what was seen must still be its
    // beginning.
    EXPECT_EQ(seen, ReadAll(logger.FileName()).left(seen.size()));
    logger.Log("reopened");
    QList<QByteArray> lines = Lines(logger.FileName());
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[3].endsWith("while sending\r"));
    EXPECT_TRUE(lines[4].endsWith("reopened\r"));

    // The exception passes through Send to the caller, but the file must be reopened on that path
    // as well, as the next line shows.
    Communication::Hosting::SetSendLogProc([](const QString&) { throw EAbort("mail failed"); });
    EXPECT_THROW(logger.Send(), EAbort);
    logger.Log("still open");
    lines = Lines(logger.FileName());
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[5].endsWith("still open\r"));
}

TEST_F(LoggerTest, ShowGoesThroughTheHostHook)
{
    TLogger logger(Path("show.log"));
    logger.Show(); // no hook: nothing happens
    QString shown;
    Communication::Hosting::SetShowLogProc([&](const QString& fileName) { shown = fileName; });
    logger.Show();
    EXPECT_EQ(shown, logger.FileName());
}

TEST_F(LoggerTest, DeleteOldLogsDeletesOnlyTheProgramsOwnLogs)
{
    const QString program = Communication::Hosting::ProgramBaseName();
    const QString older1 = program + " 2024-01-02 10\u00B711\u00B712,345.log";
    const QString older2 = program + " 2024-01-03 10\u00B711\u00B712,346 PC2.log";
    // Each name misses in one respect: no program name, another extension, another program's name,
    // or no date and time after the name.
    const QStringList kept = { "notes.log", "report.txt", program + " 2024-01-02 10\u00B711\u00B712,345.txt",
        "Other 2024-01-02 10\u00B711\u00B712,345.log", program + " diary.log" };
    const QStringList all = QStringList(kept) << older1 << older2;
    for (const QString& name : all) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // A folder and a link named like logs stay, and so does the link's target.
    ASSERT_TRUE(QDir(Folder.path()).mkdir(program + " 2024-01-04 10\u00B711\u00B712,347.log"));
    // The link's target is also in the kept list, so the loop below proves that deleting did not
    // follow the link.
    ASSERT_TRUE(QFile::link(Path("notes.log"), Path(program + " 2024-01-05 10\u00B711\u00B712,348.log")));

    // The logger's own file has the same form of name as the old logs and must survive only
    // because it is in use.
    TLogger logger(Communication::Logger::MakeLogFileName(Folder.path()));
    logger.DeleteOldLogs();

    EXPECT_TRUE(QFile::exists(logger.FileName()));
    EXPECT_FALSE(QFile::exists(Path(older1)));
    EXPECT_FALSE(QFile::exists(Path(older2)));
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(Path(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(Path(program + " 2024-01-04 10\u00B711\u00B712,347.log")).isDir());
    EXPECT_TRUE(QFileInfo(Path(program + " 2024-01-05 10\u00B711\u00B712,348.log")).isSymLink());
}

// Both channels log into one folder: deleting old logs from one must not
// unlink the other's live file, also when it was opened through another path
// to the same folder. Once that logger is gone its file is an old log.
TEST_F(LoggerTest, DeleteOldLogsSparesEveryLiveLoggersFile)
{
    ASSERT_TRUE(QDir(Folder.path()).mkdir("logs"));
    ASSERT_TRUE(QFile::link(Path("logs"), Path("alias")));
    const QString name = Communication::Logger::MakeLogFileName(Path("logs"));
    // Both names come from one time stamp, so only the endings PC and PC2 keep the two files
    // apart.
    const QString pcName = QString(name).replace(".log", " PC.log");
    // Through the link, this path differs as text from what a listing of "logs" shows, though the
    // file is the same. Comparing path strings would not recognise it as live.
    const QString pc2Name = QString(name).replace(Path("logs"), Path("alias")).replace(".log", " PC2.log");
    const QString older
        = Path("logs/" + Communication::Hosting::ProgramBaseName() + " 2024-01-02 10\u00B711\u00B712,345 PC.log");
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    Communication::Logger::SetLogger(std::make_unique<TLogger>(pcName));
    // Not the process-wide logger, so the deletion has to know of live loggers beyond the one it
    // is called through.
    auto pc2 = std::make_unique<TLogger>(pc2Name);
    Communication::Logger::DeleteOldLogs();
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_TRUE(QFile::exists(pcName));
    ASSERT_TRUE(QFile::exists(pc2Name));
    // An unlinked file can still be written through its open handle, so the line is read back by
    // name to prove that the name still leads to the live file.
    pc2->Log("still written");
    EXPECT_TRUE(Lines(pc2Name).value(1).endsWith("still written\r"));

    // Destroying the logger ends the protection of its file, and the next deletion takes it; the
    // process-wide logger's file stays.
    pc2.reset();
    Communication::Logger::DeleteOldLogs();
    EXPECT_FALSE(QFile::exists(pc2Name));
    EXPECT_TRUE(QFile::exists(pcName));
}

TEST_F(LoggerTest, LogFileNames)
{
    const QString first = Communication::Logger::MakeLogFileName(Folder.path());
    // Names are told apart by their milliseconds, so the clock must move on between the two calls.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A closing slash must not lead to a double one; the pattern below allows exactly one before
    // the program name.
    const QString second = Communication::Logger::MakeLogFileName(Folder.path() + "/");
    // Folder and program name are escaped because they may contain characters with a meaning in a
    // pattern.
    const QRegularExpression form(
        QStringLiteral("^%1/%2 \\d{4}-\\d{2}-\\d{2} \\d{2}\u00B7\\d{2}\u00B7\\d{2},\\d{3}\\.log$")
            .arg(QRegularExpression::escape(Folder.path()),
                QRegularExpression::escape(Communication::Hosting::ProgramBaseName())));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);

    // Without a folder: the program's logs folder under the Documents folder.
    const QString defaulted = Communication::Logger::MakeLogFileName(QString());
    const QString logs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/"
        + Communication::Hosting::ProgramBaseName() + "/Logs/";
    EXPECT_TRUE(defaulted.startsWith(logs)) << defaulted.toStdString();
    // The folder must exist once the name is returned, although no logger was created for it.
    EXPECT_TRUE(QFileInfo(logs).isDir());
}

TEST_F(LoggerTest, GlobalLoggerProcedures)
{
    // Without a logger every procedure does nothing.
    Communication::Logger::Log("nobody listens");
    Communication::Logger::ClearLog();
    Communication::Logger::SendLog();
    Communication::Logger::ShowLog();
    Communication::Logger::DeleteOldLogs();
    EXPECT_EQ(Communication::Logger::GetLogger(), nullptr);

    const QString fileName = Path("global.log");
    Communication::Logger::SetLogger(std::make_unique<TLogger>(fileName));
    ASSERT_NE(Communication::Logger::GetLogger(), nullptr);
    Communication::Logger::Log("line", lfTextOnly);
    // value(1) gives an empty array when the line is missing, so the check fails without reading
    // out of range.
    EXPECT_EQ(Lines(fileName).value(1), "line\r");
    Communication::Logger::ClearLog();
    EXPECT_EQ(Lines(fileName).size(), 1);
    // SetLogger owns the logger it was given, so passing nullptr destroys it; the Log that follows
    // must leave the file unchanged.
    Communication::Logger::SetLogger(nullptr);
    Communication::Logger::Log("after free", lfTextOnly);
    EXPECT_EQ(Lines(fileName).size(), 1);
}

TEST_F(LoggerTest, LinesFromManyThreadsNeverInterleave)
{
    Communication::Logger::SetLogger(std::make_unique<TLogger>(Path("threads.log")));
    constexpr int Threads = 4;
    constexpr int PerThread = 500;
    const QString payload(200, QLatin1Char('x'));
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it while threads are running; the rest
        // may go by reference, as the threads are joined before those variables end.
        writers.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                Communication::Logger::Log(QString::number(t) + payload, lfTextOnly);
        });
    }
    for (auto& writer : writers)
        writer.join();
    // The name has to be fetched before SetLogger(nullptr) destroys the logger.
    const QString fileName = Communication::Logger::GetLogger()->FileName();
    Communication::Logger::SetLogger(nullptr);
    const QList<QByteArray> lines = Lines(fileName);
    ASSERT_EQ(lines.size(), 1 + Threads * PerThread);
    // Each line is one digit, 200 payload characters and the CR, 202 bytes in all. Two writes
    // running into each other would change some length; the order among the threads is left open.
    for (int i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].size(), 1 + payload.size() + 1) << i;
}
