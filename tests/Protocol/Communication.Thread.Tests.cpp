#include "Communication.Thread.h"

#include "Communication.Config.Utils.h"
#include "Communication.IOBuffer.h"
#include "PrinterEmulatorFixture.h"
#include "TestWait.h"

// The terminal settings with any baud rate (termios2) come from the kernel
// headers, which clash with <termios.h>; this file uses them alone.
#include <asm/termios.h>

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace {

using Clock = std::chrono::steady_clock;

qint64 ThreadMsSince(Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// A loopback port whose accept queue is full: the kernel drops further
// connection requests, so a connect to it times out as to a silent address.
class TSilentPort
{
public:
    TSilentPort()
    {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FListener, 0);
        socklen_t length = sizeof address;
        getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        // Fill the queue; connects that do not complete at once are dropped.
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            FFillers.push_back(filler);
        }
        // The first connect completes: the queue is full from then on.
        pollfd connected { FFillers.front(), POLLOUT, 0 };
        EXPECT_EQ(poll(&connected, 1, TestWait::DeadlockGuardMs), 1) << "the first connection to the silent port";
    }
    ~TSilentPort()
    {
        for (const int filler : FFillers)
            ::close(filler);
        ::close(FListener);
    }

    quint16 Port = 0;

private:
    int FListener = -1;
    std::vector<int> FFillers;
};

// The line settings the terminal holds now, read back as tcgetattr does
// (in its termios2 form, which carries any baud rate).
termios2 AppliedSettings(const QString& path)
{
    termios2 settings {};
    const int terminal = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(terminal, 0) << path.toStdString();
    if (terminal >= 0) {
        EXPECT_EQ(ioctl(terminal, TCGETS2, &settings), 0);
        ::close(terminal);
    }
    return settings;
}

class CommunicationThreadTest : public PrinterEmulatorTest
{
protected:
    std::shared_ptr<TIOBuffer> ReadBuffer = std::make_shared<TIOBuffer>();
    std::shared_ptr<TIOBuffer> SendBuffer = std::make_shared<TIOBuffer>();
};

} // namespace

TEST_F(CommunicationThreadTest, ClientConnectTimeOutIsRetriedWithAThreeSecondWindow)
{
    TSilentPort silent;
    const auto start = Clock::now();
    auto thread
        = TTCPIPCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Client(silent.Port, 1000, 400));
    bool succeeded = true;
    QString error;
    ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    const qint64 elapsed = ThreadMsSince(start);
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(error.startsWith("EConnectTimeout: ")) << error.toStdString();
    EXPECT_GE(elapsed, 3300);
    EXPECT_LT(elapsed, 5000); // a second retry would take another three seconds
    EXPECT_TRUE(LogText().contains("Timeout połączenia — ponawiam próbę z oknem 3 s"));
    EXPECT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
}

TEST_F(CommunicationThreadTest, ConnectTimeOutOfThreeSecondsIsNotRetried)
{
    TSilentPort silent;
    const auto start = Clock::now();
    auto thread
        = TTCPIPCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Client(silent.Port, 1000, 3000));
    bool succeeded = true;
    QString error;
    ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    EXPECT_FALSE(succeeded);
    EXPECT_GE(ThreadMsSince(start), 2900);
    EXPECT_LT(ThreadMsSince(start), 5000); // a retry would take another three seconds
    EXPECT_FALSE(LogText().contains("ponawiam"));
}

TEST_F(CommunicationThreadTest, StopCutsAConnectShort)
{
    TSilentPort silent;
    auto thread
        = TTCPIPCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Client(silent.Port, 1000, 2000));
    bool succeeded = true;
    QString error;
    EXPECT_FALSE(thread->TryGetConnectResult(100, succeeded, error));
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(error.isEmpty());
    const auto start = Clock::now();
    thread->Terminate();
    EXPECT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
    EXPECT_LT(ThreadMsSince(start), 1000); // the connect's own time-out is 2000 ms
}

TEST_F(CommunicationThreadTest, ServerReportsAtOnceAndStopsWhileWaiting)
{
    auto thread = TTCPIPServerCommunicationThread::Create(
        ReadBuffer, SendBuffer, EmulatorConfig::Server(EmulatorConfig::FreeTcpPort()));
    EXPECT_TRUE(thread->ConnectsImmediately());
    bool succeeded = false;
    QString error = "x";
    ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(thread->IsConnected());
    const auto start = Clock::now();
    thread->Terminate();
    EXPECT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
    EXPECT_LT(ThreadMsSince(start), 1000);
    EXPECT_TRUE(thread->Finished());
}

TEST_F(CommunicationThreadTest, AbandonedThreadLeavesTheBuffersAlone)
{
    auto thread = TTCPIPCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Client(Printer.Listen()));
    bool succeeded = false;
    QString error;
    ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    ASSERT_TRUE(succeeded) << error.toStdString();
    thread->Abandon();
    EXPECT_TRUE(thread->Abandoned());
    SendBuffer->Append("\x05");
    Printer.Send("late");
    EXPECT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
    EXPECT_EQ(SendBuffer->ExtractAll(), "\x05");
    EXPECT_EQ(ReadBuffer->ExtractAll(), "");
    EXPECT_EQ(Printer.Received(), "");
}

TEST_F(CommunicationThreadTest, SerialPortReportsPortAndSetup)
{
    const QString path = Printer.OpenPseudoTerminal();
    auto thread = TCPortCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Serial(path));
    EXPECT_EQ(thread->PortName(), path);
    bool succeeded = false;
    QString error;
    ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    EXPECT_TRUE(succeeded) << error.toStdString();
    EXPECT_FALSE(thread->PortSetupPending());
    EXPECT_TRUE(thread->IsConnected());

    // Every line setting the connection string reaches the terminal. A
    // pseudo-terminal has no UART: it keeps 8 data bits and no parity enable
    // (PARENB) whatever it is told, so those two are not read back; the
    // kind of parity (PARODD, CMSPAR) it keeps.
    const struct
    {
        const char* settings;
        speed_t speed;
        tcflag_t control; // stop bits, kind of parity, hardware flow control
        tcflag_t input; // software flow control
    } cases[] = {
        { "Speed=9600;DataBits=7;Parity=E;StopBits=2;FlowControl=X;", 9600, CSTOPB, IXON | IXOFF },
        // The terminal interface knows one or two stop bits only (CSTOPB):
        // one and a half ("StopBits=0") goes out as two, the nearest.
        { "Speed=256000;DataBits=5;Parity=M;StopBits=0;FlowControl=H;", 256000, CSTOPB | PARODD | CMSPAR | CRTSCTS, 0 },
        { "Speed=14400;DataBits=6;Parity=S;FlowControl=N;", 14400, CMSPAR, 0 },
        { "Speed=115200;Parity=O;StopBits=1;", 115200, PARODD, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        thread->Terminate();
        ASSERT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
        thread = TCPortCommunicationThread::Create(
            ReadBuffer, SendBuffer, "PortName=" + path + ";" + QString::fromLatin1(c.settings));
        ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
        EXPECT_TRUE(succeeded) << error.toStdString();
        const termios2 applied = AppliedSettings(path);
        EXPECT_EQ(applied.c_ospeed, c.speed);
        EXPECT_EQ(applied.c_ispeed, c.speed);
        EXPECT_EQ(applied.c_cflag & (CSTOPB | PARODD | CMSPAR | CRTSCTS), c.control);
        EXPECT_EQ(applied.c_iflag & (IXON | IXOFF), c.input);
        EXPECT_EQ(applied.c_lflag & (ICANON | ECHO | ISIG), 0u) << "not raw";
    }

    // A second thread on the same port is refused while the first holds it.
    auto second = TCPortCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Serial(path));
    ASSERT_TRUE(second->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(error.startsWith("ESerialPortError: ")) << error.toStdString();
    thread->Terminate();
    EXPECT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
}

TEST_F(CommunicationThreadTest, SerialLinkEndsWhenTheDeviceGoes)
{
    const QString path = Printer.OpenPseudoTerminal();
    auto thread = TCPortCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Serial(path));
    bool succeeded = false;
    QString error;
    ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    ASSERT_TRUE(succeeded);
    Printer.DropConnections();
    EXPECT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
    EXPECT_FALSE(thread->IsConnected());
    EXPECT_TRUE(LogText().contains("Błąd: komunikacja została przerwana (ESerialPortError: "))
        << LogText().toStdString();
}

TEST_F(CommunicationThreadTest, SerialWriteCutShortIsAnErrorNotASuccess)
{
    const QString path = Printer.OpenPseudoTerminal();
    Printer.SetReading(false);
    auto thread = TCPortCommunicationThread::Create(ReadBuffer, SendBuffer, EmulatorConfig::Serial(path, 1000, 300));
    bool succeeded = false;
    QString error;
    ASSERT_TRUE(thread->TryGetConnectResult(TestWait::DeadlockGuardMs, succeeded, error));
    ASSERT_TRUE(succeeded);
    const auto start = Clock::now();
    SendBuffer->Append(QByteArray(1024 * 1024, 'x'));
    EXPECT_TRUE(thread->WaitFor(TestWait::DeadlockGuardMs)) << "the thread did not end";
    EXPECT_GE(ThreadMsSince(start), 250);
    EXPECT_TRUE(LogText().contains("Błąd: komunikacja została przerwana (ESerialPortError: Przekroczono czas zapisu do "
                                   "portu szeregowego "
        + path + " (zapisano "))
        << LogText().toStdString();
    EXPECT_TRUE(LogText().contains(" z 1048576 bajtów).")) << LogText().toStdString();
    EXPECT_FALSE(thread->IsConnected());
}
