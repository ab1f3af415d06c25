/*
 * Opens, accepts, writes to and reads from the TCP sockets of the links. New sockets are
 * non-blocking and owned by a TSocket, so waiting is done in poll() against a deadline, and an
 * optional second descriptor can end the wait early. WriteAll and ReadAvailable take a bare
 * descriptor and leave its ownership with the caller. Failed operations raise ESocketError,
 * whereas a stop request, a connect time-out, an empty accept queue and a closed peer are told by
 * the return value.
 */
#include "Communication.Socket.h"

#include "Common.Format.h"
#include "Translation.h"

#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Communication::Socket {

namespace {

// Bytes taken from a socket in one look; the rest waits for the next.
constexpr qsizetype MaxReadPerCall = 1024 * 1024;

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// Port 0 is refused because a listener would get an arbitrary free port for it. The upper bound
// keeps the quint16 conversion in Listen from wrapping, where 65537 would become 1.
void CheckPort(int port)
{
    if (port < 1 || port > 65535)
        throw ESocketError(Common::Format(Translate(QStringLiteral("Nieprawidłowy numer portu TCP %d.")), port));
}

void SetNonBlocking(int descriptor)
{
    // The flags are read first so that adding O_NONBLOCK leaves the others as they are.
    const int flags = fcntl(descriptor, F_GETFL, 0);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
}

// Switches Nagle's algorithm off, so a short frame goes out at once instead of waiting for the
// acknowledgement of an earlier one.
void SetNoDelay(int descriptor)
{
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Time left for poll(), rounded up: 0.2 ms gives 1, so a caller does not spin just before the
// deadline. A passed deadline gives 0, since a negative value would make poll() wait for ever.
int RemainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? int(left) : 0;
}

} // namespace

// Closes the descriptor held so far and leaves the other object with -1, so a descriptor has one
// owner at a time. The self-check keeps a move onto itself from closing the descriptor it should
// keep.
TSocket& TSocket::operator=(TSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        FDescriptor = other.Release();
    }
    return *this;
}

// Passes ownership to the caller without closing; the -1 left behind makes the destructor do
// nothing.
int TSocket::Release()
{
    const int descriptor = FDescriptor;
    FDescriptor = -1;
    return descriptor;
}

void TSocket::Close()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
    FDescriptor = -1;
}

// Tries the resolved addresses in order until one connects, the time is up or abortDescriptor
// becomes readable; a negative abortDescriptor means that nothing can abort. The socket passed in
// is closed first and gets a descriptor only with Connected. Each candidate that fails closes
// itself at the end of its round.
TConnectResult Connect(TSocket& socket, const QString& host, int port, int timeoutMs, int abortDescriptor)
{
    CheckPort(port);
    socket.Close();
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const int resolved
        = getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &addresses);
    if (resolved != 0 || !addresses)
        throw ESocketError(Common::Format(Translate(QStringLiteral("Nie można odnaleźć hosta %s: %s")), host,
            QString::fromLocal8Bit(gai_strerror(resolved))));
    // All addresses share this deadline: if the first uses up 2 s of 3 s, the next has 1 s left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int lastError = ECONNREFUSED;
    TConnectResult result = TConnectResult::TimedOut;
    for (addrinfo* address = addresses; address; address = address->ai_next) {
        TSocket candidate(::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol));
        if (!candidate.IsValid()) {
            lastError = errno;
            continue;
        }
        SetNonBlocking(candidate.Descriptor());
        if (::connect(candidate.Descriptor(), address->ai_addr, address->ai_addrlen) == 0) {
            socket = std::move(candidate);
            result = TConnectResult::Connected;
            break;
        }
        // EINPROGRESS is the normal answer of a non-blocking socket; the end of the attempt then
        // shows as POLLOUT.
        if (errno != EINPROGRESS) {
            lastError = errno;
            continue;
        }
        pollfd items[2] = { { candidate.Descriptor(), POLLOUT, 0 }, { abortDescriptor, POLLIN, 0 } };
        int ready;
        // After an interrupting signal the wait is computed anew, so signals cannot stretch it
        // past the deadline.
        do
            ready = poll(items, abortDescriptor >= 0 ? 2 : 1, RemainingMs(deadline));
        while (ready < 0 && errno == EINTR);
        // Looked at before the outcome of the connect, so a stop request wins even if the
        // connection completed at the same moment.
        if (abortDescriptor >= 0 && (items[1].revents & POLLIN)) {
            result = TConnectResult::Aborted;
            break;
        }
        if (ready == 0) {
            result = TConnectResult::TimedOut;
            break;
        }
        int error = 0;
        socklen_t length = sizeof error;
        // POLLOUT comes for a failed attempt as well as for a successful one; SO_ERROR tells them
        // apart, with 0 for success and otherwise a code such as ECONNREFUSED.
        getsockopt(candidate.Descriptor(), SOL_SOCKET, SO_ERROR, &error, &length);
        if (error == 0) {
            socket = std::move(candidate);
            result = TConnectResult::Connected;
            break;
        }
        lastError = error;
        // Until an address connects, this value only means "not connected"; the test after the
        // loop decides whether it was a real time-out.
        result = TConnectResult::TimedOut;
        if (RemainingMs(deadline) == 0)
            break;
    }
    freeaddrinfo(addresses);
    if (result == TConnectResult::Connected) {
        SetNoDelay(socket.Descriptor());
        return result;
    }
    // Time left over means that the addresses failed by themselves. A refusal after 20 ms of 3000
    // is raised with its reason, while one at the very deadline is returned as TimedOut.
    if (result == TConnectResult::TimedOut && RemainingMs(deadline) > 0)
        throw ESocketError(Common::Format(Translate(QStringLiteral("Nie można połączyć się z portem %d hosta %s: %s")),
            port, host, ErrorText(lastError)));
    return result;
}

TSocket Listen(int port)
{
    CheckPort(port);
    // Non-blocking, so Accept returns at once if the connection that poll() reported has vanished
    // in the meantime.
    TSocket listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.IsValid())
        throw ESocketError(ErrorText(errno));
    const int on = 1;
    // Lets the port be bound again while connections of an earlier listener linger in TIME_WAIT;
    // without it a quick reopen could fail as "in use".
    setsockopt(listener.Descriptor(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(quint16(port));
    if (::bind(listener.Descriptor(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener.Descriptor(), 1) != 0)
        throw ESocketError(Common::Format(
            Translate(QStringLiteral("Nie można nasłuchiwać na porcie %d: %s")), port, ErrorText(errno)));
    return listener;
}

// Builds the number part by part and writes address only on success, so the caller's value
// survives a refused text.
bool ParseIPv4(const QString& text, quint32& address)
{
    // Empty parts are kept by split(), so a doubled dot yields an empty part, which is refused
    // below.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 result = 0;
    for (const QString& part : parts) {
        // At most three digits keep value below 1000, so it cannot overflow before the range
        // check. Leading zeros are read as decimal: "010" is 10, not octal 8.
        if (part.isEmpty() || part.size() > 3)
            return false;
        uint value = 0;
        for (const QChar ch : part) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
            value = value * 10 + uint(ch.unicode() - u'0');
        }
        if (value > 255)
            return false;
        // The first part ends in the highest byte: the parts 1, 2, 3 and 4 give 1, 258, 66051 and
        // 16909060 in turn.
        result = (result << 8) | value;
    }
    address = result;
    return true;
}

TSocket Accept(const TSocket& listener, QString& peerAddress)
{
    // This type has room for an address of either family.
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    TSocket accepted(
        ::accept4(listener.Descriptor(), reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // A failed accept is not raised; peerAddress then keeps its old value.
    if (!accepted.IsValid())
        return accepted;
    SetNoDelay(accepted.Descriptor());
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
    peerAddress = QString::fromLatin1(text);
    return accepted;
}

bool WriteAll(int descriptor, const QByteArray& data, int timeoutMs, int wakeDescriptor)
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    qsizetype written = 0;
    while (written < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE, which by
        // default ends the process. MSG_DONTWAIT keeps the call from blocking, whatever the
        // descriptor's mode.
        const ssize_t sent = ::send(
            descriptor, data.constData() + written, size_t(data.size() - written), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            written += sent;
            // The time-out counts from the last byte the peer took.
            deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int left = RemainingMs(deadline);
            if (left <= 0)
                throw ESocketError(Common::Format(
                    Translate(QStringLiteral("Urządzenie nie odbiera danych: przekroczono czas zapisu (%d ms).")),
                    timeoutMs));
            pollfd items[2] = { { descriptor, POLLOUT, 0 }, { wakeDescriptor, POLLIN, 0 } };
            const int ready = poll(items, wakeDescriptor >= 0 ? 2 : 1, left);
            // The wake descriptor is consulted only when the socket takes no more bytes, so a stop
            // request does not cut a unit that can still go out without waiting.
            if (ready > 0 && wakeDescriptor >= 0 && (items[1].revents & POLLIN))
                return false;
            // Whatever else poll() reports, the next send() decides: it moves bytes, returns the
            // actual error or finds the time used up.
            continue;
        }
        throw ESocketError(Common::Format(
            Translate(QStringLiteral("Błąd zapisu do gniazda: %s")), ErrorText(sent < 0 ? errno : EPIPE)));
    }
    return true;
}

TReadOutcome ReadAvailable(int descriptor, QByteArray& data)
{
    // A short read means the socket is empty for now; only a full one looks
    // again, receiving straight into a result that grows geometrically.
    constexpr qsizetype Chunk = 64 * 1024;
    data.resize(Chunk);
    qsizetype filled = 0;
    while (filled < MaxReadPerCall) {
        // Reached only when the buffer is exactly full. It grows through 64, 128, 256 and 512 KiB
        // to 1 MiB, where the loop ends.
        if (data.size() == filled)
            data.resize(qMin(MaxReadPerCall, 2 * data.size()));
        const qsizetype room = data.size() - filled;
        const ssize_t received = ::recv(descriptor, data.data() + filled, size_t(room), MSG_DONTWAIT);
        if (received > 0) {
            filled += received;
            if (received < room)
                break;
            continue;
        }
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // End of stream or a connection error; what came before still counts.
        data.truncate(filled);
        // With bytes in hand the end is not reported yet; the next call meets it with nothing
        // filled and returns Closed.
        return filled == 0 ? TReadOutcome::Closed : TReadOutcome::Data;
    }
    // Cuts off the tail that resize() added but recv() did not fill, so the size is the number of
    // bytes received.
    data.truncate(filled);
    return filled == 0 ? TReadOutcome::Nothing : TReadOutcome::Data;
}

} // namespace Communication::Socket
