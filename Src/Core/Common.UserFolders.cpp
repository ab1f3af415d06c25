#include "Common.UserFolders.h"

#include <QDir>

namespace Common::UserFolders {

QString ConfigHome()
{
    // A relative path in the variable is invalid and ignored, as the XDG
    // base directory rules say.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString SettingsFolder(const QString& programName)
{
    const QString folder = ConfigHome() + QStringLiteral("/Orvanta/") + programName + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

} // namespace Common::UserFolders
