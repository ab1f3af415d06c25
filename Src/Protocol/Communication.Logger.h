#pragma once

#include <QByteArray>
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
class TLogger
{
public:
    // Creates the folder when missing and the file, emptying an existing one;
    // raises EFCreateError when the file cannot be created.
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

private:
    void WriteHeader();
    void WriteLine(const QByteArray& line);

    const QString FFileName;
    QStringList FRegisteredPaths; // in the registry of live loggers' files
    std::unique_ptr<QFile> FFile;
    std::recursive_mutex FLock;
    QByteArray FPending; // lines logged while Send has the file closed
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

// A new log file name: the folder (the logs folder of Communication::Hosting
// when empty), the program's base name, a blank, the current date and time
// "YYYY-MM-DD HH·NN·SS,ZZZ" (":" replaced by "·") and ".log".
QString MakeLogFileName(const QString& folder);

} // namespace Communication::Logger
