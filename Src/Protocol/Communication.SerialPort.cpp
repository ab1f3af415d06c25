/*
 * Drives a serial device through POSIX calls and termios2: a port is opened by name, locked,
 * switched to raw mode, then written to and read from in non-blocking mode. Open must come before
 * Configure, Write and Read, because they work on the one descriptor it stores; the stored name
 * serves only for error texts. Their failures are raised as ESerialPortError, and after a failed
 * Configure, Write or Read the descriptor stays open until Close, another Open or the destructor
 * releases it. Write waits in poll() up to a deadline, while Read returns at once with what has
 * arrived.
 */
#include "Communication.SerialPort.h"

#include "Common.Format.h"
#include "Translation.h"

// termios2 (any baud rate) comes from the kernel headers, which clash with
// <termios.h>; this file uses them alone.
#include <asm/termios.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

// Declared by hand, because <sys/ioctl.h> would bring in the C library's own winsize and termio
// types, which clash with the kernel ones above.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

using Communication::Config::Utils::TFlowControl;
using Communication::Config::Utils::TParity;
using Communication::Config::Utils::TStopBits;

namespace {

// Bounds one Read, so that a device that never pauses cannot hold the caller in the loop. It is
// tested before each chunk of 4096 bytes, so a result may pass it by up to 4095.
constexpr qsizetype MaxSerialReadPerCall = 1024 * 1024;

QString SerialErrorText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

} // namespace

TSerialPort::~TSerialPort()
{
    Close();
}

QString TSerialPort::DevicePath(const QString& name)
{
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

void TSerialPort::Open(const QString& name)
{
    // Releasing a port that is still open comes first; otherwise reopening the same device would
    // collide with this object's own lock.
    Close();
    FName = name;
    const QByteArray path = DevicePath(name).toLocal8Bit();
    // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK keeps open()
    // from waiting for a carrier and later writes from blocking.
    const int descriptor = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw ESerialPortError(Common::Format(
            Translate(QStringLiteral("Nie można otworzyć portu szeregowego %s: %s")), name, SerialErrorText(errno)));
    // Another program that honours the lock (or this one) already has it.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        throw ESerialPortError(
            Common::Format(Translate(QStringLiteral("Port szeregowy %s jest zajęty przez inny program.")), name));
    }
    // Stored only once the lock is held, so after a failed Open the object still counts as closed.
    FDescriptor = descriptor;
}

void TSerialPort::Configure(const TSettings& settings)
{
    termios2 tio {};
    // Starting from the driver's current settings keeps whatever is not changed below.
    if (ioctl(FDescriptor, TCGETS2, &tio) != 0)
        throw ESerialPortError(
            Common::Format(Translate(QStringLiteral("Nie można ustawić parametrów portu szeregowego %s: %s")), FName,
                SerialErrorText(errno)));
    // Input bytes must arrive as they were sent: no CR/LF translation, no stripping of the eighth
    // bit, and no byte taken as flow control unless that is chosen below.
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~tcflag_t(CBAUD | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    // BOTHER makes the driver take the rate as a plain number from the two speed fields. CLOCAL
    // ignores the carrier line, and CREAD switches the receiver on.
    tio.c_cflag |= BOTHER | CLOCAL | CREAD;
    tio.c_ispeed = speed_t(settings.BaudRate);
    tio.c_ospeed = speed_t(settings.BaudRate);
    switch (settings.DataBits) {
    case 5:
        tio.c_cflag |= CS5;
        break;
    case 6:
        tio.c_cflag |= CS6;
        break;
    case 7:
        tio.c_cflag |= CS7;
        break;
    // Any value other than 5, 6 or 7 ends up as eight bits.
    default:
        tio.c_cflag |= CS8;
    }
    // One and a half stop bits do not exist here; two come closest.
    if (settings.StopBits != TStopBits::One)
        tio.c_cflag |= CSTOPB;
    switch (settings.Parity) {
    case TParity::None:
        break;
    case TParity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case TParity::Even:
        tio.c_cflag |= PARENB;
        break;
    // CMSPAR fixes the parity bit instead of computing it: with PARODD it is always 1 (mark),
    // without PARODD always 0 (space).
    case TParity::Mark:
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case TParity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (settings.FlowControl == TFlowControl::Hardware)
        tio.c_cflag |= CRTSCTS;
    if (settings.FlowControl == TFlowControl::Software) {
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
    }
    // With no minimum count and no timer, read() returns 0 when no byte is there; Read takes that
    // as "nothing now", not as an end of file.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (ioctl(FDescriptor, TCSETS2, &tio) != 0)
        throw ESerialPortError(
            Common::Format(Translate(QStringLiteral("Nie można ustawić parametrów portu szeregowego %s: %s")), FName,
                SerialErrorText(errno)));
    if (settings.FlowControl == TFlowControl::Hardware) {
        // Not every device has modem lines (a pseudo-terminal has none).
        const int lines = TIOCM_DTR | TIOCM_RTS;
        ioctl(FDescriptor, TIOCMBIS, &lines);
    }
}

void TSerialPort::Close()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
    // The -1 makes a second Close do nothing and lets the destructor follow an explicit Close.
    FDescriptor = -1;
}

void TSerialPort::Write(const QByteArray& data, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole call and is not moved when bytes go out, unlike the one in the
    // TCP WriteAll.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t count = ::write(FDescriptor, data.constData() + written, size_t(data.size() - written));
        if (count > 0) {
            written += count;
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            throw ESerialPortError(Common::Format(
                Translate(QStringLiteral("Błąd zapisu do portu szeregowego %s: %s")), FName, SerialErrorText(errno)));
        // Rounded up, so that a remainder of 0.3 ms still waits 1 ms instead of ending the write
        // early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd item { FDescriptor, POLLOUT, 0 };
        poll(&item, 1, int(left));
    }
    if (written < data.size())
        throw ESerialPortError(Common::Format(
            Translate(QStringLiteral("Przekroczono czas zapisu do portu szeregowego %s (zapisano %d z %d bajtów).")),
            FName, written, data.size()));
}

bool TSerialPort::Read(QByteArray& data)
{
    data.clear();
    char chunk[4096];
    while (data.size() < MaxSerialReadPerCall) {
        const ssize_t count = ::read(FDescriptor, chunk, sizeof chunk);
        if (count > 0) {
            // Reserving twice the need keeps reallocations few: a first full chunk of 4096 bytes
            // asks for 8192, so the second fits without a move.
            if (data.capacity() < data.size() + count)
                data.reserve(2 * (data.size() + count));
            data.append(chunk, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count == 0 || errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        // What arrived before the error is kept; the error ends the link at
        // the next look.
        if (!data.isEmpty())
            break;
        throw ESerialPortError(Common::Format(
            Translate(QStringLiteral("Błąd odczytu z portu szeregowego %s: %s")), FName, SerialErrorText(errno)));
    }
    return !data.isEmpty();
}
