#pragma once

#include "Protocol.Commands.TransmissionLog.h"

#include <QList>
#include <QString>
#include <QStringList>

class TIniFile;

// Transmission logs kept in ".log" files: INI documents in Windows-1250
// (their text is ASCII), one section a log, named after its first entry's
// time and port, with the keys "Count", then "Date", "Port", "Size",
// "Direction" and "Log" followed by the entry's index from 0, entry by entry.
namespace Protocol::Commands::TransmissionLogFile {

// The first entry's time as the display shows it, " COM" and its port;
// empty for an empty log.
QString LogSectionName(const QList<TLogEntry>& log);

// Writes the log into its section of the document: a section of the same
// name has its keys replaced one by one (keys of a longer log written there
// before stay, beyond the new "Count"), other sections stay as they are.
// Nothing happens for an empty log.
void SaveLog(TIniFile& file, const QList<TLogEntry>& log);

// The log of the section: "Count" entries (0 when missing), but never more
// than the section has keys, whatever "Count" says. A missing key gives the
// zero time, port 0, data written to the device, no data.
QList<TLogEntry> LoadLog(const TIniFile& file, const QString& section);

} // namespace Protocol::Commands::TransmissionLogFile
