#include "App.Desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace App::Desktop {

TOpenUrlHook OpenUrlHook = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

TStartProgramHook StartProgramHook
    = [](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); };

bool OpenUrl(const QUrl& url)
{
    return OpenUrlHook && OpenUrlHook(url);
}

bool OpenFile(const QString& fileName)
{
    return OpenUrl(QUrl::fromLocalFile(fileName));
}

bool StartProgram(const QString& program, const QStringList& arguments)
{
    return StartProgramHook && StartProgramHook(program, arguments);
}

} // namespace App::Desktop
