#pragma once

#include <QString>

#include <functional>

// What the protocol core needs from the program that hosts it: the version
// text of log headers, the program's data folders, and the procedures that
// show and send a log file. The application installs the procedures at
// start; until then they do nothing, so tests never launch anything.
namespace Communication::Hosting {

using TLogFileProc = std::function<void(const QString& fileName)>;
using TLogNoticeProc = std::function<void(const QString& text)>;

// The version text every log header carries; empty until set.
QString VersionText();
void SetVersionText(const QString& text);

// Called by TLogger::Send with the closed log file; none by default.
TLogFileProc SendLogProc();
void SetSendLogProc(TLogFileProc proc);

// Called by TLogger::Show to open the log in the desktop's text viewer;
// none by default.
TLogFileProc ShowLogProc();
void SetShowLogProc(TLogFileProc proc);

// Called with a translated text when writing a log file fails (a full
// disk), on whichever thread was logging; once until a write succeeds
// again. None by default.
TLogNoticeProc LogWriteFailedProc();
void SetLogWriteFailedProc(TLogNoticeProc proc);

// The program file's name with and without its extension.
QString ProgramFileName();
QString ProgramBaseName();

// The user's Documents folder, the program's base name and the subfolder,
// ending with "/"; created when missing.
QString GetProgramDataFolder(const QString& subfolder);

// GetProgramDataFolder("Logs"), but the folders it creates are the
// owner's alone: logs hold everything the printer was told.
QString GetLogsFolder();

// Creates the folder and its missing parents with access for the owner
// only (0700); folders that exist keep their permissions. False when the
// folder does not exist afterwards.
bool MakeOwnerOnlyFolder(const QString& folder);

} // namespace Communication::Hosting
