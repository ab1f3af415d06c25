/*
 * Checks App::Session, which turns the stored settings into connection strings, log files and
 * options of the device session, opens the link and mails the log. A test writes settings, calls
 * the functions and looks at their results, at the files, or at what the printer emulator and the
 * desktop recorder noted. Settings reach the session through ApplySessionOptions and the log files
 * through CreateLoggers or RefreshLoggers, so these calls follow the changes. The session and the
 * loggers are shared by the whole program, so the fixture frees them and resets the settings after
 * each test.
 */
#include "App.Session.h"

#include "App.Version.h"
#include "AppTestSupport.h"
#include "Communication.Config.Utils.h"
#include "Communication.Hosting.h"
#include "Communication.Logger.h"
#include "DesktopRecorder.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

namespace S = App::Session;
namespace K = Configuration::Komunikacja;
namespace L = Configuration::Logowanie;
namespace Cfg = Communication::Config::Utils;
using AppTest::SetSetting;

const QString PC = QStringLiteral("PC");
const QString PC2 = QStringLiteral("PC2");

class AppSessionTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTest::ResetSettings(); }
    void TearDown() override
    {
        // The session goes before the loggers because it holds a pointer to the second channel's
        // one. The emulator is a member and is still alive here, as members are destroyed after
        // TearDown.
        S::FreeSession();
        S::FreeLoggers();
        AppTest::ResetSettings();
    }

    // Frames with this payload the printer got so far.
    int FramesWith(const QByteArray& payload) const
    {
        int count = 0;
        // Each comparison adds 0 or 1. The kind is checked too, so a request that is no frame does
        // not count even if its payload is the same.
        for (const TEmulatorRequest& request : Printer.Requests())
            count += request.Kind == TEmulatorRequest::TKind::Frame && request.Payload == payload;
        return count;
    }

    TPrinterEmulator Printer;
    // Answers for the emulator once a test passes its Responder() to SetResponder.
    TPrinterModel Model;
};

TEST_F(AppSessionTest, FallbackConnectionStrings)
{
    // Whole strings are compared, so the order of the keys counts as well. A connection type of
    // "1" or "2" gives the network form, no type the serial one, and keys that are not set take
    // the built-in values, such as a speed of 115200.
    const struct
    {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Settings;
        QString Expected;
    } cases[] = {
        { "empty settings", {},
            "PortName=;DataBits=8;Speed=115200;Parity=N;StopBits=1;FlowControl=N;ReadTimeout=1000;WriteTimeout=1000;"
            "DetectionTimeout=500;CreateLog=0;LogFolderName=;DecreaseLogSize=0;ShowLogOnException=0;"
            "StorageFolderName=;CheckUpdates=0;InputCodePage=Mazovia;OutputCodePage=Mazovia;" },
        { "serial keys", { { K::Port, "ttyUSB1" }, { K::Predkosc, "9600" } },
            "PortName=ttyUSB1;DataBits=8;Speed=9600;Parity=N;StopBits=1;FlowControl=N;ReadTimeout=1000;"
            "WriteTimeout=1000;DetectionTimeout=500;CreateLog=0;LogFolderName=;DecreaseLogSize=0;"
            "ShowLogOnException=0;StorageFolderName=;CheckUpdates=0;InputCodePage=Mazovia;OutputCodePage=Mazovia;" },
        { "TCP/IP with the built-in address", { { K::TypPolaczenia, "1" } },
            QStringLiteral("PortName=TCP/IP;Host=%1;Port=6001;ConnectionTimeout=2000;TCPIPTimeout=2000;"
                           "TCPIPDetectionTimeout=500;CreateLog=0;LogFolderName=;DecreaseLogSize=0;"
                           "ShowLogOnException=0;StorageFolderName=;CheckUpdates=0;InputCodePage=Mazovia;"
                           "OutputCodePage=Mazovia;")
                .arg(QLatin1String(S::DefaultHost)) },
        { "TCP/IP keys", { { K::TypPolaczenia, "2" }, { K::Host, "127.0.0.7" }, { K::PortTCP, "7001" } },
            "PortName=TCP/IP;Host=127.0.0.7;Port=7001;ConnectionTimeout=2000;TCPIPTimeout=2000;"
            "TCPIPDetectionTimeout=500;CreateLog=0;LogFolderName=;DecreaseLogSize=0;ShowLogOnException=0;"
            "StorageFolderName=;CheckUpdates=0;InputCodePage=Mazovia;OutputCodePage=Mazovia;" },
    };
    for (const auto& c : cases) {
        // Without this the keys of one row would leak into the next: the last row's values rest on
        // its own three keys only.
        AppTest::ResetSettings();
        for (const auto& [key, value] : c.Settings)
            SetSetting(K::Section, key, value);
        EXPECT_EQ(S::DefaultConnectionString(), c.Expected) << c.Name;
        // No channel string is stored, so the fallback comes back, and the channel's name is
        // matched without regard to case.
        EXPECT_EQ(S::ReadChannelConfig(PC), c.Expected) << c.Name;
        EXPECT_EQ(S::ReadChannelConfig(QStringLiteral("pc")), c.Expected) << c.Name;
    }
}

TEST_F(AppSessionTest, EmptySettingsGiveALoopbackClientWithoutPort)
{
    const QString config = S::ReadChannelConfig(PC);
    EXPECT_FALSE(Cfg::IsSerialConnection(config));
    EXPECT_EQ(Cfg::GetHost(config), "127.0.0.1");
    EXPECT_EQ(Cfg::GetPort(config), 5000);
    EXPECT_EQ(S::CurrentSerialPortName(), QString());
}

TEST_F(AppSessionTest, StoredStringsWinAndTheFallbackIsNeverWritten)
{
    S::WriteChannelConfig(PC, QStringLiteral("PortName=ttyS3;Speed=4800;"));
    // Alone, this key would make the fallback a network string. The stored serial string must
    // still come back unchanged.
    SetSetting(K::Section, K::TypPolaczenia, QStringLiteral("1"));
    EXPECT_EQ(S::ReadChannelConfig(PC), "PortName=ttyS3;Speed=4800;");
    EXPECT_EQ(S::ReadChannelConfig(PC2), QString()) << "the second channel has no fallback";
    S::WriteChannelConfig(PC2, QStringLiteral("Host=127.0.0.1;Port=6002;"));
    EXPECT_EQ(S::ReadChannelConfig(PC2), "Host=127.0.0.1;Port=6002;");
    // Reading must not save the fallback: after all these calls the settings still hold no host.
    EXPECT_FALSE(Configuration::Config().Ini().ValueExists(K::Section, K::Host));
}

TEST_F(AppSessionTest, PortTextAndServerRole)
{
    // A listening link shows only its port, as in ":6003", because its host plays no part. The
    // text keeps a broken port as typed, "60x", while the number becomes 0. A string without a
    // port, like the serial one, gives 5000.
    const struct
    {
        QString Config;
        QString PortText;
        bool Server;
        int Port;
        QString SerialPort;
    } cases[] = {
        { "PortName=ttyUSB0;Speed=9600;", "ttyUSB0", false, 5000, "ttyUSB0" },
        { "PortName=TCP/IP;Host=127.0.0.2;Port=6001;", "127.0.0.2:6001", false, 6001, "" },
        { "PortName=TCP/IP;Host=127.0.0.2;Port=6003;Listen=1;", ":6003", true, 6003, "" },
        { "PortName=TCP/IP;Host=127.0.0.2;Port=60x;", "127.0.0.2:60x", false, 0, "" },
    };
    for (const auto& c : cases) {
        S::WriteChannelConfig(PC, c.Config);
        EXPECT_EQ(S::PortText(), c.PortText) << c.Config.toStdString();
        EXPECT_EQ(S::IsServerRole(), c.Server) << c.Config.toStdString();
        EXPECT_EQ(S::ServerPort(), c.Port) << c.Config.toStdString();
        EXPECT_EQ(S::CurrentSerialPortName(), c.SerialPort) << c.Config.toStdString();
    }
}

TEST_F(AppSessionTest, LoggingSettingsFallBackToTheGeneralSection)
{
    // The built-in values, with nothing stored: the log is on, its display and the cutting are
    // off, and the folder is Logi in the settings folder.
    EXPECT_TRUE(S::LogEnabled(PC));
    EXPECT_FALSE(S::ShowLogOnException(PC));
    EXPECT_FALSE(S::ShortenPackets(PC2));
    EXPECT_EQ(S::MaxPacketLength(PC2), 1024);
    EXPECT_EQ(S::LogFolderSetting(PC), QString());
    EXPECT_EQ(S::LogFolder(PC), Configuration::SettingsFolder() + "Logi");
    EXPECT_EQ(S::DefaultLogFolder(), Configuration::SettingsFolder() + "Logi");

    SetSetting(L::Section, L::Wlaczone, "0");
    SetSetting(L::Section, L::PokazPrzyWyjatku, "1");
    SetSetting(L::Section, L::MaksDlugoscPakietu, "77");
    SetSetting(L::Section, L::Folder, "/tmp/ogolny");
    // The values after the channel are: log on, show on exception, shorten packets, longest
    // packet, folder. They go to a section of the channel's own, which wins over the general one:
    // PC2 gets 12, while PC, with nothing of its own, gets the general 77.
    S::SaveLogSettings(PC2, true, false, true, 12, QStringLiteral("/tmp/pc2"));
    EXPECT_FALSE(S::LogEnabled(PC));
    EXPECT_TRUE(S::LogEnabled(PC2));
    EXPECT_TRUE(S::ShowLogOnException(PC));
    EXPECT_FALSE(S::ShowLogOnException(PC2));
    EXPECT_EQ(S::MaxPacketLength(PC), 77);
    EXPECT_EQ(S::MaxPacketLength(PC2), 12);
    EXPECT_TRUE(S::ShortenPackets(PC2));
    EXPECT_EQ(S::LogFolder(PC), "/tmp/ogolny");
    EXPECT_EQ(S::LogFolder(PC2), "/tmp/pc2");
    EXPECT_EQ(Configuration::Config().ReadString(QStringLiteral("Logowanie.PC2"), L::Folder, QString()), "/tmp/pc2");
}

TEST_F(AppSessionTest, OnlyTheSwitchedOnChannelGetsALog)
{
    QTemporaryDir folder;
    // Off in general but on for PC. PC2 has no setting of its own, so it follows the general one
    // and must get neither a logger nor a file.
    SetSetting(L::Section, L::Wlaczone, "0");
    SetSetting(L::ChannelSection(PC), L::Wlaczone, "1");
    SetSetting(L::Section, L::Folder, folder.path());
    S::CreateLoggers();
    const QString name = S::LogFileName(PC);
    EXPECT_EQ(QFileInfo(name).absolutePath(), folder.path());
    EXPECT_TRUE(name.endsWith(" PC.log")) << name.toStdString();
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(S::LogFileName(PC2), QString());
    EXPECT_EQ(S::PC2Logger(), nullptr);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    S::WriteLog(QStringLiteral("zażółć"));
    const QString text = AppTest::ReadLog(name);
    EXPECT_TRUE(text.contains(QStringLiteral("Wersja ") + App::Version::ProgramVersionText())) << "header";
    EXPECT_TRUE(text.contains(QStringLiteral("zażółć")));

    S::FreeLoggers();
    // Once freed, the loggers leave no pointer and no file name behind, and a later WriteLog must
    // cope with that.
    EXPECT_EQ(Communication::Logger::GetLogger(), nullptr);
    EXPECT_EQ(S::LogFileName(PC), QString());
    S::WriteLog(QStringLiteral("bez logu")); // nothing, and no failure
}

TEST_F(AppSessionTest, RefreshStartsANewFileOnlyForASwitchOrFolderChange)
{
    QTemporaryDir first;
    QTemporaryDir second;
    S::SaveLogSettings(PC, true, false, true, 100, first.path());
    S::SaveLogSettings(PC2, true, false, false, 100, first.path());
    S::CreateLoggers();
    const QString pc = S::LogFileName(PC);
    const QString pc2 = S::LogFileName(PC2);
    ASSERT_FALSE(pc.isEmpty());
    ASSERT_FALSE(pc2.isEmpty());

    // Differs from the first call in the display, the length and a trailing slash. The slash names
    // the same folder, so the file must stay.
    S::SaveLogSettings(PC, true, true, true, 50, first.path() + "/");
    S::RefreshLoggers();
    EXPECT_EQ(S::LogFileName(PC), pc) << "length, display and a trailing delimiter keep the file";
    EXPECT_EQ(S::LogFileName(PC2), pc2);

    // Only PC moves to another folder. PC2 must keep its file, so each channel is compared on its
    // own.
    S::SaveLogSettings(PC, true, false, true, 50, second.path());
    S::RefreshLoggers();
    EXPECT_EQ(QFileInfo(S::LogFileName(PC)).absolutePath(), second.path());
    EXPECT_EQ(S::LogFileName(PC2), pc2);

    S::SaveLogSettings(PC2, false, false, false, 100, first.path());
    S::RefreshLoggers();
    EXPECT_EQ(S::LogFileName(PC2), QString());
    EXPECT_EQ(S::PC2Logger(), nullptr);

    // The settings equal those PC2 started with, yet the old file is not taken up again.
    S::SaveLogSettings(PC2, true, false, false, 100, first.path());
    S::RefreshLoggers();
    EXPECT_FALSE(S::LogFileName(PC2).isEmpty());
    EXPECT_NE(S::LogFileName(PC2), pc2) << "switching on again starts a new file";
}

TEST_F(AppSessionTest, SwitchingTheLogOffAndOnQuicklyNeverReusesAFile)
{
    QTemporaryDir folder;
    // PC stays off, so the files made below belong to PC2 alone.
    S::SaveLogSettings(PC, false, false, false, 100, folder.path());
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        S::SaveLogSettings(PC2, true, false, false, 100, folder.path());
        S::RefreshLoggers();
        names << S::LogFileName(PC2);
        S::SaveLogSettings(PC2, false, false, false, 100, folder.path());
        S::RefreshLoggers();
    }
    // The rounds follow one another without a pause, so names that differ only by time could
    // collide. All twenty must still be there once duplicates are removed.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 20);
    // Nothing is written to these logs by the test, so their size comes from what a logger writes
    // by itself.
    for (const QString& name : names)
        EXPECT_GT(QFileInfo(name).size(), 0) << name.toStdString();
}

TEST_F(AppSessionTest, ALogThatCannotBeCreatedIsLeftOut)
{
    QTemporaryDir folder;
    // A plain file stands where a folder is needed, so "plik/Logi" cannot be made, whatever rights
    // the user has.
    QFile blocker(folder.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetSetting(L::Section, L::Folder, blocker.fileName() + "/Logi");
    EXPECT_NO_THROW(S::CreateLoggers());
    EXPECT_EQ(Communication::Logger::GetLogger(), nullptr);
    EXPECT_EQ(S::LogFileName(PC), QString());
    // The failure is not thrown but kept as a text, so the program can run on without a log.
    EXPECT_FALSE(S::LoggerError().isEmpty());
}

TEST_F(AppSessionTest, TheSessionGetsTheSecondChannelLogger)
{
    QTemporaryDir folder;
    SetSetting(L::Section, L::Folder, folder.path());
    // The session is made before the loggers, so it must learn of a logger that is created later.
    TDeviceSession& session = S::Session();
    EXPECT_EQ(&S::Session(), &session) << "made once";
    S::CreateLoggers();
    ASSERT_NE(S::PC2Logger(), nullptr);
    EXPECT_EQ(session.PC2Logger(), S::PC2Logger());
    S::FreeLoggers();
    // The logger is gone by now. A pointer left in the session would lead to freed memory.
    EXPECT_EQ(session.PC2Logger(), nullptr);
}

TEST_F(AppSessionTest, SessionOptionsComeFromTheSettings)
{
    SetSetting(K::Section, K::TestDostepnosci, "1");
    SetSetting(K::Section, K::CzasOczekiwaniaStatusu, "1234");
    SetSetting(K::Section, K::TrybObslugiBledow, "3");
    SetSetting(K::Section, K::IgnorowanyParametr, "7");
    SetSetting(K::Section, K::OpcjonalnaNazwaKasy, "Kasa 1");
    SetSetting(K::Section, K::OpcjonalnaNazwaKasjera, "Jan");
    SetSetting(K::Section, K::PC2, "PortName=TCP/IP;Host=127.0.0.1;Port=6002;");
    // The third flag turns the cutting on, so the limit of 64 reaches the session. With the flag
    // off, as further down, the session gets 0 although 64 is still stored.
    S::SaveLogSettings(PC, true, false, true, 64, QString());
    S::ApplySessionOptions();
    // A reference, not a copy: the checks after the second ApplySessionOptions see the new values
    // through it.
    const TDeviceSession& session = S::Session();
    EXPECT_EQ(session.AvailabilityProbe(), apDLE2);
    EXPECT_EQ(session.StatusWaitTimeout(), 1234);
    EXPECT_EQ(session.ErrorHandlingMode(), ehmAutoSend);
    EXPECT_EQ(session.IgnoredParameter(), "7");
    EXPECT_EQ(session.OptionalCashName(), "Kasa 1");
    EXPECT_EQ(session.OptionalCashierName(), "Jan");
    EXPECT_EQ(session.MaxLoggedPacketLength(), 64);
    EXPECT_EQ(session.PC2ConfigString(), "PortName=TCP/IP;Host=127.0.0.1;Port=6002;");

    // Values the printer does not know never reach it.
    SetSetting(K::Section, K::TrybObslugiBledow, "9");
    SetSetting(K::Section, K::TestDostepnosci, "5");
    S::SaveLogSettings(PC, true, false, false, 64, QString());
    S::ApplySessionOptions();
    // Numbers outside the known ones fall back to a default: mode 9 to ehmDisplayOnPrinter and
    // probe 5 to apDLE.
    EXPECT_EQ(session.ErrorHandlingMode(), ehmDisplayOnPrinter);
    EXPECT_EQ(session.AvailabilityProbe(), apDLE);
    EXPECT_EQ(session.MaxLoggedPacketLength(), 0) << "no cutting";
}

TEST_F(AppSessionTest, OpeningAClientLinkAppliesTheModeAndProbes)
{
    // The emulator has to listen first, since the client's connection string needs its port.
    const quint16 port = Printer.Listen();
    Printer.SetResponder(Model.Responder());
    S::WriteChannelConfig(PC, EmulatorConfig::Client(port, 300));
    SetSetting(K::Section, K::TrybObslugiBledow, "3");
    S::ApplySessionOptions();
    AppTest::UseShortTimings(S::Session());
    S::OpenSession();
    EXPECT_TRUE(S::Session().IsConnected());
    // Mode 3 travels as the frame "3#e". It must arrive exactly once, the model must have taken it
    // over, and the probe must have left a known answer.
    EXPECT_EQ(FramesWith("3#e"), 1);
    EXPECT_EQ(Model.ErrorMode(), 3);
    EXPECT_NE(S::Session().DeviceResponse(), drUnknown);
}

TEST_F(AppSessionTest, OpeningFailuresReachTheCaller)
{
    // Nobody listens on a port that was just found free, so the connection cannot be made, and the
    // short timeouts keep the test quick.
    S::WriteChannelConfig(PC, EmulatorConfig::Client(EmulatorConfig::FreeTcpPort(), 200, 200));
    AppTest::UseShortTimings(S::Session());
    EXPECT_THROW(S::OpenSession(), EDeviceSession);
}

TEST_F(AppSessionTest, AListeningLinkGetsTheModeOncePerPrinterConnection)
{
    Printer.SetResponder(Model.Responder());
    const quint16 port = EmulatorConfig::FreeTcpPort();
    // The roles are swapped here: the session listens and the emulator connects to it. OpenSession
    // therefore succeeds with the link open but not yet connected, and there is no printer to send
    // the mode to.
    S::WriteChannelConfig(PC, EmulatorConfig::Server(port, 300));
    SetSetting(K::Section, K::TrybObslugiBledow, "1");
    S::ApplySessionOptions();
    AppTest::UseShortTimings(S::Session());
    S::OpenSession();
    TDeviceSession& session = S::Session();
    EXPECT_TRUE(session.IsOpen());
    EXPECT_FALSE(session.IsConnected());
    EXPECT_FALSE(S::ModeApplicationPending());
    S::PollConnection();
    EXPECT_TRUE(Printer.Requests().empty()) << "nothing is sent before a printer connects";

    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        Printer.ConnectTo(port);
        ASSERT_TRUE(AppTest::WaitFor([&] { return session.IsConnected(); }));
        // Connecting only marks the mode as pending, and the first PollConnection sends it. The
        // two further polls must add nothing, so the count of "1#e" frames equals the number of
        // the connection: 1, then 2.
        EXPECT_TRUE(S::ModeApplicationPending());
        S::PollConnection();
        S::PollConnection();
        S::PollConnection();
        EXPECT_EQ(FramesWith("1#e"), connection);
        EXPECT_FALSE(S::ModeApplicationPending());
        Printer.DropConnections();
        ASSERT_TRUE(AppTest::WaitFor([&] { return !session.IsConnected(); }));
        S::PollConnection();
        EXPECT_FALSE(S::ModeApplicationPending());
        // A listening link serves one printer per opening.
        S::OpenSession();
    }
}

// From a network string the port gets a fresh serial string; from a serial
// one only the port changes (a broken speed becomes the default one).
TEST_F(AppSessionTest, SelectingASerialPortChangesThePortOnlyAndOpensIt)
{
    Printer.SetResponder(Model.Responder());
    // The pseudo terminal stands for a serial port, with the emulator answering at its other end,
    // so the port can really be opened.
    const QString terminal = Printer.OpenPseudoTerminal();
    AppTest::UseShortTimings(S::Session());
    const struct
    {
        const char* Name;
        QString Before;
        QString After;
        // The code page the session must end up with: 0 for Mazovia, also when the string names
        // none, and 1 for Windows-1250.
        int CodePage;
    } cases[] = {
        { "from TCP/IP", EmulatorConfig::Client(6001),
            Cfg::MakeSerialConfigString(
                terminal, 8, 115200, "N", 1, "N", 1000, 1000, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia"),
            0 },
        { "from serial",
            "PortName=ttyS0;DataBits=7;Speed=9600;Parity=E;ReadTimeout=1500;"
            "InputCodePage=Windows-1250;OutputCodePage=Windows-1250;",
            "PortName=" + terminal
                + ";DataBits=7;Speed=9600;Parity=E;ReadTimeout=1500;"
                  "InputCodePage=Windows-1250;OutputCodePage=Windows-1250;",
            1 },
        { "speed no number", "PortName=ttyS0;Speed=szybko;", "PortName=" + terminal + ";Speed=115200;", 0 },
    };
    for (const auto& c : cases) {
        S::WriteChannelConfig(PC, c.Before);
        S::SelectSerialPort(terminal);
        // Read straight from the settings, so it shows the stored string and not a fallback.
        EXPECT_EQ(Configuration::Config().ReadString(K::Section, K::PC, QString()), c.After) << c.Name;
        EXPECT_EQ(S::CurrentSerialPortName(), terminal) << c.Name;
        EXPECT_TRUE(S::Session().IsOpen()) << c.Name;
        EXPECT_EQ(S::Session().OutputCodePage(), c.CodePage) << c.Name;
    }
    // No error mode is set, so the default 0 is sent at each opening. The emulator is shared by
    // the three rows, which makes three frames.
    EXPECT_EQ(FramesWith("0#e"), 3);
}

class SendLogTest : public AppSessionTest
{
protected:
    void SetUp() override
    {
        // This override replaces the one of the base class, so the settings are reset only if it
        // is called here.
        AppSessionTest::SetUp();
        // With its spaces, comma and middle dots, the name also shows that such characters pass
        // whole through the zip and the mail command.
        LogName = Folder.filePath(QStringLiteral("Pelmar3 2024-05-31 10·00·00,000 PC.log"));
        QFile log(LogName);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("[2024-05-31] linia\r\n");
    }

    static QByteArray ZipEntry(const QString& zipName, const QString& entry)
    {
        // Each failure returns a text of its own, so a failed comparison shows whether the entry
        // was missing or could not be read. QuaZipFile reads the entry that setCurrentFile has
        // chosen.
        QuaZip zip(zipName);
        if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(entry))
            return "(no entry)";
        QuaZipFile file(&zip);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    QTemporaryDir Folder;
    QString LogName;
};

TEST_F(SendLogTest, TheZippedLogGoesToTheMailProgram)
{
    TDesktopRecorder desktop;
    S::SendLogFile(LogName);
    const QString zipName = LogName + ".zip";
    // The entry is looked up by the bare file name, so the zip must not carry the folders of the
    // log.
    EXPECT_EQ(ZipEntry(zipName, QFileInfo(LogName).fileName()), "[2024-05-31] linia\r\n");
    ASSERT_EQ(desktop.Programs.size(), 1u);
    EXPECT_EQ(desktop.Programs.at(0).first, "xdg-email");
    EXPECT_EQ(desktop.Programs.at(0).second,
        (QStringList { "--subject", "Log Pelmar 3", "--body", "Log w załączniku (spakowany).", "--attach", zipName }));
    EXPECT_TRUE(desktop.Urls.empty());
}

TEST_F(SendLogTest, AnExistingZipIsNeverReplaced)
{
    TDesktopRecorder desktop;
    // The first choice of name is taken by another file. Two sendings must therefore go to "
    // (2).zip" and " (3).zip" and leave its content as it was.
    QFile older(LogName + ".zip");
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("stary");
    older.close();
    S::SendLogFile(LogName);
    S::SendLogFile(LogName);
    EXPECT_EQ(AppTest::ReadLog(LogName + ".zip"), "stary");
    ASSERT_EQ(desktop.Programs.size(), 2u);
    EXPECT_EQ(desktop.Programs.at(0).second.last(), LogName + " (2).zip");
    EXPECT_EQ(desktop.Programs.at(1).second.last(), LogName + " (3).zip");
    EXPECT_EQ(ZipEntry(LogName + " (3).zip", QFileInfo(LogName).fileName()), "[2024-05-31] linia\r\n");
    // Four files: the log, the older zip and the two new ones. Hidden files are counted too, so a
    // leftover temporary file would show.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no temporary file stays";
}

TEST_F(SendLogTest, WithoutAMailProgramTheFolderAndAMailLinkOpen)
{
    TDesktopRecorder desktop(false);
    S::SendLogFile(LogName);
    ASSERT_EQ(desktop.Urls.size(), 2u);
    // The order matters: first the folder with the log, then the mail link. The link has no
    // attachment, and its text is spelled without Polish letters, unlike the one given to
    // xdg-email.
    EXPECT_EQ(desktop.Urls.at(0), QUrl::fromLocalFile(Folder.path()));
    EXPECT_EQ(desktop.Urls.at(1).scheme(), "mailto");
    const QUrlQuery query(desktop.Urls.at(1));
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Log Pelmar 3");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Log w zalaczniku (spakowany).");
}

TEST_F(SendLogTest, AnUnreadableLogRaisesAndLeavesNoZip)
{
    TDesktopRecorder desktop;
    EXPECT_THROW(S::SendLogFile(Folder.filePath(QStringLiteral("brak.log"))), EFCreateError);
    EXPECT_TRUE(desktop.Programs.empty());
    // The one file is the log made in SetUp: the failed sending leaves neither a zip nor a
    // temporary file.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(AppSessionTest, TheUnitInstallsTheLogHostProcedures)
{
    TDesktopRecorder desktop;
    QTemporaryDir folder;
    SetSetting(L::Section, L::Folder, folder.path());
    S::CreateLoggers();
    // The test installs nothing itself, so the version text and the two procedures below must
    // already be connected to this program.
    EXPECT_EQ(Communication::Hosting::VersionText(), App::Version::ProgramVersionText().trimmed());
    S::ShowLog();
    ASSERT_EQ(desktop.Urls.size(), 1u);
    // Both channels may have a log here, but showing and sending take the one of PC.
    EXPECT_EQ(desktop.Urls.at(0), QUrl::fromLocalFile(S::LogFileName(PC)));
    S::SendLog();
    ASSERT_EQ(desktop.Programs.size(), 1u);
    EXPECT_EQ(desktop.Programs.at(0).second.last(), S::LogFileName(PC) + ".zip");
    EXPECT_TRUE(QFile::exists(S::LogFileName(PC) + ".zip"));
}

} // namespace
