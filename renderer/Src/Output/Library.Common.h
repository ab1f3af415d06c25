#pragma once

#include <QString>

// Where the library keeps its own files for the program that loaded it.
namespace Library::Common {

// The host program's file name without its extension ("Pelmar3").
QString HostProgramName();

// The host program's per-user settings folder, with a trailing "/"; created
// with any missing parents when forceCreate.
QString GetSettingsFolder(bool forceCreate);

} // namespace Library::Common
