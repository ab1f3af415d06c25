/*
 * Passes each request for the desktop to a function object that can be replaced or emptied at run
 * time. A file path becomes a file URL and takes the same hook as a link. A watched opening runs
 * its own process instead and learns the outcome from its signals. An emptied hook counts as a
 * failure, told by a false result or by the callback.
 */
#include "App.Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <memory>

namespace App::Desktop {

TOpenUrlHook OpenUrlHook = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

TStartProgramHook StartProgramHook
    = [](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); };

TOpenFileWatchedHook OpenFileWatchedHook = [](const QString& fileName, std::function<void()> onFailure) {
    // Owned by the application, so that it goes at the latest with it.
    auto* opener = new QProcess(QCoreApplication::instance());
    // Both connections below hold their own copy of the lambda; the shared flag lets onFailure run
    // once at most.
    auto failed = std::make_shared<bool>(false);
    const auto fail = [failed, onFailure] {
        if (*failed)
            return;
        *failed = true;
        if (onFailure)
            onFailure();
    };
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, fail](QProcess::ProcessError error) {
        // A crash is left to the finished signal. A failed start emits no such signal, so this
        // branch must also dispose of the process.
        if (error != QProcess::FailedToStart)
            return;
        fail();
        opener->deleteLater();
    });
    QObject::connect(
        opener, &QProcess::finished, opener, [opener, fail](int exitCode, QProcess::ExitStatus exitStatus) {
            if (exitStatus != QProcess::NormalExit || exitCode != 0)
                fail();
            opener->deleteLater();
        });
    opener->start(QStringLiteral("xdg-open"), { fileName });
};

bool OpenUrl(const QUrl& url)
{
    return OpenUrlHook && OpenUrlHook(url);
}

bool OpenFile(const QString& fileName)
{
    return OpenUrl(QUrl::fromLocalFile(fileName));
}

void OpenFileWatched(const QString& fileName, const std::function<void()>& onFailure)
{
    if (OpenFileWatchedHook)
        OpenFileWatchedHook(fileName, onFailure);
    else if (onFailure)
        onFailure();
}

bool StartProgram(const QString& program, const QStringList& arguments)
{
    return StartProgramHook && StartProgramHook(program, arguments);
}

} // namespace App::Desktop
