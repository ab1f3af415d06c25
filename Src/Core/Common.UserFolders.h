#pragma once

#include <QString>

// The per-user folders of the three programs.
namespace Common::UserFolders {

// $XDG_CONFIG_HOME when it holds an absolute path, else ~/.config.
QString ConfigHome();

// The program's settings folder, $XDG_CONFIG_HOME/Orvanta/<program name>/,
// with a trailing "/". Created with any missing parents on every call.
QString SettingsFolder(const QString& programName);

// Where a damaged file is set aside for the user to look at: beside it, as
// "<name>.uszkodzony-<date>-<time>[-n].<suffix>", a name not taken yet.
QString SetAsideName(const QString& fileName);

} // namespace Common::UserFolders
