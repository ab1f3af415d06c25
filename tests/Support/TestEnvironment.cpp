#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

#include <unistd.h>

namespace TestEnvironment {

namespace {
std::unique_ptr<QTemporaryDir>& Home()
{
    static std::unique_ptr<QTemporaryDir> home;
    return home;
}

// The system's font rules and aliases with the six faces of
// fonts-dejavu-core as the only fonts (regular and bold, upright, normal
// width): "Courier New", "Tahoma" and the like resolve the same way on every
// machine. Rejecting by pattern keeps the font folders scanned.
const char* const FontSet = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont><pattern/></rejectfont>
    <acceptfont>
      <pattern><patelt name="family"><string>DejaVu Sans</string></patelt><patelt name="weight"><int>80</int></patelt>
        <patelt name="width"><int>100</int></patelt><patelt name="slant"><int>0</int></patelt></pattern>
      <pattern><patelt name="family"><string>DejaVu Sans</string></patelt><patelt name="weight"><int>200</int></patelt>
        <patelt name="width"><int>100</int></patelt><patelt name="slant"><int>0</int></patelt></pattern>
      <pattern><patelt name="family"><string>DejaVu Sans Mono</string></patelt><patelt name="weight"><int>80</int></patelt>
        <patelt name="width"><int>100</int></patelt><patelt name="slant"><int>0</int></patelt></pattern>
      <pattern><patelt name="family"><string>DejaVu Sans Mono</string></patelt><patelt name="weight"><int>200</int></patelt>
        <patelt name="width"><int>100</int></patelt><patelt name="slant"><int>0</int></patelt></pattern>
      <pattern><patelt name="family"><string>DejaVu Serif</string></patelt><patelt name="weight"><int>80</int></patelt>
        <patelt name="width"><int>100</int></patelt><patelt name="slant"><int>0</int></patelt></pattern>
      <pattern><patelt name="family"><string>DejaVu Serif</string></patelt><patelt name="weight"><int>200</int></patelt>
        <patelt name="width"><int>100</int></patelt><patelt name="slant"><int>0</int></patelt></pattern>
    </acceptfont>
  </selectfont>
</fontconfig>
)";
} // namespace

void IsolateUserFolders()
{
    if (Home())
        return;
    Home() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pelmar-test-home-XXXXXX");
    const QString home = Home()->path();
    for (const char* folder : { "/.config", "/.cache", "/.local/share", "/.local/state", "/Documents", "/tmp", "/run" })
        QDir().mkpath(home + folder);
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = home.toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_STATE_HOME", path + "/.local/state");
    qputenv("XDG_DOCUMENTS_DIR", path + "/Documents");
    qputenv("XDG_RUNTIME_DIR", path + "/run");
    qputenv("TMPDIR", path + "/tmp");
}

void UseFixedMachineSettings()
{
    qputenv("TZ", "UTC");
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LANGUAGE");

    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") && Home()) {
        const QString fonts = Home()->filePath("fonts.conf");
        QFile file(fonts);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(FontSet) > 0) {
            file.close();
            qputenv("FONTCONFIG_FILE", fonts.toUtf8());
        }
    }

    // The offscreen screen at 96 dpi, as the desktop's settings would
    // otherwise change it.
    for (const char* name : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
             "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS" })
        qunsetenv(name);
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
