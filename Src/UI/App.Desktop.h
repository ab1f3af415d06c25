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

bool OpenUrl(const QUrl& url);
bool OpenFile(const QString& fileName);
bool StartProgram(const QString& program, const QStringList& arguments);

} // namespace App::Desktop
