#include "Communication.h"

#include "Common.Exception.h"
#include "Communication.Config.Utils.h"
#include "PrinterEmulatorFixture.h"
#include "Protocol.FrameCodec.h"
#include "TestWait.h"

#include <QStringList>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Protocol::FrameCodec::EncodeFrame;

namespace {

using Clock = std::chrono::steady_clock;

const QByteArray ETX = QByteArrayLiteral("\x1B\\");

qint64 MsSince(Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

using TestWait::Until;

enum class TRole
{
    TcpClient, // the link connects to the printer
    TcpServer, // the printer connects to the listening link
    Serial // a pseudo-terminal
};

const char* RoleName(TRole role)
{
    switch (role) {
    case TRole::TcpClient:
        return "TcpClient";
    case TRole::TcpServer:
        return "TcpServer";
    case TRole::Serial:
        return "Serial";
    }
    return "";
}

class LinkTest : public PrinterEmulatorTest, public ::testing::WithParamInterface<TRole>
{
protected:
    // Opens the link on the emulator in the role under test and waits until
    // the printer is there.
    void OpenLink(TCommunication& link, int readTimeoutMs = 1000, int writeTimeoutMs = 1000)
    {
        switch (GetParam()) {
        case TRole::TcpClient:
            link.SetConfigString(EmulatorConfig::Client(Printer.Listen(), readTimeoutMs));
            break;
        case TRole::TcpServer: {
            const quint16 port = EmulatorConfig::FreeTcpPort();
            link.SetConfigString(EmulatorConfig::Server(port, readTimeoutMs));
            Printer.ConnectTo(port);
            break;
        }
        case TRole::Serial:
            SerialPath = Printer.OpenPseudoTerminal();
            ASSERT_FALSE(SerialPath.isEmpty());
            link.SetConfigString(EmulatorConfig::Serial(SerialPath, readTimeoutMs, writeTimeoutMs));
            break;
        }
        ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
        ASSERT_TRUE(Until([&] { return link.IsConnected(); }, "the link's connection"));
        EXPECT_TRUE(link.IsOpen());
        EXPECT_TRUE(link.LastError().isEmpty());
        EXPECT_EQ(link.Timeout(), readTimeoutMs);
    }

    bool IsTcp() const { return GetParam() != TRole::Serial; }

    QString SerialPath;
};

} // namespace

TEST_P(LinkTest, WritesReadsAndCloses)
{
    Printer.Reply(TEmulatorReply::Frame("#v1.00"));
    Printer.Reply(TEmulatorReply::Bytes("\x60"));
    TCommunication link;
    OpenLink(link);

    EXPECT_TRUE(link.Write(EncodeFrame("#v")));
    QByteArray answer;
    ASSERT_TRUE(link.Read(answer, { ETX }));
    EXPECT_EQ(answer, EncodeFrame("#v1.00"));
    ASSERT_TRUE(Printer.WaitForRequests(1));
    EXPECT_EQ(Printer.Requests().at(0).Payload, "#v");
    EXPECT_TRUE(Printer.Requests().at(0).HasValidCheck);

    EXPECT_TRUE(link.Write("\x05"));
    ASSERT_TRUE(link.Read(answer, 1));
    EXPECT_EQ(answer, "\x60");
    EXPECT_TRUE(Printer.Requests().at(1).IsStatus('\x05'));

    EXPECT_TRUE(link.Close());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.IsConnected());
    if (IsTcp()) {
        EXPECT_TRUE(Until([&] { return Printer.ConnectedPeers() == 0; }, "the printer's end of the close"));
    }

    const QString log = LogText();
    EXPECT_TRUE(log.contains("Otwieranie połączenia. Parametry: " + link.ConfigString())) << log.toStdString();
    switch (GetParam()) {
    case TRole::TcpClient:
        EXPECT_TRUE(log.contains("Nawiązano połączenie z portem ")) << log.toStdString();
        EXPECT_TRUE(log.contains(" hosta 127.0.0.1\r\n")) << log.toStdString();
        EXPECT_TRUE(log.contains("Zakończono połączenie z portem ")) << log.toStdString();
        break;
    case TRole::TcpServer:
        EXPECT_TRUE(log.contains("Nasłuchiwanie na porcie ")) << log.toStdString();
        EXPECT_TRUE(log.contains(", adres 127.0.0.1)")) << log.toStdString();
        EXPECT_TRUE(log.contains("Zakończono połączenie z drukarką (serwer, port ")) << log.toStdString();
        break;
    case TRole::Serial:
        EXPECT_TRUE(log.contains("Port szeregowy " + SerialPath + " został otwarty")) << log.toStdString();
        EXPECT_TRUE(log.contains("Port szeregowy " + SerialPath + " został zamknięty")) << log.toStdString();
        break;
    }
}

// A close right after many sends still puts every one of them on the wire.
TEST_P(LinkTest, ACloseWritesOutWhatWasStillQueued)
{
    constexpr int Count = 2000;
    TCommunication link;
    OpenLink(link);
    for (int i = 0; i < Count; ++i)
        ASSERT_TRUE(link.Write(EncodeFrame("#x" + QByteArray::number(i))));
    EXPECT_TRUE(link.Close());
    ASSERT_TRUE(Printer.WaitForRequests(Count));
    const auto requests = Printer.Requests();
    EXPECT_EQ(requests.back().Payload, "#x" + QByteArray::number(Count - 1));
}

TEST_P(LinkTest, ReadsWaitForInactivityNotForTheWholeAnswer)
{
    // Three bytes, then two more 800 ms later: within a 1500 ms inactivity
    // time-out. Then one byte every 300 ms against a 700 ms time-out, the
    // whole answer taking longer than that. (Margins that a loaded machine
    // does not eat up.)
    Printer.Reply(TEmulatorReply::Bytes("abc").Then(TEmulatorReply::Bytes("de").After(800)));
    Printer.Reply(TEmulatorReply::Bytes("1234").Split(4, 300));
    TCommunication link;
    OpenLink(link, 1500);

    link.Write("\x05");
    QByteArray answer;
    auto start = Clock::now();
    ASSERT_TRUE(link.Read(answer, 5));
    EXPECT_EQ(answer, "abcde");
    EXPECT_GE(MsSince(start), 700);

    link.SetTimeout(700);
    link.Write("\x05");
    start = Clock::now();
    ASSERT_TRUE(link.Read(answer, { QByteArray("4") }));
    EXPECT_EQ(answer, "1234");
    EXPECT_GE(MsSince(start), 800);

    // Silence: false with an empty buffer after the time-out.
    start = Clock::now();
    answer = "stale";
    EXPECT_FALSE(link.Read(answer, 1));
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_GE(MsSince(start), 700);
    EXPECT_LT(MsSince(start), 2500);
}

TEST_P(LinkTest, ScriptedAnswerFormsArriveIntact)
{
    Printer.Reply(TEmulatorReply::Frame("#s", TCheck::Lower).WithPrefix("\x06\x15").Split(3, 30));
    Printer.Reply(TEmulatorReply::Frame("#s", TCheck::Wrong));
    Printer.Reply(TEmulatorReply::Frame("#s", TCheck::None));
    TCommunication link;
    OpenLink(link);
    QByteArray answer;
    link.Write(EncodeFrame("#s"));
    ASSERT_TRUE(link.Read(answer, { ETX }));
    EXPECT_EQ(answer, QByteArray("\x06\x15\x1BP#saf\x1B\\"));
    link.Write(EncodeFrame("#s"));
    ASSERT_TRUE(link.Read(answer, { ETX }));
    EXPECT_FALSE(Protocol::FrameCodec::HasValidCheck(answer));
    EXPECT_TRUE(Protocol::FrameCodec::IsFrame(answer));
    link.Write(EncodeFrame("#s"));
    ASSERT_TRUE(link.Read(answer, { ETX }));
    EXPECT_EQ(answer, QByteArray("\x1BP#s\x1B\\"));
}

TEST_P(LinkTest, OpenDrainsWhatThePrinterHadPending)
{
    Printer.Greet(TEmulatorReply::Bytes("stale answer"));
    TCommunication link;
    OpenLink(link);
    // The server role's printer may connect after the open returned: its
    // greeting then arrives after the drain, and a round trip shows when it
    // is in (the printer answers in order).
    if (GetParam() == TRole::TcpServer) {
        Printer.Reply(TEmulatorReply::Bytes("!"));
        link.Write("\x10");
        QByteArray greeting;
        ASSERT_TRUE(link.Read(greeting, { QByteArray("!") }));
    } else {
        EXPECT_EQ(link.PeekReadBuffer(100), "");
    }
    link.ClearReadBuffer();
    Printer.Reply(TEmulatorReply::Bytes("fresh"));
    link.Write("\x10");
    QByteArray answer;
    ASSERT_TRUE(link.Read(answer, 5));
    EXPECT_EQ(answer, "fresh");
}

TEST_P(LinkTest, IncompleteFrameWaitsForItsEnd)
{
    TCommunication link;
    OpenLink(link);
    link.Write("\x1BP#s");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Printer.Received(), "");
    link.Write("AF" + ETX);
    ASSERT_TRUE(Printer.WaitForRequests(1));
    EXPECT_EQ(Printer.Received(), EncodeFrame("#s"));
    ASSERT_EQ(Printer.ReceivedChunks().size(), 1u);
}

// A printer that streams without ever completing its answer: the read
// stops at the size cap, and a read that outlasts its time-out asks the
// wait check, which a complete answer never does.
TEST_P(LinkTest, AnAnswerThatNeverEndsIsCappedOrStopped)
{
    constexpr int ReadTimeoutMs = 1000;
    // As much as the buffer holds, none of it the frame's end: a longer one
    // would be cut by the buffer itself (AnIdlePeerCannotFillTheMemory).
    const QByteArray oversized = "\x1BP" + QByteArray(4094, 'x');
    Printer.Reply(TEmulatorReply::Frame("#s"));
    Printer.Reply(TEmulatorReply::Bytes(oversized));
    // Chatter that outlasts the read time-out by far, so that only the wait
    // check can end the read.
    TEmulatorReply chatter;
    for (int i = 0; i < 80; ++i)
        chatter.Then(TEmulatorReply::Bytes("x").After(50));
    Printer.Reply(chatter);
    TCommunication link;
    OpenLink(link, ReadTimeoutMs);
    int checks = 0;
    link.SetReadWaitCheck([&] {
        ++checks;
        throw EAbort("stop");
    });
    link.SetMaxAnswerSize(4096);

    QByteArray answer;
    link.Write(EncodeFrame("#s"));
    ASSERT_TRUE(link.Read(answer, { ETX }));
    EXPECT_EQ(checks, 0);

    // The whole oversized answer is in before the read looks, so no byte of
    // it can come after the cap has emptied the buffer.
    link.Write(EncodeFrame("#s"));
    ASSERT_TRUE(Until([&] { return link.PeekReadBuffer(2 * oversized.size()).size() == oversized.size(); },
        "the whole oversized answer in the read buffer"));
    try {
        link.Read(answer, { ETX });
        FAIL() << "read past the cap";
    } catch (const EAnswerTooLong& e) {
        EXPECT_EQ(e.Message(), "Urządzenie przysłało ponad 4 KB danych bez zakończenia odpowiedzi.");
    }
    EXPECT_EQ(link.PeekReadBuffer(1), "");

    link.Write(EncodeFrame("#s"));
    const auto start = Clock::now();
    EXPECT_THROW(link.Read(answer, { ETX }), EAbort);
    EXPECT_EQ(checks, 1);
    EXPECT_GE(MsSince(start), ReadTimeoutMs);
}

// A printer that takes no byte. A socket write gives up after the link's
// write time-out and wakes on a stop request, so the close is quick and
// leaves no thread behind. A serial write is bounded only by its own
// time-out: when that is longer than the close wait the thread is abandoned,
// keeps the port busy, and never touches the data of its successor.
TEST_P(LinkTest, AWriteThePeerNeverTakes)
{
    TCommunication link;
    OpenLink(link, 1000, 4500);
    Printer.SetReading(false);
    const QByteArray flood(IsTcp() ? 8 * 1024 * 1024 : 1024 * 1024, 'x');

    if (IsTcp()) {
        ASSERT_TRUE(link.Write(flood));
        // The thread gives up on its own and says why.
        EXPECT_TRUE(Until(
            [&] { return LogText().contains("Urządzenie nie odbiera danych: przekroczono czas zapisu (1000 ms)."); },
            "the write time-out's log line"))
            << LogText().toStdString();
        EXPECT_FALSE(link.IsConnected());
        EXPECT_FALSE(link.Write(EncodeFrame("#v")));

        if (GetParam() == TRole::TcpServer)
            Printer.ConnectTo(quint16(Communication::Config::Utils::GetPort(link.ConfigString())));
        ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
        ASSERT_TRUE(Until([&] { return link.IsConnected(); }, "the reconnection"));
        ASSERT_TRUE(link.Write(flood));
        ASSERT_TRUE(Until([&] { return Printer.UnreadBytes() > 0; }, "the start of the stalled write"));
        const auto start = Clock::now();
        EXPECT_TRUE(link.Close());
        EXPECT_LT(MsSince(start), TCommunication::CloseWaitMs);
        EXPECT_EQ(link.AbandonedThreadCount(), 0);
        EXPECT_FALSE(LogText().contains("Wątek komunikacji nie zakończył się"));
        Printer.SetReading(true);
        return;
    }

    link.Write(flood);
    ASSERT_TRUE(Until([&] { return Printer.UnreadBytes() > 0; }, "the start of the stalled write"));
    auto start = Clock::now();
    EXPECT_TRUE(link.Close());
    EXPECT_GE(MsSince(start), TCommunication::CloseWaitMs - 100);
    EXPECT_LT(MsSince(start), TCommunication::CloseWaitMs + 1500);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.AbandonedThreadCount(), 1);
    EXPECT_TRUE(LogText().contains("Wątek komunikacji nie zakończył się w 3000 ms (operacja na porcie zawisła) - "
                                   "pozostawiony do samodzielnego zakończenia"));

    // The port stays busy until the hung write gives up.
    EXPECT_FALSE(link.Open());
    EXPECT_TRUE(link.LastError().startsWith("Port " + SerialPath + " jest nadal zajęty przez poprzednią operację"))
        << link.LastError().toStdString();
    Printer.SetReading(true);
    ASSERT_TRUE(Until([&] { return link.AbandonedThreadCount() == 0; }, "the end of the abandoned thread"));
    ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Frame("new"); });
    link.Write(EncodeFrame("#v"));
    QByteArray answer;
    ASSERT_TRUE(link.Read(answer, { ETX }));
    EXPECT_EQ(answer, EncodeFrame("new"));
    const auto requests = Printer.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Payload, "#v");
}

INSTANTIATE_TEST_SUITE_P(Roles, LinkTest, ::testing::Values(TRole::TcpClient, TRole::TcpServer, TRole::Serial),
    [](const auto& info) { return std::string(RoleName(info.param)); });

// ---------------------------------------------------------------------------

class LinkOpenTest : public PrinterEmulatorTest
{
};

TEST_F(LinkOpenTest, ServerLinkIsOpenBeforeThePrinterConnects)
{
    const quint16 port = EmulatorConfig::FreeTcpPort();
    TCommunication link;
    link.SetConfigString(EmulatorConfig::Server(port));
    auto start = Clock::now();
    ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
    EXPECT_LT(MsSince(start), 1500);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_FALSE(link.IsConnected());

    Printer.ConnectTo(port, 200);
    ASSERT_TRUE(Until([&] { return link.IsConnected(); }, "the printer's connection"));
    // One printer at a time: a second connection is refused.
    Printer.ConnectTo(port);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Printer.PeerCount(), 1);
    Printer.Reply(TEmulatorReply::Bytes("ok"));
    link.Write("\x10");
    QByteArray answer;
    ASSERT_TRUE(link.Read(answer, 2));
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(Printer.Requests().at(0).Peer, 0);

    // After a reopen the waiting printer gets in.
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(Until([&] { return link.IsConnected(); }, "the waiting printer's connection"));
    EXPECT_TRUE(Printer.WaitForPeers(2));
}

// Every command, passwords included, goes to the peer of a listening link:
// with an allowed peer set, any other address is closed at once and logged,
// and the link goes on listening for the printer.
TEST_F(LinkOpenTest, AListeningLinkServesOnlyTheAllowedPeer)
{
    const quint16 port = EmulatorConfig::FreeTcpPort();
    TCommunication link;
    link.SetConfigString(EmulatorConfig::Server(port) + "AllowedPeer=127.0.0.1;");
    ASSERT_TRUE(link.Open()) << link.LastError().toStdString();

    const int stranger = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(stranger, 0);
    sockaddr_in from {};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000002); // 127.0.0.2
    ASSERT_EQ(::bind(stranger, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    ASSERT_EQ(::connect(stranger, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    pollfd item { stranger, POLLIN, 0 };
    EXPECT_EQ(::poll(&item, 1, 60000), 1);
    char byte = 0;
    EXPECT_LE(::recv(stranger, &byte, 1, 0), 0); // closed by the link
    ::close(stranger);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.PeerAddress(), "");
    const QString refused = QStringLiteral("Odrzucono połączenie z adresu 127.0.0.2 (port nasłuchu %1): dozwolony jest "
                                           "tylko adres 127.0.0.1")
                                .arg(port);
    EXPECT_TRUE(Until([&] { return LogText().contains(refused); }, "the refusal logged")) << LogText().toStdString();

    Printer.ConnectTo(port);
    ASSERT_TRUE(Until([&] { return link.IsConnected(); }, "the allowed peer connected"));
    EXPECT_EQ(link.PeerAddress(), "127.0.0.1");
    Printer.Reply(TEmulatorReply::Bytes("ok"));
    link.Write("\x10");
    QByteArray answer;
    ASSERT_TRUE(link.Read(answer, 2));
    EXPECT_EQ(answer, "ok");
    EXPECT_TRUE(LogText().contains(", adres 127.0.0.1)")) << LogText().toStdString();
    link.Close();
    EXPECT_EQ(link.PeerAddress(), "");

    // An allowed peer that is no address is an open failure, not "anyone".
    link.SetConfigString(EmulatorConfig::Server(port) + "AllowedPeer=drukarka;");
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(link.LastError(),
        "ESocketError: Nieprawidłowy adres dozwolonej drukarki: drukarka. Podaj adres IP w postaci czterech liczb "
        "0..255 rozdzielonych kropkami.");
}

// A peer that sends while nobody reads: the read buffer keeps the cap's
// worth, the rest is dropped and logged once with its size.
TEST_F(LinkOpenTest, AnIdlePeerCannotFillTheMemory)
{
    constexpr qsizetype Cap = 1024 * 1024;
    TCommunication link;
    link.SetMaxAnswerSize(Cap);
    link.SetConfigString(EmulatorConfig::Client(Printer.Listen()));
    ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
    QByteArray flood(3 * Cap, 'x');
    flood[0] = 'a';
    Printer.Reply(TEmulatorReply::Bytes(flood).ThenDrop());
    link.Write("\x05");

    const QString dropped = "Bufor odczytu był pełny (1048576 bajtów): odrzucono 2097152 bajtów od urządzenia";
    ASSERT_TRUE(Until([&] { return LogText().contains(dropped); }, "the dropped bytes logged")) << LogText().toStdString();
    EXPECT_EQ(LogText().count("Bufor odczytu"), 1);
    const QByteArray kept = link.PeekReadBuffer(int(flood.size()));
    EXPECT_EQ(kept.size(), Cap);
    EXPECT_EQ(kept, flood.left(Cap));
}

TEST_F(LinkOpenTest, ServerLinkWithoutPrinterClosesAtOnce)
{
    TCommunication link;
    link.SetConfigString(EmulatorConfig::Server(EmulatorConfig::FreeTcpPort()));
    ASSERT_TRUE(link.Open());
    const auto start = Clock::now();
    EXPECT_TRUE(link.Close());
    EXPECT_LT(MsSince(start), TCommunication::CloseWaitMs);
    EXPECT_EQ(link.AbandonedThreadCount(), 0);
}

TEST_F(LinkOpenTest, PeerThatDropsTheConnection)
{
    Printer.Reply(TEmulatorReply::Drop());
    TCommunication link;
    link.SetConfigString(EmulatorConfig::Client(Printer.Listen(), 300));
    ASSERT_TRUE(link.Open());
    link.Write("\x05");
    QByteArray answer;
    EXPECT_FALSE(link.Read(answer, 1));
    EXPECT_FALSE(link.IsConnected());
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(LinkOpenTest, OpenFailuresReportTheReason)
{
    const quint16 busyPort = Printer.Listen();
    const struct
    {
        const char* name;
        QString config;
        const char* errorStart;
    } cases[] = {
        { "connection refused", EmulatorConfig::Client(EmulatorConfig::FreeTcpPort()), "ESocketError: " },
        { "listening port in use", EmulatorConfig::Server(busyPort), "ESocketError: " },
        { "bad port number", "PortName=TCP/IP;Port=http;", "EConvertError: " },
        { "port out of range", "PortName=TCP/IP;Port=70000;Listen=1;", "ESocketError: " },
        { "serial name without a device", EmulatorConfig::Serial("COM1"), "ESerialPortError: " },
        { "missing device", EmulatorConfig::Serial("/dev/ttyPelmarNone"), "ESerialPortError: " },
        { "bad serial number", "PortName=ttyS0;Speed=fast;", "EConvertError: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCommunication link;
        link.SetConfigString(c.config);
        const auto start = Clock::now();
        EXPECT_FALSE(link.Open());
        EXPECT_LT(MsSince(start), 2000);
        EXPECT_TRUE(link.LastError().startsWith(c.errorStart)) << link.LastError().toStdString();
        EXPECT_FALSE(link.IsOpen());
        EXPECT_TRUE(LogText().contains("Błąd: nie powiodło się nawiązanie połączenia (" + link.LastError() + ")"));
    }
    // A time-out the open itself needs raises.
    TCommunication link;
    link.SetConfigString("PortName=TCP/IP;TCPIPTimeout=long;");
    EXPECT_THROW(link.Open(), EConvertError);
    link.SetConfigString("PortName=ttyS0;ReadTimeout=x;");
    EXPECT_THROW(link.Open(), EConvertError);
}

TEST_F(LinkOpenTest, OpenOfATalkativePrinterIsBounded)
{
    // A printer that sends for eight seconds without a pause.
    TEmulatorReply chatter;
    for (int i = 0; i < 160; ++i)
        chatter.Then(TEmulatorReply::Bytes("x").After(50));
    Printer.Greet(chatter);
    TCommunication link;
    link.SetConfigString(EmulatorConfig::Client(Printer.Listen()));
    const auto start = Clock::now();
    ASSERT_TRUE(link.Open());
    EXPECT_LT(MsSince(start), 2 * TCommunication::MaxDrainMs + 1000);
}

// A settings file may hold any 32-bit number as a time-out: the open works
// its waits out without overflowing and the link still talks.
TEST_F(LinkOpenTest, ExtremeTimeoutsFromTheSettingsFile)
{
    const quint16 port = Printer.Listen();
    const QString extremes[] = { "2147483647", "-2147483648", "2999", "3000" };
    for (const QString& value : extremes) {
        SCOPED_TRACE(value.toStdString());
        Printer.Reply(TEmulatorReply::Bytes("\x60"));
        TCommunication link;
        link.SetConfigString("PortName=TCP/IP;Host=127.0.0.1;Port=" + QString::number(port)
            + ";ConnectionTimeout=" + value + ";TCPIPTimeout=" + value + ";");
        ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
        ASSERT_TRUE(Until([&] { return link.IsConnected(); }, "the connection"));
        link.Write("\x05");
        QByteArray answer;
        if (value.startsWith('-')) {
            EXPECT_FALSE(link.Read(answer, 5)); // no time to wait at all
        } else {
            EXPECT_TRUE(link.Read(answer, 1));
            EXPECT_EQ(answer, "\x60");
        }
    }
}

TEST(SerialPortList, SortOrder)
{
    const struct
    {
        QStringList names;
        QStringList sorted;
    } cases[] = {
        { { "com3", "COM10", "LPT", "COM1" }, { "COM1", "COM3", "COM10", "LPT" } },
        { { "COM10", "com2", "COM2" }, { "COM2", "COM10" } },
        { { "ttyUSB0", "ttyS1", "COM5", "ttyusb0" }, { "COM5", "ttyUSB0", "ttyS1" } },
        { { "COM257", "COM0", "COM256" }, { "COM256", "COM257", "COM0" } },
        { {}, {} },
    };
    for (const auto& c : cases) {
        QStringList names = c.names;
        Communication::SortSerialPortNames(names);
        EXPECT_EQ(names, c.sorted);
    }
}

TEST(SerialPortList, NamesAsTheSystemListsThem)
{
    QStringList names { "left alone" };
    Communication::GetSerialPortNames(names);
    EXPECT_FALSE(names.contains("left alone"));
    for (const QString& name : names) {
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.startsWith("/dev/")) << name.toStdString();
    }
    QStringList again = names;
    Communication::SortSerialPortNames(again);
    EXPECT_EQ(again, names);
}
