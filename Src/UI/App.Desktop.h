#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

// The program's ways out to the desktop: opening a file, folder or link with
// the desktop's viewer, and starting another program with an argument list
// (never through a shell). Each goes through a replaceable hook, so tests
// launch nothing.
namespace App::Desktop {

// True when the desktop took the link.
using TOpenUrlHook = std::function<bool(const QUrl& url)>;
// True when the program could be started; it runs on by itself.
using TStartProgramHook = std::function<bool(const QString& program, const QStringList& arguments)>;

// QDesktopServices::openUrl by default.
extern TOpenUrlHook OpenUrlHook;
// QProcess::startDetached by default.
extern TStartProgramHook StartProgramHook;

// Opens a file with the desktop's opener and watches it: the failure
// callback runs later, on the GUI thread, when the opener cannot start or
// ends with a failure (no viewer for that kind of file). The default starts
// "xdg-open"; a viewer that keeps running reports nothing.
using TOpenFileWatchedHook = std::function<void(const QString& fileName, std::function<void()> onFailure)>;
extern TOpenFileWatchedHook OpenFileWatchedHook;

bool OpenUrl(const QUrl& url);
bool OpenFile(const QString& fileName);
// Through OpenFileWatchedHook; without one, the failure callback runs at once.
void OpenFileWatched(const QString& fileName, const std::function<void()>& onFailure);
bool StartProgram(const QString& program, const QStringList& arguments);

} // namespace App::Desktop
