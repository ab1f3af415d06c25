#pragma once

#include <QString>

#include <functional>

class TDeviceSession;
class TLogger;

// The program's one device session with its settings (section Komunikacja),
// and the two traffic logs: channel "PC" (the program-wide log) and channel
// "PC2" (written by the session itself), with their settings (sections
// Logowanie, Logowanie.PC and Logowanie.PC2). GUI thread only.
namespace App::Session {

inline constexpr char ChannelPC[] = "PC";
inline constexpr char ChannelPC2[] = "PC2";

// The built-in printer address of the fallback connection string; the
// default of Komunikacja / Host.
inline constexpr char DefaultHost[] = "192.168.1.100";

// Installs the log header's version text, the log viewer and the log-send
// procedure; runs once, on the first call here that needs it.
void StartUnit();

// The session, made on first use; never replaced while the program runs.
TDeviceSession& Session();
// Whether the session exists now.
bool SessionExists();
// Frees the session (its links close) and forgets it.
void FreeSession();

// The connection string of an empty "PC": serial, or TCP/IP client when
// Komunikacja / TypPolaczenia is not 0, from the fallback keys.
QString DefaultConnectionString();
// The Komunikacja value named by the channel; an empty "PC" (any case)
// gives DefaultConnectionString.
QString ReadChannelConfig(const QString& channel);
void WriteChannelConfig(const QString& channel, const QString& value);

// Copies the settings into the session; opens and closes nothing.
void ApplySessionOptions();
// Opens the main link with the "PC" string; outside the server role it then
// applies the error-handling mode and probes the printer. Failures raise.
// Callers run it inside a busy run.
void OpenSession();
// Server role only: sends the error-handling mode once to each printer that
// connects to the listening link. Called every second.
void PollConnection();
// Whether PollConnection would send the mode now.
bool ModeApplicationPending();
// Stores a serial "PC" string for the port (keeping only a valid speed) and
// opens it.
void SelectSerialPort(const QString& portName);

// "PortName" of a serial "PC" string; empty otherwise.
QString CurrentSerialPortName();
// What the status shows of the "PC" string: the serial port, ":" and the
// port when listening, else host ":" port.
QString PortText();
// The "PC" string listens. Read anew on every call.
bool IsServerRole();
// Its "Port"; 0 when that is not a number.
int ServerPort();

// The channel's logging settings, each defaulting to the general Logowanie
// value.
bool LogEnabled(const QString& channel);
bool ShowLogOnException(const QString& channel);
bool ShortenPackets(const QString& channel);
int MaxPacketLength(const QString& channel);
QString LogFolderSetting(const QString& channel);
// The settings folder followed by "Logi", without a trailing delimiter.
QString DefaultLogFolder();
// LogFolderSetting, or DefaultLogFolder when that is empty.
QString LogFolder(const QString& channel);
void SaveLogSettings(
    const QString& channel, bool enabled, bool showOnException, bool shorten, int maxLength, const QString& folder);

// A log that cannot be created is left out (nothing fails for it); the
// reason is kept in LoggerError and handed, once per call that met it, to
// LoggerErrorReport.
void CreateLoggers();
void FreeLoggers();
// Starts a new log file for a channel whose switch or folder changed.
void RefreshLoggers();
// The current log file of the channel; empty when none.
QString LogFileName(const QString& channel);
// Why the last log could not be created; empty when it could.
QString LoggerError();
TLogger* PC2Logger();

// Tells the user why a traffic log could not be created; the message names
// the file and the reason. Set by the main window; nothing while unset.
using TLoggerErrorReport = std::function<void(const QString& message)>;
extern TLoggerErrorReport LoggerErrorReport;

// "Pokaż log...": shows the "PC" log, or says that there is none and why.
void ShowLogOrSayWhy();

// A time-stamped line into the "PC" log when it exists.
void WriteLog(const QString& text);
// The operations of the "PC" log; nothing without one.
void ShowLog();
void SendLog();
void ClearLog();
void DeleteOldLogs();

// The log-send procedure: zips the file beside it (a new name when the zip
// name is taken) and hands the zip to the mail program (xdg-email); when that
// cannot start, opens the zip's folder and a mail link instead. Raises
// EFCreateError when the zip cannot be written.
void SendLogFile(const QString& fileName);

} // namespace App::Session
