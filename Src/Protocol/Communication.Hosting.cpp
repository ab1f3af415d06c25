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

QString ProgramFileName()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                      : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(path).fileName();
}

QString ProgramBaseName()
{
    return QFileInfo(ProgramFileName()).completeBaseName();
}

QString GetProgramDataFolder(const QString& subfolder)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
        + ProgramBaseName() + QLatin1Char('/') + subfolder + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

QString GetLogsFolder()
{
    return GetProgramDataFolder(QStringLiteral("Logs"));
}

} // namespace Communication::Hosting
