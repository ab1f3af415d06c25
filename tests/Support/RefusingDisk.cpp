#include "RefusingDisk.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char FullDiskVariable[] = "PELMAR_FULL_DISK";
const char ReadOnlyDiskVariable[] = "PELMAR_READ_ONLY_DISK";
// How a file system hands out room.
constexpr qint64 Page = 4096;
// The run's exit code when the small file system cannot be mounted.
constexpr int NoMount = 77;
// A deadlock guard, not a time limit.
constexpr int RunLimitMs = 10 * 60 * 1000;

// Mounts the small file system of the run on a read-only disk again with
// the options.
void Remount(const QString& options)
{
    const QString mountPoint = qEnvironmentVariable(ReadOnlyDiskVariable);
    if (mountPoint.isEmpty())
        return;
    EXPECT_EQ(QProcess::execute(QStringLiteral("mount"), { QStringLiteral("-o"), options, mountPoint }), 0)
        << "mount -o " << options.toStdString();
}

} // namespace

TRefusingDisk::TRefusingDisk(qint64 bytes)
{
    if (!RefusingDisk::OnAFullDisk()) {
        FLimit.emplace(bytes);
        return;
    }
    FFiller = QDir(QDir::tempPath()).filePath(QStringLiteral("wypelnienie"));
    const int fd = ::open(QFile::encodeName(FFiller).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        ADD_FAILURE() << "cannot fill the file system: " << qt_error_string(errno).toStdString();
        return;
    }
    const QByteArray chunk(64 * 1024, 'x');
    qint64 size = 0;
    int error = 0;
    for (;;) {
        const ssize_t written = ::write(fd, chunk.constData(), size_t(chunk.size()));
        if (written > 0) {
            size += written;
            continue;
        }
        error = written < 0 ? errno : 0;
        if (error != EINTR)
            break;
    }
    EXPECT_EQ(error, ENOSPC) << "the file system was to fill up";
    // Whole pages given back: a write may use that much and no more.
    EXPECT_EQ(::ftruncate(fd, qMax<qint64>(0, size - bytes / Page * Page)), 0);
    ::close(fd);
}

TRefusingDisk::~TRefusingDisk()
{
    if (!FFiller.isEmpty())
        QFile::remove(FFiller);
}

QString TRefusingDisk::Reason()
{
    return RefusingDisk::OnAFullDisk() ? qt_error_string(ENOSPC) : TFileSizeLimit::Reason();
}

TReadOnlyDisk::TReadOnlyDisk()
{
    EXPECT_TRUE(RefusingDisk::OnAReadOnlyDisk()) << "only in the run on a read-only disk";
    Remount(QStringLiteral("remount,ro"));
}

TReadOnlyDisk::~TReadOnlyDisk()
{
    Remount(QStringLiteral("remount,rw"));
}

bool RefusingDisk::OnAFullDisk()
{
    return qEnvironmentVariableIsSet(FullDiskVariable);
}

bool RefusingDisk::OnAReadOnlyDisk()
{
    return qEnvironmentVariableIsSet(ReadOnlyDiskVariable);
}

namespace {

// Runs the tests in a mount namespace with the small file system as their
// temporary folder and the variable set to where it is mounted, through the
// launcher (fixed words put before the program, none when empty).
void RunOnASmallFileSystem(const char* filter, const char* variable, const QString& launcher)
{
    // Seen only inside the run's namespace as the small file system.
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());

    QStringList arguments;
    if (geteuid() != 0)
        arguments << QStringLiteral("--map-root-user");
    arguments << QStringLiteral("--mount") << QStringLiteral("sh") << QStringLiteral("-c")
              << QStringLiteral("mount -t tmpfs -o size=1m pelmar \"$1\" || exit %1\n"
                                "cd \"$1\" && TMPDIR=\"$1\" exec %2 \"$2\" \"--gtest_filter=$3\"")
                     .arg(NoMount)
                     .arg(launcher)
              << QStringLiteral("sh") << mountPoint.path() << QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))
              << QString::fromLatin1(filter);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The whole filter runs, whichever shard this test is in.
    for (const char* name : { "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "GTEST_FILTER" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QString::fromLatin1(variable), mountPoint.path());

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("unshare"), arguments);
    if (!run.waitForStarted())
        GTEST_SKIP() << "no unshare here: " << run.errorString().toStdString();
    ASSERT_TRUE(run.waitForFinished(RunLimitMs)) << "the run on the small file system did not end";
    const QString output = QString::fromLocal8Bit(run.readAll());
    if (run.exitCode() == NoMount || output.startsWith(QStringLiteral("unshare:")))
        GTEST_SKIP() << "no file system of its own here: " << output.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[       OK ]"))) << "no test ran: " << output.toStdString();
}

} // namespace

void RefusingDisk::RunOnAFullDisk(const char* filter)
{
    if (OnAFullDisk())
        GTEST_SKIP() << "the run on the full disk itself";
    RunOnASmallFileSystem(filter, FullDiskVariable, QString());
}

void RefusingDisk::RunOnAReadOnlyDisk(const char* filter)
{
    if (OnAReadOnlyDisk())
        GTEST_SKIP() << "the run on the read-only disk itself";
    // Root may write any file; without that right a read-only file refuses
    // a write there as it does a user's.
    const bool dropsTheRight = !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
    RunOnASmallFileSystem(filter, ReadOnlyDiskVariable,
        dropsTheRight ? QStringLiteral("setpriv --bounding-set -dac_override") : QString());
}
