#pragma once

#include <QString>

namespace TestEnvironment {

// Points HOME, the XDG folders and TMPDIR at a fresh temporary folder for the
// whole test process, so no test reads or writes the real user's settings
// or logs, and nothing a test leaves behind reaches the next run.
void IsolateUserFolders();

// What the machine would otherwise decide for the tests, each set the same
// way everywhere: the time zone (UTC), the locale (C.UTF-8), the fonts
// (the DejaVu families the set-up script installs, unless FONTCONFIG_FILE
// already names a font set), and a screen without scaling, style or theme
// from the desktop. Call it after IsolateUserFolders and before the
// application object exists.
void UseFixedMachineSettings();

// The temporary home made by IsolateUserFolders.
QString HomeFolder();

// File permissions do not stop root: tests of read-only files skip then.
bool RunsAsRoot();

} // namespace TestEnvironment
