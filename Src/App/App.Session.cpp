/*
 * Owns the one device session and the two transmission logs of the process, and turns stored
 * settings into connection strings, session options and log files. A single state object holds the
 * session, the PC2 logger, the log file names and the error texts, while the PC logger is handed
 * over to Communication::Logger. OpenSession reads the PC connection string and opens the session;
 * when the program listens for the printer, repeated PollConnection calls finish that work once a
 * connection exists. ApplySessionOptions is a separate step that OpenSession does not take. Log
 * settings take effect through CreateLoggers or RefreshLoggers, which gather failures from both
 * channels and report them together.
 */
#include "App.Session.h"

#include "App.Desktop.h"
#include "App.Version.h"
#include "Common.Dialogs.h"
#include "Common.Exception.h"
#include "Common.Format.h"
#include "Common.WholeFile.h"
#include "Communication.Config.Utils.h"
#include "Communication.Hosting.h"
#include "Communication.Logger.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Translation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace App::Session {

namespace {

namespace Cfg = Communication::Config::Utils;
namespace KomunikacjaKeys = Configuration::Komunikacja;
namespace L = Configuration::Logowanie;

constexpr char Mazovia[] = "Mazovia";

struct TUnitState
{
    std::unique_ptr<TDeviceSession> Session;
    // Concerns the listening role only: true once the error handling mode has been tried on the
    // current connection.
    bool ModeApplied = false;
    // Both file names are empty while their channel has no log.
    QString PCLogFileName;
    QString PC2LogFileName;
    // Owned here; the session only borrows the raw pointer, so it must be told whenever this
    // logger is replaced or freed.
    std::unique_ptr<TLogger> PC2Logger;
    // The latest failure on either channel, cleared by the next success on either one. If PC fails
    // and PC2 then succeeds this is empty, which is why the PC reason is also kept separately
    // below.
    QString LoggerError;
    QString PCLoggerError; // why the "PC" log is missing; empty when it exists or is switched off
    // Distinct messages waiting for ReportLoggerErrors: two channels failing with the same text
    // give one entry.
    QStringList UnreportedLoggerErrors;
    bool Started = false;
};

TUnitState& State()
{
    // Built on first use, so callers do not depend on the initialisation order of globals in other
    // units.
    static TUnitState state;
    return state;
}

// Letter case is ignored. The callers treat whatever is not "PC" as the second channel, so a
// mistyped name ends up on PC2.
bool IsPC(const QString& channel)
{
    return channel.compare(QLatin1String(ChannelPC), Qt::CaseInsensitive) == 0;
}

TConfiguration& Config()
{
    return Configuration::Config();
}

QString ChannelLogFileName(const QString& channel)
{
    QString name = Communication::Logger::MakeLogFileName(LogFolder(channel));
    // The extension comes off so that the channel can go before it: "x.log" becomes "x PC.log",
    // and if that exists, "x PC (2).log", then "x PC (3).log".
    if (name.endsWith(QLatin1String(".log")))
        name.chop(4);
    name += QLatin1Char(' ') + channel;
    // A logger starts its file afresh: two in one millisecond must not share one.
    QString fileName = name + QStringLiteral(".log");
    for (int n = 2; QFileInfo::exists(fileName); ++n)
        fileName = name + QStringLiteral(" (%1).log").arg(n);
    return fileName;
}

// Lets RefreshLoggers compare folders by meaning, not spelling: "a/b/" and "a/./b" both become
// "a/b". Empty stays empty and stands for "no log".
QString CleanFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

// A new logger on a fresh file of the channel, or none when the file cannot
// be made: logging never stops the program.
std::unique_ptr<TLogger> NewLogger(const QString& channel, QString& fileName)
{
    // The name is stored through the reference before the logger exists, so the failure branch has
    // to clear it again; otherwise LogFileName would name a log that is not being written.
    fileName = ChannelLogFileName(channel);
    TUnitState& state = State();
    try {
        auto logger = std::make_unique<TLogger>(fileName);
        state.LoggerError.clear();
        if (IsPC(channel))
            state.PCLoggerError.clear();
        return logger;
    } catch (const Exception& e) {
        state.LoggerError = e.Message();
        if (IsPC(channel))
            state.PCLoggerError = e.Message();
        if (!state.UnreportedLoggerErrors.contains(e.Message()))
            state.UnreportedLoggerErrors << e.Message();
        fileName.clear();
        return nullptr;
    }
}

// Does nothing when the channel already has a logger or is switched off, so a changed folder takes
// effect only after FreeLogger.
void CreateLogger(const QString& channel)
{
    TUnitState& state = State();
    if (IsPC(channel)) {
        if (Communication::Logger::GetLogger() || !LogEnabled(channel))
            return;
        auto logger = NewLogger(channel, state.PCLogFileName);
        if (logger)
            Communication::Logger::SetLogger(std::move(logger));
        return;
    }
    if (state.PC2Logger || !LogEnabled(channel))
        return;
    state.PC2Logger = NewLogger(channel, state.PC2LogFileName);
    // Also passes null when creation failed, so the session's pointer matches what is held here.
    if (state.Session)
        state.Session->SetPC2Logger(state.PC2Logger.get());
}

// Clearing the stored PC error matters too: after logging is switched off, ShowLogOrSayWhy must
// blame the setting and not an old file error.
void FreeLogger(const QString& channel)
{
    TUnitState& state = State();
    if (IsPC(channel)) {
        Communication::Logger::SetLogger(nullptr);
        state.PCLogFileName.clear();
        state.PCLoggerError.clear();
        return;
    }
    // The session lets go of the pointer before the logger is destroyed; the other order would
    // leave it dangling in between.
    if (state.Session)
        state.Session->SetPC2Logger(nullptr);
    state.PC2Logger.reset();
    state.PC2LogFileName.clear();
}

// One message for what the last creation of the logs met.
void ReportLoggerErrors()
{
    // The list is emptied before anything is shown, so each failure is reported at most once.
    // Without a report handler the messages are dropped, not kept for later.
    const QStringList errors = std::exchange(State().UnreportedLoggerErrors, {});
    if (errors.isEmpty() || !App::Session::LoggerErrorReport)
        return;
    App::Session::LoggerErrorReport(Common::Format(
        Translate("Nie można utworzyć pliku logu transmisji z urządzeniem:\r\n%s\r\n\r\nTransmisja nie będzie "
                  "zapisywana. Sprawdź folder logów w ustawieniach programu."),
        errors.join(QStringLiteral("\r\n"))));
}

bool HasLogger(const QString& channel)
{
    return IsPC(channel) ? Communication::Logger::GetLogger() != nullptr : State().PC2Logger != nullptr;
}

// The first free name among "<file>.zip", "<file> (2).zip", ...
QString FreeZipName(const QString& fileName, int attempt)
{
    return attempt <= 1 ? fileName + QStringLiteral(".zip") : fileName + QStringLiteral(" (%1).zip").arg(attempt);
}

void RaiseZipError(const QString& fileName, const QString& reason)
{
    throw EFCreateError(
        Common::Format(Translate(QStringLiteral("Nie można utworzyć pliku %s (%s).")), fileName, reason));
}

// Writes the zip next to the log under a name nobody uses yet; an existing
// file is never replaced.
QString ZipLogFile(const QString& fileName)
{
    // Errors raised before a free name has been found are reported under this first candidate.
    const QString firstName = FreeZipName(fileName, 1);
    QFile source(fileName);
    if (!source.open(QIODevice::ReadOnly))
        RaiseZipError(firstName, source.errorString());

    // Made in memory, so that only a whole archive reaches the disk.
    QByteArray zipped;
    {
        // The inner block ends the lives of the buffer and the archive objects before the bytes in
        // zipped are written out.
        QBuffer buffer(&zipped);
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            RaiseZipError(firstName, QStringLiteral("zip %1").arg(zip.getZipError()));
        QuaZipFile entry(&zip);
        const QFileInfo info(fileName);
        // The entry gets the bare file name, so the archive does not reveal or recreate the log's
        // folder; the full path serves only to read the file's attributes.
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(info.fileName(), fileName), nullptr, 0, Z_DEFLATED,
                Z_DEFAULT_COMPRESSION))
            RaiseZipError(firstName, QStringLiteral("zip %1").arg(entry.getZipError()));
        // Copies in blocks of 65536 bytes: a log of 150000 bytes goes in as 65536, 65536 and
        // 18928. An empty block before the end means a failed read and must stop the loop, which
        // would otherwise spin; a short write fails as well.
        while (!source.atEnd()) {
            const QByteArray block = source.read(1 << 16);
            if (block.isEmpty() || entry.write(block) != block.size())
                RaiseZipError(firstName, source.errorString());
        }
        // The entry closes before its archive, because closing the archive writes the directory
        // that lists finished entries. Errors can surface only at this point, hence the check
        // after both calls.
        entry.close();
        zip.close();
        if (entry.getZipError() != 0 || zip.getZipError() != 0)
            RaiseZipError(firstName, QStringLiteral("zip %1").arg(zip.getZipError()));
    }
    // A false result means trying the next name, from ".zip" through " (2).zip" up to "
    // (999).zip". A write error ends the search at once, as another name would not cure it.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString zipName = FreeZipName(fileName, attempt);
        try {
            if (Common::WholeFile::WriteNew(zipName, zipped))
                return zipName;
        } catch (const EFileWriteError& e) {
            RaiseZipError(zipName, e.Reason());
        }
    }
    RaiseZipError(firstName, qt_error_string(EEXIST));
    // Not reached, since RaiseZipError throws; it only gives the function a return value on every
    // path.
    return {};
}

// A text in the main window's status line, where the session's waits show
// theirs.
void ShowStatusText(const QString& text)
{
    // Without a session or a status handler the text is silently dropped.
    if (State().Session && State().Session->OnStatusChange)
        State().Session->OnStatusChange(text);
}

} // namespace

// Installs the callbacks through which the communication layer reaches the program. Session,
// CreateLoggers and RefreshLoggers each call it first, and the flag makes repeated calls harmless.
void StartUnit()
{
    TUnitState& state = State();
    if (state.Started)
        return;
    state.Started = true;
    Communication::Hosting::SetVersionText(App::Version::ProgramVersionText().trimmed());
    Communication::Hosting::SetSendLogProc([](const QString& fileName) { SendLogFile(fileName); });
    Communication::Hosting::SetShowLogProc([](const QString& fileName) { App::Desktop::OpenFile(fileName); });
    // Loggers write on any thread; the status text lives on the GUI thread.
    Communication::Hosting::SetLogWriteFailedProc([](const QString& text) {
        // The lambda runs later from the application thread's event loop, so it holds its own copy
        // of the text. With no application object there is no loop to deliver it and the text is
        // dropped.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [text] { ShowStatusText(text); }, Qt::QueuedConnection);
    });
}

// Creates the session on first use, with the current PC2 logger or null, but neither configures
// nor opens it. The reference is valid until FreeSession.
TDeviceSession& Session()
{
    TUnitState& state = State();
    if (!state.Session) {
        StartUnit();
        state.Session = std::make_unique<TDeviceSession>();
        state.Session->SetPC2Logger(state.PC2Logger.get());
    }
    return *state.Session;
}

bool SessionExists()
{
    return State().Session != nullptr;
}

// The flag goes with the session, since it describes that session's connection. The next Session()
// call builds a new one without the options, so ApplySessionOptions is needed again.
void FreeSession()
{
    State().Session.reset();
    State().ModeApplied = false;
}

QString DefaultConnectionString()
{
    const TConfiguration& config = Config();
    // Zero, also the value when nothing is stored, selects a serial port; any other number selects
    // TCP/IP.
    if (config.ReadInteger(KomunikacjaKeys::Section, KomunikacjaKeys::TypPolaczenia, 0) != 0)
        return Cfg::MakeTCPIPConfigString(QStringLiteral("TCP/IP"),
            config.ReadString(KomunikacjaKeys::Section, KomunikacjaKeys::Host, QLatin1String(DefaultHost)),
            config.ReadInteger(KomunikacjaKeys::Section, KomunikacjaKeys::PortTCP, KomunikacjaKeys::DefaultPortTCP),
            2000, 2000, 500, 0, QString(), 0, 0, QString(), 0, QLatin1String(Mazovia), QLatin1String(Mazovia), false);
    return Cfg::MakeSerialConfigString(config.ReadString(KomunikacjaKeys::Section, KomunikacjaKeys::Port, QString()), 8,
        config.ReadInteger(KomunikacjaKeys::Section, KomunikacjaKeys::Predkosc, KomunikacjaKeys::DefaultPredkosc),
        QStringLiteral("N"), 1, QStringLiteral("N"), 1000, 1000, 500, 0, QString(), 0, 0, QString(), 0,
        QLatin1String(Mazovia), QLatin1String(Mazovia));
}

QString ReadChannelConfig(const QString& channel)
{
    const QString value = Config().ReadString(KomunikacjaKeys::Section, channel, QString());
    // Only the PC channel falls back to the separate connection settings; an unset PC2 stays
    // empty.
    if (value.isEmpty() && IsPC(channel))
        return DefaultConnectionString();
    return value;
}

// Only stores the text; an open session keeps its old connection until OpenSession is called.
void WriteChannelConfig(const QString& channel, const QString& value)
{
    Config().WriteString(KomunikacjaKeys::Section, channel, value);
}

void ApplySessionOptions()
{
    const TConfiguration& config = Config();
    TDeviceSession& session = Session();
    // Only the exact value 1 selects apDLE2; any other number gives apDLE.
    session.SetAvailabilityProbe(
        config.ReadInteger(KomunikacjaKeys::Section, KomunikacjaKeys::TestDostepnosci, 0) == 1 ? apDLE2 : apDLE);
    session.SetStatusWaitTimeout(config.ReadInteger(KomunikacjaKeys::Section, KomunikacjaKeys::CzasOczekiwaniaStatusu,
        KomunikacjaKeys::DefaultCzasOczekiwaniaStatusu));
    // A mode the printer does not know falls back to the first one rather
    // than going to the printer as it stands.
    const int mode = config.ReadInteger(KomunikacjaKeys::Section, KomunikacjaKeys::TrybObslugiBledow, 0);
    // The range check relies on the enumerators running without gaps between these two. A stored
    // -1, for example, becomes ehmDisplayOnPrinter.
    session.SetErrorHandlingMode(
        mode >= ehmDisplayOnPrinter && mode <= ehmAutoSendIfNoAnswer ? TErrorHandlingMode(mode) : ehmDisplayOnPrinter);
    session.SetIgnoredParameter(
        config.ReadString(KomunikacjaKeys::Section, KomunikacjaKeys::IgnorowanyParametr, QString()));
    session.SetOptionalCashName(
        config.ReadString(KomunikacjaKeys::Section, KomunikacjaKeys::OpcjonalnaNazwaKasy, QString()));
    session.SetOptionalCashierName(
        config.ReadString(KomunikacjaKeys::Section, KomunikacjaKeys::OpcjonalnaNazwaKasjera, QString()));
    // The session takes its limit from the PC channel's settings, with 0 passed when shortening is
    // off.
    session.SetMaxLoggedPacketLength(
        ShortenPackets(QLatin1String(ChannelPC)) ? MaxPacketLength(QLatin1String(ChannelPC)) : 0);
    session.SetPC2ConfigString(ReadChannelConfig(QLatin1String(ChannelPC2)));
    session.SetPC2Logger(State().PC2Logger.get());
}

void OpenSession()
{
    const QString config = ReadChannelConfig(QLatin1String(ChannelPC));
    TDeviceSession& session = Session();
    session.Open(config);
    // In this mode the function returns before sending the mode or probing, as both need a device
    // at the other end.
    if (Cfg::IsListenMode(config)) {
        // No printer is connected yet; PollConnection sends the mode when one is.
        State().ModeApplied = false;
        return;
    }
    session.ApplyErrorHandlingMode();
    // Probing is left out when the exchange above has already settled the device's response state.
    if (session.DeviceResponse() == drUnknown)
        session.ProbeDevice();
}

// Tells whether the next PollConnection would send the error handling mode, without sending it.
// The SessionExists test must precede the pointer access, and it avoids creating a session just to
// ask.
bool ModeApplicationPending()
{
    return IsServerRole() && SessionExists() && !State().ModeApplied && State().Session->IsConnected();
}

// Meant to be called repeatedly. The first poll that finds a connection sends the mode, later ones
// do nothing, and a poll that finds the connection gone clears the flag, so the next connection
// gets the mode again.
void PollConnection()
{
    if (!IsServerRole())
        return;
    TUnitState& state = State();
    if (state.Session && state.Session->IsConnected()) {
        if (state.ModeApplied)
            return;
        // Set first: a failed attempt waits for the next connection.
        state.ModeApplied = true;
        state.Session->ApplyErrorHandlingMode();
    } else
        state.ModeApplied = false;
}

void SelectSerialPort(const QString& portName)
{
    const QString current = ReadChannelConfig(QLatin1String(ChannelPC));
    QString updated;
    if (Cfg::IsSerialConnection(current)) {
        // The port only: line settings, time-outs and code pages stay as
        // stored (a printer set to Windows-1250 must not get Mazovia text).
        updated = Cfg::ReplaceConfigValue(current, QStringLiteral("PortName"), portName);
        // A speed that is missing or not a number is replaced by the default: "9600" is kept,
        // while "" or "fast" is not.
        bool ok = false;
        (void)Cfg::ReadConfigValue(current, QStringLiteral("Speed"), QString()).toInt(&ok);
        if (!ok)
            updated = Cfg::ReplaceConfigValue(
                updated, QStringLiteral("Speed"), QString::number(KomunikacjaKeys::DefaultPredkosc));
    } else {
        // A network connection has no line settings to carry over, so the whole string is built
        // anew from defaults.
        updated = Cfg::MakeSerialConfigString(portName, 8, KomunikacjaKeys::DefaultPredkosc, QStringLiteral("N"), 1,
            QStringLiteral("N"), 1000, 1000, 500, 0, QString(), 0, 0, QString(), 0, QLatin1String(Mazovia),
            QLatin1String(Mazovia));
    }
    // Stored first because OpenSession reads the configuration again; the choice therefore remains
    // stored even if opening fails.
    WriteChannelConfig(QLatin1String(ChannelPC), updated);
    OpenSession();
}

QString CurrentSerialPortName()
{
    const QString config = ReadChannelConfig(QLatin1String(ChannelPC));
    return Cfg::IsSerialConnection(config) ? Cfg::GetPortName(config) : QString();
}

// Shows a serial connection as its port name, a listening one as ":5000" and an outgoing one as
// the host followed by ":5000".
QString PortText()
{
    const QString config = ReadChannelConfig(QLatin1String(ChannelPC));
    if (Cfg::IsSerialConnection(config))
        return Cfg::GetPortName(config);
    // The stored text, so that a broken number still shows and never raises.
    const QString port = Cfg::ReadConfigValue(config, QStringLiteral("Port"), QStringLiteral("5000"));
    if (Cfg::IsListenMode(config))
        return QLatin1Char(':') + port;
    return Cfg::GetHost(config) + QLatin1Char(':') + port;
}

// Judged by the stored configuration, not by the open session, so the answer changes as soon as
// the setting is written.
bool IsServerRole()
{
    return Cfg::IsListenMode(ReadChannelConfig(QLatin1String(ChannelPC)));
}

int ServerPort()
{
    try {
        return Cfg::GetPort(ReadChannelConfig(QLatin1String(ChannelPC)));
    } catch (const EConvertError&) {
        // A stored port that is not a number gives 0 instead of an exception.
        return 0;
    }
}

// The general setting serves as the default for the channel's own one: with general on and the
// channel's value off, the result is off; with no channel value, it is on. The three readers below
// and LogFolderSetting work the same way.
bool LogEnabled(const QString& channel)
{
    const bool general = Config().ReadBool(L::Section, L::Wlaczone, L::DefaultWlaczone);
    return Config().ReadBool(L::ChannelSection(channel), L::Wlaczone, general);
}

bool ShowLogOnException(const QString& channel)
{
    const bool general = Config().ReadBool(L::Section, L::PokazPrzyWyjatku, L::DefaultPokazPrzyWyjatku);
    return Config().ReadBool(L::ChannelSection(channel), L::PokazPrzyWyjatku, general);
}

bool ShortenPackets(const QString& channel)
{
    const bool general = Config().ReadBool(L::Section, L::SkracajPakiety, L::DefaultSkracajPakiety);
    return Config().ReadBool(L::ChannelSection(channel), L::SkracajPakiety, general);
}

int MaxPacketLength(const QString& channel)
{
    const int general = Config().ReadInteger(L::Section, L::MaksDlugoscPakietu, L::DefaultMaksDlugoscPakietu);
    return Config().ReadInteger(L::ChannelSection(channel), L::MaksDlugoscPakietu, general);
}

QString LogFolderSetting(const QString& channel)
{
    const QString general = Config().ReadString(L::Section, L::Folder, QString());
    return Config().ReadString(L::ChannelSection(channel), L::Folder, general);
}

QString DefaultLogFolder()
{
    // No separator is added, so SettingsFolder() has to end with one.
    return Configuration::SettingsFolder() + QStringLiteral("Logi");
}

QString LogFolder(const QString& channel)
{
    const QString folder = LogFolderSetting(channel);
    return folder.isEmpty() ? DefaultLogFolder() : folder;
}

// Writes all five values to the channel's own section, so they override the general ones from then
// on. Running logs are not touched; RefreshLoggers applies the change.
void SaveLogSettings(
    const QString& channel, bool enabled, bool showOnException, bool shorten, int maxLength, const QString& folder)
{
    const QString section = L::ChannelSection(channel);
    TConfiguration& config = Config();
    config.WriteBool(section, L::Wlaczone, enabled);
    config.WriteBool(section, L::PokazPrzyWyjatku, showOnException);
    config.WriteBool(section, L::SkracajPakiety, shorten);
    config.WriteInteger(section, L::MaksDlugoscPakietu, maxLength);
    config.WriteString(section, L::Folder, folder);
}

// Has to be set before CreateLoggers or RefreshLoggers runs, or the failures met there go unshown.
TLoggerErrorReport LoggerErrorReport;

// Channels that already have a logger keep it. Reporting waits until both have been tried, so that
// two failures make one message.
void CreateLoggers()
{
    StartUnit();
    CreateLogger(QLatin1String(ChannelPC));
    CreateLogger(QLatin1String(ChannelPC2));
    ReportLoggerErrors();
}

void FreeLoggers()
{
    FreeLogger(QLatin1String(ChannelPC));
    FreeLogger(QLatin1String(ChannelPC2));
}

void RefreshLoggers()
{
    StartUnit();
    for (const QString& channel : { QStringLiteral("PC"), QStringLiteral("PC2") }) {
        const bool wanted = LogEnabled(channel);
        const bool has = HasLogger(channel);
        const QString currentFolder = has ? CleanFolder(QFileInfo(LogFileName(channel)).path()) : QString();
        const QString wantedFolder = wanted ? CleanFolder(LogFolder(channel)) : QString();
        // Rebuilds only on a difference, so an unchanged log goes on in its file. A wanted log
        // that is missing is tried again on each call, and a log neither wanted nor present
        // compares empty with empty and is left alone.
        if (wanted != has || currentFolder.compare(wantedFolder, Qt::CaseInsensitive) != 0) {
            // Freeing must come first, because CreateLogger returns early while a logger exists.
            // For a channel switched off, the second call then creates nothing.
            FreeLogger(channel);
            CreateLogger(channel);
        }
    }
    ReportLoggerErrors();
}

QString LogFileName(const QString& channel)
{
    return IsPC(channel) ? State().PCLogFileName : State().PC2LogFileName;
}

QString LoggerError()
{
    return State().LoggerError;
}

// A borrowed pointer, null without a PC2 log; it dies when FreeLoggers or RefreshLoggers frees
// that logger.
TLogger* PC2Logger()
{
    return State().PC2Logger.get();
}

void WriteLog(const QString& text)
{
    Communication::Logger::Log(text);
}

void ShowLog()
{
    Communication::Logger::ShowLog();
}

void ShowLogOrSayWhy()
{
    if (Communication::Logger::GetLogger()) {
        ShowLog();
        return;
    }
    // An empty reason is taken to mean that logging is off, since a failed PC log leaves its
    // message here until a success or FreeLogger clears it.
    const QString reason = State().PCLoggerError;
    TDialog::ShowInfo(Translate("Pokaż log"),
        reason.isEmpty()
            ? Translate("Log transmisji nie jest prowadzony: logowanie jest wyłączone w ustawieniach.")
            : Common::Format(
                Translate("Log transmisji nie jest prowadzony, bo nie można było utworzyć jego pliku:\r\n%s"), reason));
}

void SendLog()
{
    Communication::Logger::SendLog();
}

void ClearLog()
{
    Communication::Logger::ClearLog();
}

void DeleteOldLogs()
{
    Communication::Logger::DeleteOldLogs();
}

// The archive is made first, so a failure there throws before any mail program or folder is
// opened.
void SendLogFile(const QString& fileName)
{
    const QString zipName = ZipLogFile(fileName);
    const QString subject = QStringLiteral("Log Pelmar 3");
    if (App::Desktop::StartProgram(QStringLiteral("xdg-email"),
            { QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                QStringLiteral("Log w załączniku (spakowany)."), QStringLiteral("--attach"), zipName }))
        return;
    // Fallback when xdg-email could not be started: the mailto link carries only subject and body,
    // so the folder holding the archive is opened for the user to attach it by hand.
    App::Desktop::OpenUrl(QUrl::fromLocalFile(QFileInfo(zipName).absolutePath()));
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("Log w zalaczniku (spakowany)."));
    mail.setQuery(query);
    App::Desktop::OpenUrl(mail);
}

} // namespace App::Session
