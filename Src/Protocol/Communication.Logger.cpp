/*
 * Writes encoded log lines to a file under the logger's lock, and offers one shared current logger
 * through free functions. While Send has the file closed, lines gather in memory and follow after
 * the reopen. Failed writes are counted, and the count goes into the log once writing works again.
 * A registry of live loggers' files keeps the deletion of old logs away from them. Packet data
 * becomes text of bounded length, and new file names follow the pattern by which old logs are
 * found.
 */
#include "Communication.Logger.h"

#include "Common.Conversions.h"
#include "Common.Exception.h"
#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Communication.Hosting.h"
#include "Translation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// Logs hold everything the printer was told.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString DateAndTimePrefix()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("[yyyy-MM-dd HH:mm:ss,zzz] "));
}

QByteArray FormatLine(const QString& text, TLoggerFlag flag)
{
    QString line;
    switch (flag) {
    case lfDateAndTime:
        line = DateAndTimePrefix() + text;
        break;
    case lfSpaces:
        line = QString(26, QLatin1Char(' ')) + text;
        break;
    case lfTextOnly:
        line = text;
        break;
    }
    return Common::Windows1250::Encode(line) + LineEnd;
}

QByteArray HeaderLine()
{
    return FormatLine(
        Communication::Hosting::ProgramFileName() + QStringLiteral(". Wersja ") + Communication::Hosting::VersionText(),
        lfDateAndTime);
}

// The files of every live logger, so that deleting old logs never unlinks
// one that is still written (the other channel's log lives in the same
// folder). Kept by absolute and by canonical path.
struct TOpenLogs
{
    std::mutex Lock;
    // A multi-hash, because two loggers may hold the same path; removing one logger's pair leaves
    // the other's.
    QMultiHash<QString, const TLogger*> Files;
};

// Never destroyed: loggers held by other static objects unregister at exit,
// after a function-local registry would already be gone.
TOpenLogs& OpenLogs()
{
    static auto* const logs = new TOpenLogs;
    return *logs;
}

QStringList PathsOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    QStringList paths { QDir::cleanPath(info.absoluteFilePath()) };
    // Empty for a file that does not exist, so then only the absolute path is kept. Through a
    // symbolic link the two differ and both are kept.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty() && canonical != paths.first())
        paths << canonical;
    return paths;
}

void RegisterOpenLog(const TLogger* logger, const QStringList& paths)
{
    std::lock_guard guard(OpenLogs().Lock);
    for (const QString& path : paths)
        OpenLogs().Files.insert(path, logger);
}

void UnregisterOpenLog(const TLogger* logger, const QStringList& paths)
{
    std::lock_guard guard(OpenLogs().Lock);
    for (const QString& path : paths)
        OpenLogs().Files.remove(path, logger);
}

bool HeldByLiveLogger(const QString& fileName)
{
    const QStringList paths = PathsOf(fileName);
    std::lock_guard guard(OpenLogs().Lock);
    return std::any_of(paths.begin(), paths.end(), [](const QString& path) { return OpenLogs().Files.contains(path); });
}

[[noreturn]] void RaiseCreateError(const QFile& file)
{
    throw EFCreateError(Common::Format(
        Translate(QStringLiteral("Nie można utworzyć pliku %s (%s).")), file.fileName(), file.errorString()));
}

} // namespace

TLogger::TLogger(const QString& fileName)
    : FFileName(fileName)
    , FFile(std::make_unique<QFile>(fileName))
{
    Communication::Hosting::MakeOwnerOnlyFolder(QFileInfo(fileName).absolutePath());
    // Unbuffered, so a full disk shows in the result of the write itself and not at a later flush.
    if (!FFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, OwnerOnly))
        RaiseCreateError(*FFile);
    // An emptied file of an earlier run keeps its permissions otherwise.
    FFile->setPermissions(OwnerOnly);
    // Registered only after the open: the canonical path needs an existing file, and a constructor
    // that throws runs no destructor to remove the entry. The paths are stored so that the
    // destructor removes exactly these, even if the file has moved since.
    FRegisteredPaths = PathsOf(fileName);
    RegisterOpenLog(this, FRegisteredPaths);
    WriteHeader();
}

TLogger::~TLogger()
{
    UnregisterOpenLog(this, FRegisteredPaths);
}

bool TLogger::WriteWhole(const QByteArray& bytes)
{
    const qint64 written = FFile->write(bytes);
    if (written == bytes.size())
        return true;
    // Part of the line is in the file without its line end, so the next note has to start with
    // one.
    if (written > 0)
        FLineCut = true;
    FLostReason = FFile->errorString();
    return false;
}

// Runs under FLock, except in the constructor, where no other thread knows the logger yet. When
// three lines fail, only the first returns a notice; the next successful write puts out a note
// counting 3, then its own line.
QString TLogger::WriteLine(const QByteArray& line)
{
    if (!FFile->isOpen()) {
        FPending += line;
        return {};
    }
    if (FLostLines > 0) {
        // The gap is told where it is, on a line of its own.
        const QByteArray note = (FLineCut ? LineEnd : QByteArray())
            + FormatLine(Common::Format(QStringLiteral("Pominięto %d wierszy dziennika: zapis do pliku się nie "
                                                       "powiódł (%s)"),
                             FLostLines, FLostReason),
                lfDateAndTime);
        // Cleared first, as WriteWhole sets it again if this note is cut too. If the note fails,
        // the earlier cut is restored and the current line counts as lost as well: 3 becomes 4,
        // with no further notice.
        const bool cut = std::exchange(FLineCut, false);
        if (!WriteWhole(note)) {
            FLineCut = FLineCut || cut;
            ++FLostLines;
            return {};
        }
        FLostLines = 0;
    }
    if (WriteWhole(line))
        return {};
    if (++FLostLines > 1)
        return {};
    return Common::Format(Translate(QStringLiteral("Nie można zapisać dziennika transmisji %s (%s). Wiersze dziennika "
                                                   "są pomijane, dopóki zapis znów się nie powiedzie.")),
        FFileName, FLostReason);
}

void TLogger::Tell(const QString& notice)
{
    if (notice.isEmpty())
        return;
    if (const auto tell = Communication::Hosting::LogWriteFailedProc())
        tell(notice);
}

void TLogger::WriteHeader()
{
    Tell(WriteLine(HeaderLine()));
}

void TLogger::Log(const QString& text, TLoggerFlag flag)
{
    const QByteArray line = FormatLine(text, flag);
    QString notice;
    {
        std::lock_guard guard(FLock);
        notice = WriteLine(line);
    }
    // Told after the lock is released, so a slow host procedure does not hold up other threads
    // that log.
    Tell(notice);
}

void TLogger::Show()
{
    if (const auto show = Communication::Hosting::ShowLogProc())
        show(FFileName);
}

void TLogger::Send()
{
    const auto send = Communication::Hosting::SendLogProc();
    if (!send)
        return;
    QString notice;
    {
        // Held while the host procedure runs, so other threads wait. Lines the procedure logs on
        // this same thread pass the recursive lock and land in FPending.
        std::lock_guard guard(FLock);
        FFile->close();
        auto reopen = [this, &notice] {
            if (FFile->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
                // FPending is emptied in the same step, so a later Send does not write these lines
                // twice.
                notice = WriteLine(std::exchange(FPending, {}));
            }
        };
        try {
            send(FFileName);
        } catch (...) {
            reopen();
            Tell(notice);
            throw;
        }
        reopen();
    }
    Tell(notice);
}

void TLogger::Clear()
{
    std::lock_guard guard(FLock);
    if (FFile->isOpen()) {
        FFile->resize(0);
        FFile->seek(0);
    }
    // When the send procedure itself calls Clear, the file is closed: the waiting lines are
    // dropped and the new header is queued in their place.
    FPending.clear();
    WriteHeader();
}

void TLogger::DeleteOldLogs()
{
    for (const QFileInfo& entry : OldLogs())
        QFile::remove(entry.absoluteFilePath());
}

void TLogger::DeleteLogsOlderThan(const QDateTime& moment)
{
    for (const QFileInfo& entry : OldLogs())
        if (entry.lastModified() < moment)
            QFile::remove(entry.absoluteFilePath());
}

QFileInfoList TLogger::OldLogs() const
{
    const QFileInfo own(FFileName);
    const QString pattern
        = QStringLiteral("^%1 \\d{4}-\\d{2}-\\d{2} \\d{2}\u00B7\\d{2}\u00B7\\d{2},\\d{3}( [^/]*)?\\.%2$")
              .arg(QRegularExpression::escape(Communication::Hosting::ProgramBaseName()),
                  QRegularExpression::escape(own.suffix()));
    const QRegularExpression programLog(pattern);
    const QDir folder = own.absoluteDir();
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    QFileInfoList logs;
    for (const QFileInfo& entry : entries) {
        // This logger's own file is registered too, so it is skipped here with the other live
        // ones.
        if (entry.isSymLink() || !entry.isFile() || HeldByLiveLogger(entry.absoluteFilePath()))
            continue;
        if (programLog.match(entry.fileName()).hasMatch())
            logs << entry;
    }
    return logs;
}

namespace Communication::Logger {

namespace {

struct TGlobalLogger
{
    std::mutex Lock;
    std::shared_ptr<TLogger> Logger;
};

TGlobalLogger& Global()
{
    static TGlobalLogger global;
    return global;
}

// Hands out a shared owner, so a logger that SetLogger replaces on another thread lives until the
// call using it ends.
std::shared_ptr<TLogger> Current()
{
    std::lock_guard guard(Global().Lock);
    return Global().Logger;
}

} // namespace

void SetLogger(std::unique_ptr<TLogger> logger)
{
    // Declared outside the locked block, so that if this is the old logger's last owner, its
    // destructor runs after the lock is released.
    std::shared_ptr<TLogger> previous;
    {
        std::lock_guard guard(Global().Lock);
        previous = std::move(Global().Logger);
        Global().Logger = std::move(logger);
    }
}

TLogger* GetLogger()
{
    return Current().get();
}

void Log(const QString& text, TLoggerFlag flag)
{
    if (const auto logger = Current())
        logger->Log(text, flag);
}

void ShowLog()
{
    if (const auto logger = Current())
        logger->Show();
}

void SendLog()
{
    if (const auto logger = Current())
        logger->Send();
}

void ClearLog()
{
    if (const auto logger = Current())
        logger->Clear();
}

void DeleteOldLogs()
{
    if (const auto logger = Current())
        logger->DeleteOldLogs();
}

namespace {

// The printable form of each byte value, for cutting a long packet's text
// at a whole byte.
const std::array<QString, 256>& PrintableBytes()
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> result;
        for (int value = 0; value < 256; ++value)
            result[std::size_t(value)] = TConverter::StrToPrintable(QByteArray(1, char(value)));
        return result;
    }();
    return table;
}

} // namespace

QString PacketText(const QByteArray& data, int maxLength)
{
    qsizetype length = data.size();
    QString suffix;
    if (maxLength > 0 && length > maxLength) {
        // 100 bytes with a maxLength of 16 give " …(+84 B)".
        suffix = Common::Format(QStringLiteral(" …(+%d B)"), qint64(length - maxLength));
        length = maxLength;
    }
    // No byte's printable form is longer than "<#$FF>".
    constexpr qsizetype LongestByteText = 6;
    // 65536 / 6 gives 10922: up to that many bytes fit the limit whatever they hold, so no
    // piecewise check is needed.
    if (length <= MaxLoggedPacketText / LongestByteText)
        return TConverter::StrToPrintable(QByteArray::fromRawData(data.constData(), length)) + suffix;
    const auto& bytes = PrintableBytes();
    QString text;
    text.reserve(MaxLoggedPacketText);
    for (qsizetype i = 0; i < length; ++i) {
        const QString& piece = bytes[quint8(data.at(i))];
        // Checked before appending, so no byte's printable form is split. This ending replaces the
        // suffix and gives the size of the whole packet, not of the part left out.
        if (text.size() + piece.size() > MaxLoggedPacketText)
            return text + Common::Format(QStringLiteral("… (%d bajtów)"), qint64(data.size()));
        text += piece;
    }
    return text + suffix;
}

QString MakeLogFileName(const QString& folder)
{
    QString result = folder.isEmpty() ? Communication::Hosting::GetLogsFolder() : folder;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    const QDateTime now = QDateTime::currentDateTime();
    const TDateTime oleNow = Common::Conversions::EncodeDateTime(now);
    // The name has to keep matching the pattern in OldLogs, or later runs would not find the file
    // for deletion.
    return result + Communication::Hosting::ProgramBaseName() + QLatin1Char(' ')
        + TConverter::DateTimeStrToFileNameStr(TConverter::DateTimeToStr(oleNow, true, false)) + QStringLiteral(".log");
}

} // namespace Communication::Logger
