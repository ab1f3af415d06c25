/*
 * Keeps the version text and the host's log procedures in one static record behind a mutex, and
 * works out where the program's data and logs go. The getters return copies made under the lock,
 * so a caller runs a procedure with the lock released, and that procedure may call a setter.
 * Folder paths join Documents, the program's base name and a subfolder.
 */
#include "Communication.Hosting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

namespace Communication::Hosting {

namespace {

struct THostState
{
    std::mutex Lock;
    QString VersionText;
    TLogFileProc SendLog;
    TLogFileProc ShowLog;
    TLogNoticeProc LogWriteFailed;
};

THostState& State()
{
    static THostState state;
    return state;
}

} // namespace

QString VersionText()
{
    std::lock_guard guard(State().Lock);
    return State().VersionText;
}

void SetVersionText(const QString& text)
{
    std::lock_guard guard(State().Lock);
    State().VersionText = text;
}

TLogFileProc SendLogProc()
{
    std::lock_guard guard(State().Lock);
    return State().SendLog;
}

void SetSendLogProc(TLogFileProc proc)
{
    std::lock_guard guard(State().Lock);
    State().SendLog = std::move(proc);
}

TLogFileProc ShowLogProc()
{
    std::lock_guard guard(State().Lock);
    return State().ShowLog;
}

void SetShowLogProc(TLogFileProc proc)
{
    std::lock_guard guard(State().Lock);
    State().ShowLog = std::move(proc);
}

TLogNoticeProc LogWriteFailedProc()
{
    std::lock_guard guard(State().Lock);
    return State().LogWriteFailed;
}

void SetLogWriteFailedProc(TLogNoticeProc proc)
{
    std::lock_guard guard(State().Lock);
    State().LogWriteFailed = std::move(proc);
}

QString ProgramFileName()
{
    // Without an application object, the kernel's link to the running binary supplies the name.
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                      : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(path).fileName();
}

QString ProgramBaseName()
{
    // Only the last suffix goes: "tool.v2.bin" gives "tool.v2".
    return QFileInfo(ProgramFileName()).completeBaseName();
}

namespace {

QString ProgramDataFolderPath(const QString& subfolder)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + ProgramBaseName()
        + QLatin1Char('/') + subfolder + QLatin1Char('/');
}

} // namespace

QString GetProgramDataFolder(const QString& subfolder)
{
    const QString folder = ProgramDataFolderPath(subfolder);
    QDir().mkpath(folder);
    return folder;
}

QString GetLogsFolder()
{
    const QString folder = ProgramDataFolderPath(QStringLiteral("Logs"));
    MakeOwnerOnlyFolder(folder);
    return folder;
}

bool MakeOwnerOnlyFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    // Walks up to the nearest existing folder, listing the topmost missing one first so that each
    // mkdir finds its parent. With only /home/u present, /home/u/A/Logs yields /home/u/A, then
    // /home/u/A/Logs. The root is its own parent, which ends the walk.
    for (QString at = path; !QFileInfo(at).isDir(); at = QFileInfo(at).absolutePath()) {
        missing.prepend(at);
        if (QFileInfo(at).absolutePath() == at)
            break;
    }
    for (const QString& at : std::as_const(missing))
        QDir().mkdir(at, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Asks the disk, so a folder another process made meanwhile counts too.
    return QFileInfo(path).isDir();
}

} // namespace Communication::Hosting
