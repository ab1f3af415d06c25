/*
 * Builds per-user paths from the environment and names from the clock. SettingsFolder builds on
 * ConfigHome and creates what it names, while SetAsideName only proposes a name and leaves the
 * move to its caller.
 */
#include "Common.UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace Common::UserFolders {

QString ConfigHome()
{
    // A relative path in the variable is invalid and ignored, as the XDG
    // base directory rules say.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // cleanPath drops a trailing "/", so "/data/cfg/" does not lead to a double one in
    // SettingsFolder.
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

QString SetAsideName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target;
    // The first try has no number; names taken within the same second lead to "-1", "-2" and so
    // on.
    for (int n = 0; n < 1000; ++n) {
        target = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".uszkodzony-")
            + stamp + (n > 0 ? QLatin1Char('-') + QString::number(n) : QString()) + QLatin1Char('.') + info.suffix();
        if (!QFileInfo::exists(target))
            break;
    }
    return target;
}

} // namespace Common::UserFolders
