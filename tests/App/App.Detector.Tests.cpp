/*
 * Runs the printer search over serial ports and over the network, along with the helpers it is
 * built from: port checks, probing, device description, ARP parsing and subnet templates. A search
 * takes a scan structure whose callbacks do the outside work, so a test plugs in either the real
 * functions, with an emulated printer at the other end, or lambdas that count calls. The responder
 * is set before the emulator's port is opened or probed. Captured progress calls and log lines
 * then show the order of the steps and which ports were skipped.
 */
#include "App.Detector.h"

#include "App.Session.h"
#include "Communication.Config.Utils.h"
#include "Device.Session.h"
#include "PrinterEmulatorFixture.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace App::Detector;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char Loopback[] = "127.0.0.%d";

// A printer that answers DLE and the three identification reads.
struct TPrinterAnswers
{
    // The device name runs from "#R" to the first slash and the version from there to the next
    // one, which gives "ORVANTA HD (wersja 2.05)". An empty field here or below makes the printer
    // silent for that read.
    QByteArray Version = "#RORVANTA HD/2.05/";
    // Only the part after the slash is used in the description: ABC12345 becomes "nr ABC12345".
    QByteArray Cash = "#S120.50/ABC12345";
    QByteArray PortKind = "50$IRS232\r";

    TPrinterEmulator::TResponder Responder() const
    {
        // Captures a copy of the structure, not its address: tests call this on a temporary
        // TPrinterAnswers that is gone before the first request arrives.
        return [*this](const TEmulatorRequest& request) {
            if (request.IsStatus(DLE))
                return TEmulatorReply::Bytes("\x70");
            // The "#v" and "#s" answers carry no check, while the "50$i" answer below uses the
            // default framing, so one description covers both kinds of reply.
            if (request.Payload == "#v" && !Version.isEmpty())
                return TEmulatorReply::Frame(Version, TCheck::None);
            if (request.Payload == "#s" && !Cash.isEmpty())
                return TEmulatorReply::Frame(Cash, TCheck::None);
            if (request.Payload == "50$i" && !PortKind.isEmpty())
                return TEmulatorReply::Frame(PortKind);
            return TEmulatorReply::Silence();
        };
    }
};

// Progress calls as the search made them; aborts at the given call.
struct TProgressLog
{
    struct TCall
    {
        QString Text;
        int Position;
        int Max;
    };
    std::vector<TCall> Calls;
    // The default never equals a call count, so a log left as it is lets the search run to its
    // end.
    int AbortAtCall = -1; // 1-based

    TProgressProc Proc()
    {
        // Captures this, so the log must outlive the search that uses the procedure.
        return [this](const QString& text, int position, int max, bool& abort) {
            Calls.push_back({ text, position, max });
            // The count is taken after the push, so the first call is number 1 and the aborting
            // call is itself recorded.
            abort = int(Calls.size()) == AbortAtCall;
        };
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const TCall& call : Calls)
            texts << call.Text;
        return texts;
    }
};

class DetectorTest : public PrinterEmulatorTest
{
protected:
    QStringList LogLines;
    TLogProc LogProc()
    {
        return [this](const QString& text) { LogLines << text; };
    }
};

// Builds the configuration the search is expected to probe for a port and speed. Tests compare
// whole strings, so each value here, the three 350s included, must match what the detector
// generates; otherwise the fake probe below recognises no port.
QString SerialProbeString(const QString& port, int speed)
{
    return Communication::Config::Utils::MakeSerialConfigString(
        port, 8, speed, "N", 1, "N", 350, 350, 350, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia");
}

} // namespace

TEST_F(DetectorTest, SerialSearchFindsThePrinterOnAPseudoTerminalAndDescribesIt)
{
    Printer.SetResponder(TPrinterAnswers().Responder());
    const QString path = Printer.OpenPseudoTerminal();

    TSerialScan scan;
    scan.PortNames = { path };
    scan.Probe = ProbeConnection;
    scan.CheckPort = CheckSerialPort;
    scan.Log = LogProc();
    QList<TDetectedDevice> announced;
    TProgressLog progress;
    const QList<TDetectedDevice> devices
        = DetectSerialDevices(scan, progress.Proc(), [&](const TDetectedDevice& d) { announced << d; });

    ASSERT_EQ(devices.size(), 1);
    ASSERT_EQ(announced.size(), 1);
    const TDetectedDevice& device = devices.first();
    EXPECT_FALSE(device.IsTCP);
    EXPECT_EQ(device.Port, path);
    EXPECT_EQ(device.Speed, 115200);
    EXPECT_EQ(device.Caption, path + " @ 115200 bit/s");
    EXPECT_EQ(device.Info, "ORVANTA HD (wersja 2.05), nr ABC12345, port RS232");
    EXPECT_EQ(device.ConfigString, SerialProbeString(path, 115200));
    EXPECT_EQ(announced.first().Caption, device.Caption);
    // The first speed answered: the others were not tried.
    EXPECT_EQ(progress.Texts(), QStringList({ path, path + " @ 115200 bit/s" }));
    EXPECT_TRUE(LogLines.isEmpty()) << LogLines.join('\n').toStdString();

    // Exactly four requests: the DLE status first, to tell whether a printer is there, then the
    // three reads that describe it. A second probe or a repeated read would change the count.
    const auto requests = Printer.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_TRUE(requests[0].IsStatus(DLE));
    EXPECT_EQ(requests[1].Payload, "#v");
    EXPECT_EQ(requests[2].Payload, "#s");
    EXPECT_EQ(requests[3].Payload, "50$i");
    EXPECT_TRUE(requests[3].HasValidCheck);
}

TEST_F(DetectorTest, SerialSearchSkipsTheLivePortRepeatsAndClosedPortsAndTriesEverySpeed)
{
    TDetectedDevice live;
    live.Port = "ttyLIVE";
    live.Speed = 57600;
    live.Caption = "ttyLIVE @ 57600 bit/s";
    live.Info = "znana";

    QStringList probed;
    TSerialScan scan;
    // One port per outcome: the live link, a port that answers, the same name in other letter
    // case, a busy port, a port that answers only at the last speed, and one that stays silent.
    scan.PortNames = { "ttyLIVE", "ttyA", "ttya", "ttyBUSY", "ttySLOW", "ttyNONE" };
    scan.CurrentDevice = [&](TDetectedDevice& device) {
        device = live;
        return true;
    };
    // The reason is filled in even for usable ports, so the search has to go by the returned value
    // and not by whether the text is empty.
    scan.CheckPort = [](const QString& port, QString& reason) {
        reason = "port zajęty przez inny program (odmowa dostępu)";
        return port != "ttyBUSY";
    };
    // Matching the full configuration string ties each answer to one port and one speed.
    scan.Probe = [&](const QString& config, QString& info) {
        probed << config;
        info = "drukarka";
        // ttyA answers at once, ttySLOW only at the slowest speed.
        return config == SerialProbeString("ttyA", 115200) || config == SerialProbeString("ttySLOW", 9600);
    };
    scan.Log = LogProc();
    TProgressLog progress;
    const QList<TDetectedDevice> devices = DetectSerialDevices(scan, progress.Proc(), {});

    // The live port is listed although it was not probed; its entry comes whole from
    // CurrentDevice.
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].Caption, "ttyLIVE @ 57600 bit/s");
    EXPECT_EQ(devices[1].Caption, "ttyA @ 115200 bit/s");
    EXPECT_EQ(devices[2].Caption, "ttySLOW @ 9600 bit/s");
    EXPECT_EQ(devices[2].Speed, 9600);
    EXPECT_EQ(devices[2].Info, "drukarka");
    // ttyA once, ttySLOW five speeds, ttyNONE five speeds; never the live port.
    EXPECT_EQ(probed.size(), 11);
    EXPECT_FALSE(probed.join("").contains("ttyLIVE"));
    EXPECT_EQ(LogLines,
        QStringList({
            "Wykrywanie ttyLIVE: port bieżącego połączenia (urządzenie znane)",
            "Wykrywanie ttya: pominięto — port już zsondowany",
            "Wykrywanie ttyBUSY: pominięto — port zajęty przez inny program (odmowa dostępu)",
            "Wykrywanie ttyNONE: port otwarty, brak odpowiedzi drukarki",
        }));
    // Five steps per port, one per speed after the port's own.
    const int max = 5 * 6;
    // Skipped ports keep their share of the range, so the maximum is 30 from the first call to the
    // last.
    for (const auto& call : progress.Calls)
        EXPECT_EQ(call.Max, max);
    EXPECT_EQ(progress.Calls.front().Position, 0);
    EXPECT_EQ(progress.Calls.back().Text, "ttyNONE @ 9600 bit/s");
    // The sixth port starts at 25 and its fifth speed adds 5, so the last call lands exactly on
    // the maximum of 30.
    EXPECT_EQ(progress.Calls.back().Position, 5 * 5 + 5);
}

TEST_F(DetectorTest, SerialSearchListsTheLiveSerialLinkFirstAndLeavesItsPortAlone)
{
    Printer.SetResponder(TPrinterAnswers().Responder());
    const QString path = Printer.OpenPseudoTerminal();
    // This is the application's shared session, the one CurrentConnectionDevice looks at; a local
    // TDeviceSession would not be seen as the live link.
    TDeviceSession& session = App::Session::Session();
    session.Open(EmulatorConfig::Serial(path, 500, 500));
    ASSERT_TRUE(session.IsConnected());

    int probes = 0;
    TSerialScan scan;
    // The upper-case spelling shows that the live port is matched regardless of letter case. The
    // device found still carries the path as the session opened it.
    scan.PortNames = { path.toUpper(), "ttyOTHER" };
    scan.CurrentDevice = CurrentConnectionDevice;
    scan.Probe = [&](const QString&, QString&) {
        ++probes;
        return false;
    };
    scan.Log = LogProc();
    const QList<TDetectedDevice> devices = DetectSerialDevices(scan, {}, {});
    // Closed only after the search, because CurrentConnectionDevice reports no device once the
    // session is closed.
    session.Close();

    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].Port, path);
    EXPECT_EQ(devices[0].Speed, 115200);
    EXPECT_EQ(devices[0].Caption, path + " @ 115200 bit/s");
    EXPECT_EQ(devices[0].Info, "ORVANTA HD (wersja 2.05), nr ABC12345, port RS232");
    // The configuration is that of the open link, with its 500 timeouts, and not the one a probe
    // would have built with 350.
    EXPECT_EQ(devices[0].ConfigString, EmulatorConfig::Serial(path, 500, 500));
    // Only the other port was probed.
    EXPECT_EQ(probes, 5);
    EXPECT_EQ(LogLines.first(), "Wykrywanie " + path.toUpper() + ": port bieżącego połączenia (urządzenie znane)");

    // A link over TCP/IP is no serial printer to list.
    TDetectedDevice device;
    session.Open(EmulatorConfig::Client(Printer.Listen(), 300));
    ASSERT_TRUE(session.IsConnected());
    EXPECT_FALSE(CurrentConnectionDevice(device));
    session.Close();
    EXPECT_FALSE(CurrentConnectionDevice(device));
}

TEST_F(DetectorTest, SerialSearchStopsAtTheProgressCallThatAborts)
{
    // Each port makes one progress call of its own and then one before each of its five speeds.
    // For ttyX these are calls 1 and 2 to 6, and ttyY starts at call 7. Aborting at call 3
    // therefore leaves one probe made, at call 2, and aborting at call 7 leaves five.
    struct TCase
    {
        int AbortAtCall;
        int ProbesMade;
    } cases[] = {
        { 1, 0 }, // before the first port
        { 3, 1 }, // between two speeds of the first port
        { 7, 5 }, // before the second port
    };
    for (const TCase& c : cases) {
        int probes = 0;
        TSerialScan scan;
        scan.PortNames = { "ttyX", "ttyY" };
        // CurrentDevice and CheckPort stay empty, which the search takes as no live link and no
        // port to refuse.
        scan.Probe = [&](const QString&, QString&) {
            ++probes;
            return false;
        };
        scan.Log = LogProc();
        TProgressLog progress;
        progress.AbortAtCall = c.AbortAtCall;
        LogLines.clear();
        EXPECT_TRUE(DetectSerialDevices(scan, progress.Proc(), {}).isEmpty());
        EXPECT_EQ(int(progress.Calls.size()), c.AbortAtCall);
        EXPECT_EQ(probes, c.ProbesMade) << "abort at " << c.AbortAtCall;
        // A port may be logged as silent only after all its speeds were tried. In the first two
        // cases the abort comes earlier; in the third ttyX was finished, so its line is allowed.
        EXPECT_FALSE(LogLines.join("").contains("brak odpowiedzi") && c.AbortAtCall < 7);
    }
}

TEST_F(DetectorTest, CheckSerialPortNamesWhyAPortCannotBeUsed)
{
    QString reason;
    EXPECT_FALSE(CheckSerialPort("ttyNoSuchPort", reason));
    EXPECT_EQ(reason, "port niedostępny");
    EXPECT_FALSE(CheckSerialPort("COM3", reason));
    EXPECT_EQ(reason, "port niedostępny");

    const QString path = Printer.OpenPseudoTerminal();
    EXPECT_TRUE(CheckSerialPort(path, reason)) << reason.toStdString();
    // Success clears the reason left by the refused ports above.
    EXPECT_TRUE(reason.isEmpty());

    // Another program holds the port the way the links do.
    const int holder = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the open file description, not to the process. The check opens the
    // port anew, so this lock blocks it just as another program's would, without a second process.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(CheckSerialPort(path, reason));
    EXPECT_EQ(reason, "port zajęty przez inny program (odmowa dostępu)");
    ::close(holder);
    // Closing the only descriptor released the lock, so the port is usable again.
    EXPECT_TRUE(CheckSerialPort(path, reason));
}

TEST_F(DetectorTest, NetworkSearchPingsTheSubnetAndFindsThePrinterOnALoopbackPort)
{
    Printer.SetResponder(TPrinterAnswers().Responder());
    const quint16 printerPort = Printer.Listen();
    const quint16 closedPort = EmulatorConfig::FreeTcpPort();

    QStringList pinged;
    TNetworkScan scan;
    scan.Template = Loopback;
    // The closed port comes first, so the search has to go on to the next port after a refused
    // connection.
    scan.Ports = { closedPort, printerPort };
    scan.ConnectTimeout = 300;
    scan.DetectTimeout = 400;
    scan.Ping = [&](const QString& host) { pinged << host; };
    // A fixed neighbour list keeps the result independent of the machine's own ARP table; the
    // pings are merely counted.
    scan.ReadHosts = [] { return QStringList { "127.0.0.1" }; };
    scan.TryConnect = TryTcpConnect;
    scan.Probe = ProbeConnection;
    scan.Log = LogProc();
    TProgressLog progress;
    const QList<TDetectedDevice> devices = DetectNetworkDevices(scan, progress.Proc(), {});

    // Host numbers 0 and 255, the network and broadcast addresses, are left out.
    ASSERT_EQ(pinged.size(), 254);
    EXPECT_EQ(pinged.first(), "127.0.0.1");
    EXPECT_EQ(pinged.last(), "127.0.0.254");
    ASSERT_EQ(devices.size(), 1);
    const TDetectedDevice& device = devices.first();
    EXPECT_TRUE(device.IsTCP);
    EXPECT_EQ(device.Host, "127.0.0.1");
    EXPECT_EQ(device.TCPPort, printerPort);
    EXPECT_EQ(device.Caption, u"127.0.0.1:%1"_s.arg(printerPort));
    EXPECT_EQ(device.Info, "ORVANTA HD (wersja 2.05), nr ABC12345, port RS232");
    // ConnectTimeout gives the 300 and DetectTimeout fills both values after it with 400.
    EXPECT_EQ(device.ConfigString,
        Communication::Config::Utils::MakeTCPIPConfigString(
            "TCP/IP", "127.0.0.1", printerPort, 300, 400, 400, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", false));
    EXPECT_EQ(LogLines, QStringList({ "Wykrywanie w sieci: adresów w ARP do sprawdzenia: 1" }));

    // 254 pings, then one step per address and port.
    ASSERT_EQ(progress.Calls.size(), 256u);
    EXPECT_EQ(progress.Calls[0].Text, "Ping 127.0.0.1");
    EXPECT_EQ(progress.Calls[0].Max, 254);
    EXPECT_EQ(progress.Calls[254].Text, u"Sprawdzanie 127.0.0.1:%1"_s.arg(closedPort));
    // The second phase counts afresh: one address times two ports makes a maximum of 2, whatever
    // the 254 pings before it reached.
    EXPECT_EQ(progress.Calls[255].Position, 2);
    EXPECT_EQ(progress.Calls[255].Max, 2);
}

TEST_F(DetectorTest, NetworkSearchStopsInEachPhase)
{
    // Progress is reported before the work it announces. Aborting at call 100 thus leaves 99
    // pings, and at call 255 all 254 pings are done and the hosts read, but no connection was
    // tried. Call 256 comes after the first port's attempt, which gives one connect.
    struct TCase
    {
        const char* Phase;
        int AbortAtCall;
        int Pings;
        bool HostsRead;
        int Connects;
    } cases[] = {
        { "first ping", 1, 0, false, 0 },
        { "ping sweep", 100, 99, false, 0 },
        { "first host", 255, 254, true, 0 },
        { "second port", 256, 254, true, 1 },
    };
    for (const TCase& c : cases) {
        int pings = 0;
        int connects = 0;
        bool hostsRead = false;
        TNetworkScan scan;
        scan.Template = Loopback;
        // These port numbers are never contacted, since TryConnect below is a stub that refuses
        // everything.
        scan.Ports = { 1, 2 };
        scan.Ping = [&](const QString&) { ++pings; };
        scan.ReadHosts = [&] {
            hostsRead = true;
            return QStringList { "127.0.0.1" };
        };
        scan.TryConnect = [&](const QString&, int, int) {
            ++connects;
            return false;
        };
        scan.Probe = [](const QString&, QString&) { return false; };
        TProgressLog progress;
        progress.AbortAtCall = c.AbortAtCall;
        EXPECT_TRUE(DetectNetworkDevices(scan, progress.Proc(), {}).isEmpty()) << c.Phase;
        EXPECT_EQ(pings, c.Pings) << c.Phase;
        EXPECT_EQ(hostsRead, c.HostsRead) << c.Phase;
        EXPECT_EQ(connects, c.Connects) << c.Phase;
    }
}

TEST_F(DetectorTest, NetworkSearchWithoutPortsOrSubnetScansNothing)
{
    int pings = 0;
    TNetworkScan scan;
    scan.Ping = [&](const QString&) { ++pings; };
    scan.Log = LogProc();

    scan.Template = Loopback;
    // With no ports to try, the search ends before it looks at the template, so not even a log
    // line appears. The empty progress and announce callbacks are accepted.
    EXPECT_TRUE(DetectNetworkDevices(scan, {}, {}).isEmpty());
    EXPECT_TRUE(LogLines.isEmpty());

    scan.Ports = { 6001 };
    // A wrong placeholder, two placeholders and none at all: each gives no subnet, and the search
    // must say so once.
    for (const QString& bad : { u"127.0.0.%s"_s, u"127.0.%d.%d"_s, u"127.0.0.1"_s }) {
        LogLines.clear();
        scan.Template = bad;
        EXPECT_TRUE(DetectNetworkDevices(scan, {}, {}).isEmpty());
        EXPECT_EQ(LogLines, QStringList({ "Wykrywanie w sieci: nie ustalono podsieci." })) << bad.toStdString();
    }
    // The counter is not reset between cases, so this covers every search above.
    EXPECT_EQ(pings, 0);
}

TEST_F(DetectorTest, DescribeDeviceJoinsWhatThePrinterAnswered)
{
    // Each answer is trimmed and checked on its own, and what is missing drops its part of the
    // text. "#R ORVANTA /" has no version and so gets no brackets, "77-x" yields 77 because the
    // number stops at the hyphen, and "50$ILAN" followed by a carriage return ignores the rest.
    // When no answer is usable, the general name "urządzenie fiskalne" stands in.
    struct TCase
    {
        QByteArray Version;
        QByteArray Cash;
        QByteArray PortKind;
        const char* Expected;
    } cases[] = {
        { "#RORVANTA HD/2.05/", "#S120.50/ABC12345", "50$IRS232\r",
            "ORVANTA HD (wersja 2.05), nr ABC12345, port RS232" },
        { "#R ORVANTA /", "#S1.00/77-x", "50$I  USB  ", "ORVANTA, nr 77, port USB" },
        { "", "#S1.00/X9", "50$ILAN\rreszta", ", nr X9, port LAN" },
        { "#R/3.1/", "#S1.00/", "50$I\r", "(wersja 3.1)" },
        { "#Xzły", "#S1.00/Łódź", "", "urządzenie fiskalne" },
        { "", "", "", "urządzenie fiskalne" },
    };
    for (const TCase& c : cases) {
        // A new emulator and session for each case, so no answer or connection carries over from
        // the case before.
        TPrinterEmulator printer;
        TPrinterAnswers answers { c.Version, c.Cash, c.PortKind };
        printer.SetResponder(answers.Responder());
        const quint16 port = printer.Listen();
        TDeviceSession session;
        session.Open(EmulatorConfig::Client(port, 300));
        ASSERT_TRUE(session.IsOpen());
        EXPECT_EQ(DescribeDevice(session), QString::fromUtf8(c.Expected)) << c.Expected;
    }
}

TEST_F(DetectorTest, ProbeConnectionFailsQuietly)
{
    // A value to be kept: a failed probe must leave the caller's text as it was, which the last
    // line checks after all three failures.
    QString info = "poprzednie";
    // Nothing listens.
    EXPECT_FALSE(ProbeConnection(EmulatorConfig::Client(EmulatorConfig::FreeTcpPort(), 200, 200), info));
    // A port that does not exist.
    EXPECT_FALSE(ProbeConnection(SerialProbeString("ttyNoSuchPort", 9600), info));
    // Something answers DLE with a byte that is no DLE status.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Bytes("\x60"); });
    // The connection itself succeeds here, so only the status byte can cause the refusal: 0x60 is
    // rejected where the 0x70 sent by TPrinterAnswers is accepted.
    EXPECT_FALSE(ProbeConnection(EmulatorConfig::Client(Printer.Listen(), 200), info));
    EXPECT_EQ(info, "poprzednie");
}

TEST(DetectorTcp, TryTcpConnectTakesOnlyLiteralAddressesAndValidPorts)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const int port = server.serverPort();
    // The system completes the connection from the listen queue, so the server needs neither an
    // event loop nor an accept call.
    EXPECT_TRUE(TryTcpConnect("127.0.0.1", port, 500));
    EXPECT_FALSE(TryTcpConnect("127.0.0.1", EmulatorConfig::FreeTcpPort(), 500));
    // The name would resolve to the listening address, so the failure shows that host names are
    // refused and not looked up.
    EXPECT_FALSE(TryTcpConnect("localhost", port, 500));
    EXPECT_FALSE(TryTcpConnect("127.0.0.1", 0, 500));
    // Cut to 16 bits, 70000 would become 4464, a valid port; the range has to be checked before
    // any such conversion.
    EXPECT_FALSE(TryTcpConnect("127.0.0.1", 70000, 500));
}

TEST(DetectorArp, ParseArpTableKeepsCompleteEntriesAndPrefersTheMakersDevices)
{
    // Bit 0x2 in the flags marks a complete entry. The row with 0x0 is dropped, while 0x6 also has
    // the bit set and stays, so the flag must be tested as a bit and not compared with 2.
    const QString table = u"IP address       HW type     Flags       HW address            Mask     Device\n"
                          "127.0.0.10       0x1         0x2         00:1a:2b:01:02:03     *        eth0\n"
                          "127.0.0.11       0x1         0x0         00:00:00:00:00:00     *        eth0\n"
                          "127.0.0.12       0x1         0x2         aa:bb:cc:dd:ee:ff     *        eth0\n"
                          "127.0.0.13       0x1         0x6         00:1A:2B:09:08:07     *        eth0\n"_s;
    // The prefix is matched without regard to letter case and with either colons or hyphens. It is
    // a preference and not a filter: when no complete entry matches, as with 11-22-33-, all
    // complete entries are returned.
    struct TCase
    {
        const char* Prefix;
        QStringList Expected;
    } cases[] = {
        { "", { "127.0.0.10", "127.0.0.12", "127.0.0.13" } },
        { "00:1a:2b:", { "127.0.0.10", "127.0.0.13" } },
        { "00-1a-2b-", { "127.0.0.10", "127.0.0.13" } },
        { "11-22-33-", { "127.0.0.10", "127.0.0.12", "127.0.0.13" } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseArpTable(table, c.Prefix), c.Expected) << c.Prefix;
    EXPECT_TRUE(ParseArpTable("", "").isEmpty());
    // Neither a heading nor a line with too few columns may produce an address.
    EXPECT_TRUE(ParseArpTable("IP address HW type Flags\ngarbage line\n", "").isEmpty());
}

TEST(DetectorArp, ReadArpAddressesReadsTheKernelsTable)
{
    // The table exists only where the system provides /proc, so the test is skipped elsewhere.
    QFile table("/proc/net/arp");
    if (!table.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no neighbour table here";
    const QString text = QString::fromLatin1(table.readAll());
    // The contents differ from machine to machine, so the expected list is parsed from the same
    // table instead of being written out.
    EXPECT_EQ(ReadArpAddresses(""), ParseArpTable(text, ""));
}

TEST(DetectorTemplate, SubnetTemplatesHoldOneHostPlaceholder)
{
    EXPECT_TRUE(IsValidSubnetTemplate("127.0.0.%d"));
    // A doubled percent sign is a literal one, as in printf, and does not count as a second
    // placeholder.
    EXPECT_TRUE(IsValidSubnetTemplate("127.0.0.%d%%"));
    EXPECT_FALSE(IsValidSubnetTemplate(""));
    EXPECT_FALSE(IsValidSubnetTemplate("127.0.0.%s"));
    EXPECT_FALSE(IsValidSubnetTemplate("127.0.%d.%d"));
    EXPECT_FALSE(IsValidSubnetTemplate("127.0.0.%"));
    // What the machine gives is either nothing or such a template.
    const QString local = LocalSubnetTemplate();
    // An empty result is allowed for a machine without a usable network, and a loopback subnet
    // must not be offered.
    EXPECT_TRUE(local.isEmpty() || (IsValidSubnetTemplate(local) && !local.startsWith("127.")));
}
