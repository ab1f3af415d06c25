#include "Library.Common.h"

#include "Common.UserFolders.h"

#include <QCoreApplication>
#include <QDir>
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
    const QString folder
        = ::Common::UserFolders::ConfigHome() + QStringLiteral("/Orvanta/") + HostProgramName() + QLatin1Char('/');
    if (forceCreate)
        QDir().mkpath(folder);
    return folder;
}

} // namespace Library::Common
