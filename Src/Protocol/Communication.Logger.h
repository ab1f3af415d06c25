#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class QFile;

// The prefix of a log line.
enum TLoggerFlag
{
    lfDateAndTime, // "[YYYY-MM-DD HH:NN:SS,ZZZ] "
    lfSpaces, // 26 blanks, the width of the date-and-time prefix
    lfTextOnly
};

// One traffic log file: Windows-1250 text with CR LF line ends. Its first
// line names the program and its version. Every method may be called from any
// thread (communication threads log too); lines never interleave.
//
// A line that cannot be written (a full disk) is dropped: the first such
// failure is told once through the host's log-write-failed procedure
// (Communication::Hosting), and the first line written again is preceded by
// one that counts the lines lost.
class TLogger
{
public:
    // Creates the folder when missing and the file, emptying an existing one,
    // both for the owner alone; raises EFCreateError when the file cannot be
    // created.
    explicit TLogger(const QString& fileName);
    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    const QString& FileName() const { return FFileName; }

    // Characters Windows-1250 lacks are written as "?".
    void Log(const QString& text, TLoggerFlag flag = lfDateAndTime);

    // Hands the file to the host's show procedure (Communication::Hosting).
    void Show();

    // With a host send procedure: closes the file, calls the procedure with
    // its name and reopens it for appending, also when the procedure throws
    // (the exception then goes on). Lines logged meanwhile are kept and
    // appended after the reopen. Without a procedure nothing happens.
    void Send();

    // Empties the file and writes the first line again.
    void Clear();

    // Deletes the program's other log files in this log's folder: regular
    // files named like MakeLogFileName names them (program name, opening
    // time, optional channel) with this log's extension. Files that any live
    // logger still writes (the other channel's log) stay, and so does
    // anything else in a folder the user chose and files that cannot be
    // deleted.
    void DeleteOldLogs();
    // The same files, only those last written before the moment.
    void DeleteLogsOlderThan(const QDateTime& moment);

private:
    // The program's other log files DeleteOldLogs takes.
    QFileInfoList OldLogs() const;
    void WriteHeader();
    // A text to tell the user when this write began a run of failures.
    QString WriteLine(const QByteArray& line);
    bool WriteWhole(const QByteArray& bytes);
    static void Tell(const QString& notice);

    const QString FFileName;
    QStringList FRegisteredPaths; // in the registry of live loggers' files
    std::unique_ptr<QFile> FFile;
    std::recursive_mutex FLock;
    QByteArray FPending; // lines logged while Send has the file closed
    qint64 FLostLines = 0; // lines dropped since writing last failed
    QString FLostReason;
    bool FLineCut = false; // a failed write left part of a line
};

// The program-wide log, which the links, their threads and the main channel
// of the device session write to. The application sets it; every procedure
// here does nothing while there is none.
namespace Communication::Logger {

// Takes ownership; replaces (and frees) the previous logger. Pass nullptr to
// free it. A line being written on another thread meanwhile still completes.
void SetLogger(std::unique_ptr<TLogger> logger);
// The current logger or nullptr; valid until the next SetLogger.
TLogger* GetLogger();

void Log(const QString& text, TLoggerFlag flag = lfDateAndTime);
void ShowLog();
void SendLog();
void ClearLog();
void DeleteOldLogs();

// The most characters of one packet a log line shows.
inline constexpr qsizetype MaxLoggedPacketText = 64 * 1024;

// A packet's data as a log line shows it: the printable form of its first
// maxLength bytes (all when maxLength is 0 or less) followed by " …(+N B)"
// with the bytes left out; a printable form longer than MaxLoggedPacketText
// is cut there and followed by "… (N bajtów)" with the packet's full length.
QString PacketText(const QByteArray& data, int maxLength);

// A new log file name: the folder (the logs folder of Communication::Hosting
// when empty), the program's base name, a blank, the current date and time
// "YYYY-MM-DD HH·NN·SS,ZZZ" (":" replaced by "·") and ".log".
QString MakeLogFileName(const QString& folder);

} // namespace Communication::Logger
