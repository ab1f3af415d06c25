#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One answer of the printer to a "?m" request: a piece of one entry of the
// log it recorded on one of its own ports.
struct TTransmissionLogEntry
{
    bool IsData = false; // the answer carries an entry: TotalSize > 0
    int COMNumber = -1; // -1 when missing or not a number
    bool SentByPC = false; // direction 0: data the device received from the computer
    QString DateTimeStr; // "YYYY-MM-DD HH:NN:SS:ZZZ"
    int TotalSize = 0;
    int DataOffset = 0; // of this piece within the entry
    int DataSize = 0; // of this piece
    QString HexData; // two digits a byte; only when DataSize > 0
};

// One entry of a log as the view shows, replays and keeps it in files.
struct TLogEntry
{
    int COMNumber = 0;
    bool SentByPC = false; // written to the device; else sent by it
    TDateTime DateTime = 0;
    QByteArray DataRaw;

    bool operator==(const TLogEntry&) const = default;
};

// The traffic that the printer recorded on one of its serial ports: the
// "?m" requests, their answers and time stamps, the display of a log and
// the plan of its replay. Pure functions.
namespace Protocol::Commands::TransmissionLog {

// Mode 0 asks for the first entry, 1 for the next piece or entry, 2 deletes
// the port's log: Mode, ";", Port, "?m".
QByteArray BuildLogQuery(int mode, int port);

// Reads after "?m": the port up to "/", the direction up to "/", the time
// stamp up to CR, the total, offset and piece sizes each up to "/" and,
// when the piece has bytes, the hexadecimal data up to CR. A field that is
// not a number takes its default; an answer without "?m" carries nothing.
TTransmissionLogEntry ParseLogEntry(const QString& answer);

// The date and time at fixed positions (year 1-4, month 6-7, day 9-10, hour
// 12-13, minute 15-16, second 18-19, milliseconds 21-23), the characters
// between them not looked at; 0 when a piece is no number or the date or
// time does not exist.
TDateTime ParseLogTime(const QString& text);

// "YYYY-MM-DD HH:NN:SS:ZZZ", with ":" whatever the locale; a value that is
// no date reads as the zero date.
QString FormatLogTime(TDateTime dateTime);

// Each byte as two upper-case hexadecimal digits, no separators.
QString DataToHex(const QByteArray& data);
// Each pair of characters from the start as one byte (0 for a pair that is
// not hexadecimal); a trailing odd character is ignored.
QByteArray HexToData(const QString& text);

// Adds an answer to the log: a piece at an offset other than 0 continues the
// last entry, any other starts a new one with the answer's port, direction
// and time. False (and the log unchanged) when the answer carries no entry.
bool AddAnswerToLog(QList<TLogEntry>& log, const TTransmissionLogEntry& answer);

// The two display lines of an entry: its time, " COM" and the port, "W" for
// data written to the device or "R" for data it sent, " Size=" and the byte
// count; then the data in the readable sequence notation.
QStringList FormatLogEntry(const TLogEntry& entry);
// The display lines of every entry, joined by line feeds.
QString FormatLog(const QList<TLogEntry>& log);

// The entry's data holds "?m": the device's record of a log request, which a
// replay passes over.
bool IsLogRequest(const TLogEntry& entry);

// The replay's wait before entry index: the difference in whole
// milliseconds between its time and the one of the entry before it (also
// one the replay passes over); 0 for the first entry.
qint64 ReplayGapMs(const QList<TLogEntry>& log, qsizetype index);

// The longest single sleep of a replay's wait.
constexpr int MaxSleepStepMs = 100;

// A device-sent entry is awaited up to what this returns: ESC "\" when the
// entry's first ESC "\" ends it (a frame whose length the printer's answer
// need not repeat), else nothing and the entry's length counts.
QByteArray AwaitedTerminator(const QByteArray& data);

} // namespace Protocol::Commands::TransmissionLog
