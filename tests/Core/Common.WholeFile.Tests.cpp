// A file written whole or not at all: a failure at any step leaves the old
// file byte for byte and names the system's reason.
#include "Common.WholeFile.h"

#include "Common.Format.h"
#include "RefusingDisk.h"
#include "TestFiles.h"
#include "Translation.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <optional>
#include <unistd.h>

// Named: the file shares a combined unit with others.
namespace WholeFileTests {

namespace W = Common::WholeFile;
using TestFiles::ReadFile;
using TestFiles::WriteFile;

const QByteArray OldContent = "[Stary]\r\nKlucz=1\r\n";

class WholeFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString Path(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }
    QStringList Entries() const { return QDir(Folder.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir Folder;
};

QString Expected(const QString& fileName, const QString& reason)
{
    return Common::Format(Translate("Nie można zapisać pliku %s: %s"), fileName, reason);
}

TEST_F(WholeFileTest, EachFailureKeepsTheOldFileAndNamesItsReason)
{
    const QByteArray small = "nowy";
    const QByteArray large(100000, 'x');
    const auto bytes
        = [](const QByteArray& content) { return [content](const QString& name) { W::Write(name, content); }; };
    const auto made = [](const QByteArray& content) {
        return [content](const QString& name) {
            W::Write(name, [&](QIODevice& device) { return device.write(content) == content.size(); });
        };
    };
    const struct
    {
        const char* Case;
        const char* Name;
        std::function<void(const QString& name)> Write;
        // A disk with this much room while writing; none when empty.
        std::optional<qint64> Limit;
        // The reason told; empty: the write succeeds.
        QString Reason;
    } cases[] = {
        { "bytes replace", "a.ini", bytes(small), {}, {} },
        { "made content replaces", "a.ini", made(large), {}, {} },
        { "nothing replaces too", "a.ini", bytes({}), {}, {} },
        // Qt's commit alone renamed the empty temporary file over the old one here.
        { "a small write the disk refuses", "a.ini", bytes(small), 0, TRefusingDisk::Reason() },
        { "a write cut short", "a.ini", bytes(large), 4096, TRefusingDisk::Reason() },
        { "made content cut short", "a.ini", made(large), 4096, TRefusingDisk::Reason() },
        { "a missing folder", "brak/a.ini", bytes(small), {}, qt_error_string(ENOENT) },
        { "content that cannot be made", "a.ini",
            [](const QString& name) { W::Write(name, [](QIODevice&) { return false; }); }, {},
            Translate("nie udało się przygotować treści pliku") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const QString name = Path(c.Name);
        WriteFile(Path("a.ini"), OldContent);
        std::optional<EFileWriteError> error;
        {
            std::optional<TRefusingDisk> limit;
            if (c.Limit)
                limit.emplace(*c.Limit);
            try {
                c.Write(name);
            } catch (const EFileWriteError& e) {
                error = e;
            }
        }
        EXPECT_EQ(Entries(), QStringList { "a.ini" }) << "no temporary file is left";
        if (c.Reason.isEmpty()) {
            EXPECT_FALSE(error) << error->Message().toStdString();
            EXPECT_NE(ReadFile(name), OldContent);
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(ReadFile(Path("a.ini")), OldContent);
        EXPECT_EQ(error->FileName(), name);
        EXPECT_EQ(error->Reason(), c.Reason);
        EXPECT_EQ(error->Message(), Expected(name, c.Reason));
    }
    // What was written is what the file holds.
    W::Write(Path("a.ini"), large);
    EXPECT_EQ(ReadFile(Path("a.ini")), large);
}

TEST_F(WholeFileTest, AWriterErrorPassesAndAnOwnerOnlyFileIsClosedFromTheStart)
{
    WriteFile(Path("a.ini"), OldContent);
    EXPECT_THROW(
        W::Write(Path("a.ini"), [](QIODevice&) -> bool { throw EConvertError(QStringLiteral("zły")); }), EConvertError);
    EXPECT_EQ(ReadFile(Path("a.ini")), OldContent);

    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    W::Write(Path("tajne.ini"), "haslo", ownerOnly);
    EXPECT_EQ(QFile::permissions(Path("tajne.ini")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    EXPECT_EQ(ReadFile(Path("tajne.ini")), "haslo");
}

TEST_F(WholeFileTest, ANewFileNeverTakesANameInUseAndGoesWhenItsWriteFails)
{
    EXPECT_TRUE(W::WriteNew(Path("nowy.txt"), "jeden"));
    EXPECT_FALSE(W::WriteNew(Path("nowy.txt"), "dwa"));
    EXPECT_EQ(ReadFile(Path("nowy.txt")), "jeden");

    // A link to nowhere is a name in use, never followed.
    ASSERT_TRUE(QFile::link(Path("cel.txt"), Path("link.txt")));
    EXPECT_FALSE(W::WriteNew(Path("link.txt"), "trzy"));
    EXPECT_FALSE(QFile::exists(Path("cel.txt")));

    std::optional<EFileWriteError> error;
    {
        TRefusingDisk limit(10);
        try {
            W::WriteNew(Path("duzy.txt"), QByteArray(1000, 'x'));
        } catch (const EFileWriteError& e) {
            error = e;
        }
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), Expected(Path("duzy.txt"), TRefusingDisk::Reason()));
    EXPECT_FALSE(QFile::exists(Path("duzy.txt")));

    EXPECT_THROW(W::WriteNew(Path("brak/nowy.txt"), "x"), EFileWriteError);
}

// A write that a read-only file system refuses names that reason, not the
// file, which is writable; a file that is itself read-only is named so. The
// old content stays either way.
TEST_F(WholeFileTest, AReadOnlyFileOrFileSystemIsTheReasonNamed)
{
    const auto refusal = [](const QString& name) {
        try {
            W::Write(name, "nowy");
        } catch (const EFileWriteError& e) {
            return e.Reason();
        }
        return QString();
    };
    WriteFile(Path("a.ini"), OldContent);
    ASSERT_TRUE(QFile::setPermissions(Path("a.ini"), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    // Root writes any file; the run on a read-only disk takes that right away.
    if (::access(QFile::encodeName(Path("a.ini")).constData(), W_OK) != 0) {
        const QString reason = refusal(Path("a.ini"));
        EXPECT_TRUE(reason.contains(Path("a.ini"))) << reason.toStdString();
        EXPECT_NE(reason, qt_error_string(EROFS));
        EXPECT_EQ(ReadFile(Path("a.ini")), OldContent);
    }
    if (!RefusingDisk::OnAReadOnlyDisk())
        return;
    WriteFile(Path("b.ini"), OldContent);
    const TReadOnlyDisk readOnly;
    for (const char* name : { "b.ini", "nowy.ini" })
        EXPECT_EQ(refusal(Path(name)), qt_error_string(EROFS)) << name;
    EXPECT_EQ(ReadFile(Path("b.ini")), OldContent);
    EXPECT_EQ(Entries(), (QStringList { "a.ini", "b.ini" })) << "no temporary file is left";
}

// The same on a file system that is read-only, as a user's disk may be.
TEST(WholeFileOnAReadOnlyDisk, NamesTheSystemsReason)
{
    RefusingDisk::RunOnAReadOnlyDisk("WholeFileTest.AReadOnlyFileOrFileSystemIsTheReasonNamed");
}

// The same on a file system that is full, as a user's disk is.
TEST(WholeFileOnAFullDisk, FailsAndKeepsTheOldFileAsUnderTheLimit)
{
    RefusingDisk::RunOnAFullDisk("WholeFileTest.*:IniFileOnDisk.AFailedSaveKeepsTheOldFile");
}

} // namespace WholeFileTests
