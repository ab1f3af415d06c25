#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace TestEnvironment {

namespace {
std::unique_ptr<QTemporaryDir>& Home()
{
    static std::unique_ptr<QTemporaryDir> home;
    return home;
}
} // namespace

void IsolateUserFolders()
{
    if (Home())
        return;
    Home() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pelmar-test-home-XXXXXX");
    const QByteArray path = Home()->path().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_DOCUMENTS_DIR", path + "/Documents");
    QDir().mkpath(Home()->path() + "/.config");
    QDir().mkpath(Home()->path() + "/Documents");
}

QString HomeFolder()
{
    return Home() ? Home()->path() : QString();
}

bool RunsAsRoot()
{
    return geteuid() == 0;
}

} // namespace TestEnvironment
