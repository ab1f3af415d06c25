#pragma once

#include <QString>

namespace TestEnvironment {

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for the whole
// test process, so no test reads or writes the real user's settings or logs.
void IsolateUserFolders();

// The temporary home made by IsolateUserFolders.
QString HomeFolder();

// File permissions do not stop root: tests of read-only files skip then.
bool RunsAsRoot();

} // namespace TestEnvironment
