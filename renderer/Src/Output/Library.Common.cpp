#include "Library.Common.h"

#include "Common.UserFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace Library::Common {

QString HostProgramName()
{
    // The library may run before its host has an application object.
    QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty() && QCoreApplication::instance())
        program = QCoreApplication::applicationFilePath();
    const QString name = QFileInfo(program).completeBaseName();
    return name.isEmpty() ? QStringLiteral("ORVPrintoutRendering") : name;
}

QString GetSettingsFolder(bool forceCreate)
{
    // The same folder as the host's own settings, made only when asked for.
    if (forceCreate)
        return ::Common::UserFolders::SettingsFolder(HostProgramName());
    return ::Common::UserFolders::ConfigHome() + QStringLiteral("/Orvanta/") + HostProgramName() + QLatin1Char('/');
}

} // namespace Library::Common
