/*
 * Plays a printer's end of a TCP connection or a pseudo-terminal: a worker thread accepts or opens
 * connections, cuts the incoming bytes into requests and sends replies at their due times. A
 * request takes the next scripted reply, then the responder's, else silence. The test's thread and
 * the worker share one state under a single mutex, which the worker releases while it polls; an
 * event descriptor ends that poll when the test has changed something the worker must act on.
 * Waits sleep on a condition variable that is notified when bytes arrive or connections change.
 */
#include "PrinterEmulator.h"

#include "Communication.Config.Utils.h"
#include "Protocol.FrameCodec.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char Esc = '\x1B';

// Small receive buffers, so a sender that the emulator stops reading from
// stalls soon.
constexpr int ReceiveBufferBytes = 4096;

int MakeEventDescriptor()
{
    // Non-blocking, so a read with nothing signalled returns at once instead of hanging the
    // worker.
    return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

void SetNonBlocking(int descriptor)
{
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL, 0) | O_NONBLOCK);
}

// Each frame goes out as it is written: a second small frame (a result after
// its answer) is not held back until the first is acknowledged.
void SendAtOnce(int socket)
{
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Port 0 makes bind choose a free port, which the callers then read back with getsockname.
sockaddr_in Loopback(quint16 port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

// ---------------------------------------------------------------------------
// TEmulatorReply

TEmulatorReply TEmulatorReply::Frame(const QByteArray& payload, TCheck check)
{
    using namespace Protocol::FrameCodec;
    QByteArray frame;
    switch (check) {
    case TCheck::Upper:
        frame = EncodeFrame(payload);
        break;
    case TCheck::Lower:
        frame = "\x1BP" + payload + CheckHex(payload).toLower() + "\x1B\\";
        break;
    case TCheck::None:
        frame = EncodeFrameNoCheck(payload);
        break;
    case TCheck::Wrong:
        // The check of a different payload never matches this one.
        frame = "\x1BP" + payload + CheckHex(payload + 'x') + "\x1B\\";
        break;
    }
    return Bytes(frame);
}

TEmulatorReply TEmulatorReply::Bytes(const QByteArray& bytes)
{
    TEmulatorReply reply;
    reply.Chunks.push_back({ bytes, 0 });
    return reply;
}

TEmulatorReply TEmulatorReply::Silence()
{
    // No chunks and no drop: the request is still recorded, but nothing is sent.
    return {};
}

TEmulatorReply TEmulatorReply::Drop()
{
    TEmulatorReply reply;
    reply.DropAfter = true;
    return reply;
}

TEmulatorReply& TEmulatorReply::After(int delayMs)
{
    // An empty chunk sends nothing but still carries the delay, so Drop().After(100) closes the
    // connection after 100 ms and Silence().After(100) holds back later replies by that long.
    if (Chunks.empty())
        Chunks.push_back({ QByteArray(), 0 });
    // Only the first chunk is changed; the later ones count from it, so the whole reply shifts.
    Chunks.front().DelayMs += delayMs;
    return *this;
}

TEmulatorReply& TEmulatorReply::WithPrefix(const QByteArray& bytes)
{
    if (Chunks.empty())
        Chunks.push_back({ QByteArray(), 0 });
    Chunks.front().Bytes.prepend(bytes);
    return *this;
}

// Rounds the piece size up, so 10 bytes in 3 pieces go as 4, 4 and 2, and 5 bytes in 4 pieces as
// only three chunks of 2, 2 and 1. The first piece keeps the reply's original delay and the others
// wait delayMs each. Delays between earlier chunks are lost, and a reply without bytes ends up
// without chunks.
TEmulatorReply& TEmulatorReply::Split(int pieces, int delayMs)
{
    const QByteArray all = AllBytes();
    const int firstDelay = Chunks.empty() ? 0 : Chunks.front().DelayMs;
    Chunks.clear();
    const qsizetype size = (all.size() + pieces - 1) / qMax(pieces, 1);
    for (qsizetype pos = 0; pos < all.size(); pos += qMax<qsizetype>(size, 1))
        Chunks.push_back({ all.mid(pos, qMax<qsizetype>(size, 1)), Chunks.empty() ? firstDelay : delayMs });
    return *this;
}

TEmulatorReply& TEmulatorReply::Then(const TEmulatorReply& next)
{
    // The delays of next count from the end of this reply. A drop in either one takes effect after
    // the chunks of both.
    Chunks.insert(Chunks.end(), next.Chunks.begin(), next.Chunks.end());
    DropAfter = DropAfter || next.DropAfter;
    return *this;
}

TEmulatorReply& TEmulatorReply::ThenDrop()
{
    DropAfter = true;
    return *this;
}

QByteArray TEmulatorReply::AllBytes() const
{
    QByteArray all;
    for (const auto& chunk : Chunks)
        all += chunk.Bytes;
    return all;
}

// ---------------------------------------------------------------------------
// TPrinterEmulator

struct TPrinterEmulator::TState
{
    // One connection. Entries are never removed from Peers, only marked closed, so an index stays
    // valid in requests and scheduled sends.
    struct TPeer
    {
        int Descriptor = -1;
        int KeptOpen = -1; // the pseudo-terminal's terminal side
        bool Open = true;
        QByteArray Pending; // bytes of a request not complete yet
        // When the last scheduled piece for this peer is due; the next reply starts no earlier.
        Clock::time_point BusyUntil {};
    };

    // A piece of a reply or, with Drop set, the closing of the connection.
    struct TScheduled
    {
        int Peer;
        QByteArray Bytes;
        bool Drop;
    };

    struct TPendingConnect
    {
        quint16 Port;
    };

    mutable std::mutex Lock;
    std::condition_variable Changed;
    const Clock::time_point Start = Clock::now();
    int Wake = MakeEventDescriptor();
    int Listener = -1;
    std::vector<TPeer> Peers;
    // Ordered by due time; entries with equal times keep their insertion order, on which chunks
    // without a delay between them rely.
    std::multimap<Clock::time_point, TScheduled> Outgoing;
    std::multimap<Clock::time_point, TPendingConnect> Connects;
    std::vector<TEmulatorReply> Script;
    size_t ScriptPosition = 0;
    TResponder Responder;
    std::vector<QByteArray> RawPatterns;
    std::optional<TEmulatorReply> Greeting;
    bool Reading = true;
    bool Stopping = false;
    QByteArray Received;
    std::vector<TReceivedChunk> Chunks;
    std::vector<TEmulatorRequest> Requests;
    std::thread Worker;

    qint64 NowUs() const { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Start).count(); }

    void WakeWorker()
    {
        // An event descriptor adds up what is written, so several wakes before the worker reads it
        // end in one pass.
        const std::uint64_t one = 1;
        (void)!write(Wake, &one, sizeof one);
    }

    // Called with the lock held. A greeting set later does not reach this peer.
    int AddPeer(int descriptor, int keptOpen = -1)
    {
        SetNonBlocking(descriptor);
        TPeer peer;
        peer.Descriptor = descriptor;
        peer.KeptOpen = keptOpen;
        Peers.push_back(peer);
        const int index = int(Peers.size()) - 1;
        if (Greeting)
            Schedule(index, *Greeting);
        Changed.notify_all();
        return index;
    }

    void ClosePeer(TPeer& peer)
    {
        // A second close must not reach ::close, since the number may belong to a new descriptor
        // by then.
        if (!peer.Open)
            return;
        ::close(peer.Descriptor);
        if (peer.KeptOpen >= 0)
            ::close(peer.KeptOpen);
        peer.Open = false;
        Changed.notify_all();
    }

    // Called with the lock held.
    void Schedule(int peerIndex, const TEmulatorReply& reply)
    {
        TPeer& peer = Peers[size_t(peerIndex)];
        // Replies to one peer run one after another: if an earlier one ends 50 ms from now, a new
        // one with a first delay of 10 ms goes out in 60 ms. Other peers are not held up by this
        // time.
        auto at = std::max(Clock::now(), peer.BusyUntil);
        for (const auto& chunk : reply.Chunks) {
            at += std::chrono::milliseconds(chunk.DelayMs);
            if (!chunk.Bytes.isEmpty())
                Outgoing.emplace(at, TScheduled { peerIndex, chunk.Bytes, false });
        }
        // Has the time of the last chunk but is inserted after it, so the bytes go out before the
        // close.
        if (reply.DropAfter)
            Outgoing.emplace(at, TScheduled { peerIndex, QByteArray(), true });
        peer.BusyUntil = at;
    }

    // Called with the lock held, and so is the responder: it must not call the emulator's locking
    // methods, as the mutex is not recursive. The script is shared by all peers and used up in the
    // order in which requests are parsed.
    void Answer(const TEmulatorRequest& request)
    {
        Requests.push_back(request);
        TEmulatorReply reply;
        if (ScriptPosition < Script.size())
            reply = Script[ScriptPosition++];
        else if (Responder)
            reply = Responder(request);
        Schedule(request.Peer, reply);
    }

    static constexpr int RawNone = -1;
    static constexpr int RawIncomplete = -2;

    // The index of the raw message that starts at pos, RawIncomplete when the
    // data end inside one, else RawNone.
    int MatchRawAt(const QByteArray& data, qsizetype pos) const
    {
        const QByteArrayView rest = QByteArrayView(data).sliced(pos);
        bool incomplete = false;
        // A complete match wins over a partial one, and among complete matches the pattern added
        // first. With "AB" and then "ABC" registered, the data "ABC" yield "AB" and leave "C".
        for (size_t i = 0; i < RawPatterns.size(); ++i) {
            if (rest.startsWith(RawPatterns[i]))
                return int(i);
            if (rest.size() < RawPatterns[i].size() && QByteArrayView(RawPatterns[i]).startsWith(rest))
                incomplete = true;
        }
        return incomplete ? RawIncomplete : RawNone;
    }

    // Cuts requests out of what a peer sent; called with the lock held.
    void Parse(int peerIndex, qint64 atUs)
    {
        // This reference stays valid through Answer, which schedules replies but adds no peer.
        QByteArray& data = Peers[size_t(peerIndex)].Pending;
        qsizetype pos = 0;
        while (pos < data.size()) {
            // Raw messages are tried first, so one may begin with bytes that would otherwise start
            // a frame or count as a status byte.
            const int raw = MatchRawAt(data, pos);
            if (raw == RawIncomplete)
                break; // the rest of a raw message decides
            if (raw >= 0) {
                TEmulatorRequest request;
                request.Kind = TEmulatorRequest::TKind::Raw;
                request.Raw = RawPatterns[size_t(raw)];
                request.Body = request.Raw;
                request.Payload = request.Raw;
                request.Peer = peerIndex;
                request.AtUs = atUs;
                Answer(request);
                pos += request.Raw.size();
                continue;
            }
            const char c = data.at(pos);
            if (c == Esc) {
                if (pos + 1 >= data.size())
                    break; // the next byte decides
                if (data.at(pos + 1) != 'P') {
                    // Only the ESC is skipped; the byte after it is judged on its own, so a status
                    // byte there still counts.
                    ++pos;
                    continue;
                }
                const qsizetype end = data.indexOf("\x1B\\", pos + 2);
                if (end < 0)
                    break; // incomplete frame
                TEmulatorRequest request;
                request.Kind = TEmulatorRequest::TKind::Frame;
                request.Raw = data.mid(pos, end + 2 - pos);
                // For ESC P, six bytes, ESC backslash at pos 0, end is 8: Raw takes 10 bytes and
                // Body the 6 from offset 2. With a valid check the first 4 become the Payload;
                // otherwise it keeps all 6.
                request.Body = data.mid(pos + 2, end - pos - 2);
                request.HasValidCheck = Protocol::FrameCodec::HasValidCheck(request.Raw);
                request.Payload = request.HasValidCheck ? request.Body.chopped(2) : request.Body;
                request.Peer = peerIndex;
                request.AtUs = atUs;
                Answer(request);
                pos = end + 2;
                continue;
            }
            // Reached only outside a frame: a complete frame is consumed whole above, and an
            // incomplete one ends the loop.
            if (c == '\x05' || c == '\x10' || c == '\x1A') {
                TEmulatorRequest request;
                request.Kind = TEmulatorRequest::TKind::StatusByte;
                request.Raw = QByteArray(1, c);
                request.Body = request.Raw;
                request.Payload = request.Raw;
                request.Peer = peerIndex;
                request.AtUs = atUs;
                Answer(request);
            }
            ++pos; // a status byte, or a stray byte outside a frame
        }
        // What is left is an unfinished message, parsed again from its start when more bytes
        // arrive.
        data.remove(0, pos);
    }

    void Run();
    void ReadFrom(int peerIndex);
    void SendDue();
    void ConnectDue();
};

// Called with the lock held. It reads once per poll round; what does not fit the buffer is picked
// up in the next round, since poll reports it again.
void TPrinterEmulator::TState::ReadFrom(int peerIndex)
{
    char buffer[64 * 1024];
    const ssize_t count = ::read(Peers[size_t(peerIndex)].Descriptor, buffer, sizeof buffer);
    if (count > 0) {
        // Requests get the time of the read that completed them, not that of their first byte.
        const qint64 at = NowUs();
        const QByteArray bytes(buffer, count);
        // Grow geometrically: a plain append may copy everything each time.
        if (Received.capacity() < Received.size() + bytes.size())
            Received.reserve(2 * (Received.size() + bytes.size()));
        Received += bytes;
        Chunks.push_back({ peerIndex, at, bytes });
        Peers[size_t(peerIndex)].Pending += bytes;
        Parse(peerIndex, at);
        // Notified after parsing, so a waiter sees the bytes together with the requests cut out of
        // them.
        Changed.notify_all();
        return;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // End of stream, or the terminal side hung up with nothing to read.
    if (Peers[size_t(peerIndex)].KeptOpen < 0)
        ClosePeer(Peers[size_t(peerIndex)]);
}

void TPrinterEmulator::TState::SendDue()
{
    const auto now = Clock::now();
    while (!Outgoing.empty() && Outgoing.begin()->first <= now) {
        const TScheduled item = Outgoing.begin()->second;
        Outgoing.erase(Outgoing.begin());
        TPeer& peer = Peers[size_t(item.Peer)];
        if (!peer.Open)
            continue;
        if (item.Drop) {
            ClosePeer(peer);
            continue;
        }
        qsizetype written = 0;
        while (written < item.Bytes.size()) {
            const ssize_t count = ::send(
                peer.Descriptor, item.Bytes.constData() + written, size_t(item.Bytes.size() - written), MSG_NOSIGNAL);
            // A pseudo-terminal is not a socket, so send fails with ENOTSOCK and write takes over;
            // if write fails too, the check below sees its errno.
            if (count < 0 && errno == ENOTSOCK) {
                const ssize_t direct
                    = ::write(peer.Descriptor, item.Bytes.constData() + written, size_t(item.Bytes.size() - written));
                if (direct > 0) {
                    written += direct;
                    continue;
                }
            } else if (count > 0) {
                written += count;
                continue;
            }
            // A full buffer is not an error: wait up to 100 ms for room, then go on from the bytes
            // already written.
            if ((errno == EAGAIN || errno == EINTR) && !Stopping) {
                pollfd item { peer.Descriptor, POLLOUT, 0 };
                poll(&item, 1, 100);
                continue;
            }
            ClosePeer(peer);
            break;
        }
    }
}

void TPrinterEmulator::TState::ConnectDue()
{
    const auto now = Clock::now();
    while (!Connects.empty() && Connects.begin()->first <= now) {
        const TPendingConnect pending = Connects.begin()->second;
        Connects.erase(Connects.begin());
        const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Set before connect, because the buffer size bears on the window scaling agreed in the
        // handshake.
        setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
        const sockaddr_in address = Loopback(pending.Port);
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            SendAtOnce(descriptor);
            AddPeer(descriptor);
        } else {
            // Nobody listens yet: try again shortly.
            ::close(descriptor);
            // Due later than now, so this loop ends and the worker can poll in between.
            Connects.emplace(now + std::chrono::milliseconds(20), pending);
        }
    }
}

void TPrinterEmulator::TState::Run()
{
    std::unique_lock lock(Lock);
    while (!Stopping) {
        // Due work goes first, so the timeout below is computed from what remains.
        SendDue();
        ConnectDue();

        std::vector<pollfd> items;
        std::vector<int> owners; // peer index per item; -1 wake, -2 listener
        items.push_back({ Wake, POLLIN, 0 });
        owners.push_back(-1);
        if (Listener >= 0) {
            items.push_back({ Listener, POLLIN, 0 });
            owners.push_back(-2);
        }
        for (size_t i = 0; i < Peers.size(); ++i) {
            // With reading off, peers are left out of the poll: their data stay in the kernel, and
            // the sender stalls once the buffers are full.
            if (Peers[i].Open && Reading) {
                items.push_back({ Peers[i].Descriptor, POLLIN, 0 });
                owners.push_back(int(i));
            }
        }
        int timeoutMs = -1;
        auto nearest = Clock::time_point::max();
        if (!Outgoing.empty())
            nearest = Outgoing.begin()->first;
        if (!Connects.empty())
            nearest = std::min(nearest, Connects.begin()->first);
        // Rounded up: with 0.4 ms left, a timeout of 0 would spin until the time comes, so poll
        // gets 1 ms. Overdue work gives 0, and no work at all leaves -1, a wait without limit.
        if (nearest != Clock::time_point::max())
            timeoutMs = int(
                std::max<qint64>(0, std::chrono::ceil<std::chrono::milliseconds>(nearest - Clock::now()).count()));

        // Other threads may change the state during the poll. The owners are indices rather than
        // pointers because Peers may grow and move its elements.
        lock.unlock();
        poll(items.data(), items.size(), timeoutMs);
        lock.lock();

        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].revents == 0)
                continue;
            if (owners[i] == -1) {
                // The read resets the counter to zero; without it, poll would keep returning at
                // once.
                std::uint64_t value;
                (void)!read(Wake, &value, sizeof value);
            } else if (owners[i] == -2) {
                const int accepted = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (accepted >= 0) {
                    SendAtOnce(accepted);
                    AddPeer(accepted);
                }
            } else if (Peers[size_t(owners[i])].Open && Reading) {
                // Both conditions are checked again because the peer may have been closed, or
                // reading turned off, during the poll.
                ReadFrom(owners[i]);
            }
        }
    }
}

TPrinterEmulator::TPrinterEmulator()
    : F(std::make_unique<TState>())
{
    // Started once F is set, since the worker reaches the state through it.
    F->Worker = std::thread([this] { F->Run(); });
}

TPrinterEmulator::~TPrinterEmulator()
{
    {
        std::lock_guard guard(F->Lock);
        F->Stopping = true;
    }
    // Without the wake the worker could stay in a poll without a timeout, and the join would not
    // return.
    F->WakeWorker();
    F->Worker.join();
    // The worker has ended, so the state is used without the lock from here on.
    for (auto& peer : F->Peers)
        F->ClosePeer(peer);
    if (F->Listener >= 0)
        ::close(F->Listener);
    ::close(F->Wake);
}

quint16 TPrinterEmulator::Listen()
{
    // Non-blocking, so an accept does not hang with the lock held if the connection vanished after
    // poll reported it.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Set on the listener because accepted sockets inherit the size from it.
    setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
    sockaddr_in address = Loopback(0);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 8);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    {
        std::lock_guard guard(F->Lock);
        F->Listener = listener;
    }
    F->WakeWorker();
    // Clients may connect as soon as they have the port: the kernel queues connections until the
    // worker accepts them.
    return ntohs(address.sin_port);
}

// Returns without waiting; the worker connects when the delay is over and retries about every 20
// ms until somebody listens. WaitForPeers tells when the connection is there.
void TPrinterEmulator::ConnectTo(quint16 port, int delayMs)
{
    {
        std::lock_guard guard(F->Lock);
        F->Connects.emplace(Clock::now() + std::chrono::milliseconds(delayMs), TState::TPendingConnect { port });
    }
    F->WakeWorker();
}

// Returns the path for the client to open, or an empty string when no pseudo-terminal could be
// made.
QString TPrinterEmulator::OpenPseudoTerminal()
{
    int master = -1;
    int terminal = -1;
    char name[256] = {};
    if (openpty(&master, &terminal, name, nullptr, nullptr) != 0)
        return QString();
    termios settings {};
    tcgetattr(terminal, &settings);
    // Raw mode keeps the terminal from echoing bytes back and from translating line ends or
    // control characters.
    cfmakeraw(&settings);
    tcsetattr(terminal, TCSANOW, &settings);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    {
        std::lock_guard guard(F->Lock);
        // The terminal side is kept open with the peer, so a client may close and reopen the path
        // without the master side seeing a hang-up.
        F->AddPeer(master, terminal);
    }
    F->WakeWorker();
    return QString::fromLocal8Bit(name);
}

void TPrinterEmulator::Reply(const TEmulatorReply& reply)
{
    std::lock_guard guard(F->Lock);
    F->Script.push_back(reply);
}

void TPrinterEmulator::Greet(const TEmulatorReply& reply)
{
    std::lock_guard guard(F->Lock);
    F->Greeting = reply;
}

void TPrinterEmulator::MatchRaw(const QByteArray& bytes)
{
    std::lock_guard guard(F->Lock);
    F->RawPatterns.push_back(bytes);
}

void TPrinterEmulator::SetResponder(TResponder responder)
{
    std::lock_guard guard(F->Lock);
    F->Responder = std::move(responder);
}

// A negative peer means the newest connection, even if it is closed already. The bytes queue
// behind replies still scheduled for that peer.
void TPrinterEmulator::Send(const QByteArray& bytes, int peer)
{
    {
        std::lock_guard guard(F->Lock);
        if (F->Peers.empty())
            return;
        F->Schedule(peer < 0 ? int(F->Peers.size()) - 1 : peer, TEmulatorReply::Bytes(bytes));
    }
    F->WakeWorker();
}

void TPrinterEmulator::SetReading(bool reading)
{
    {
        std::lock_guard guard(F->Lock);
        F->Reading = reading;
    }
    // The worker's poll set was built with the old value and has to be rebuilt.
    F->WakeWorker();
}

void TPrinterEmulator::DropConnections()
{
    {
        std::lock_guard guard(F->Lock);
        // Pieces still queued for these peers are discarded when they fall due. The listener stays
        // open, so clients can connect again.
        for (auto& peer : F->Peers)
            F->ClosePeer(peer);
    }
    F->WakeWorker();
}

QByteArray TPrinterEmulator::Received() const
{
    std::lock_guard guard(F->Lock);
    return F->Received;
}

std::vector<TReceivedChunk> TPrinterEmulator::ReceivedChunks() const
{
    std::lock_guard guard(F->Lock);
    return F->Chunks;
}

std::vector<TEmulatorRequest> TPrinterEmulator::Requests() const
{
    std::lock_guard guard(F->Lock);
    return F->Requests;
}

// Counts closed connections too, unlike ConnectedPeers.
int TPrinterEmulator::PeerCount() const
{
    std::lock_guard guard(F->Lock);
    return int(F->Peers.size());
}

int TPrinterEmulator::ConnectedPeers() const
{
    std::lock_guard guard(F->Lock);
    return int(std::count_if(F->Peers.begin(), F->Peers.end(), [](const auto& peer) { return peer.Open; }));
}

// Asks the kernel how many bytes wait to be read, which shows what has arrived while reading is
// off. A closed peer gives 0; an index past the last peer throws from at().
qsizetype TPrinterEmulator::UnreadBytes(int peer) const
{
    std::lock_guard guard(F->Lock);
    if (F->Peers.empty())
        return 0;
    const auto& connection = F->Peers.at(size_t(peer < 0 ? int(F->Peers.size()) - 1 : peer));
    int unread = 0;
    if (!connection.Open || ioctl(connection.Descriptor, FIONREAD, &unread) != 0)
        return 0;
    return unread;
}

namespace {

::testing::AssertionResult Reached(bool reached, const char* what, qint64 count, qint64 got, int timeoutMs)
{
    if (reached)
        return ::testing::AssertionSuccess() << "the printer got " << got << ' ' << what;
    return ::testing::AssertionFailure() << "the printer got " << got << " of " << count << ' ' << what << " within "
                                         << timeoutMs << " ms";
}

} // namespace

::testing::AssertionResult TPrinterEmulator::WaitForRequests(size_t count, int timeoutMs)
{
    // The condition is tested under the lock before sleeping, so requests that came earlier count
    // and no change is missed. The count is a total since the emulator started, not since this
    // call.
    std::unique_lock lock(F->Lock);
    const bool reached
        = F->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return F->Requests.size() >= count; });
    return Reached(reached, "requests", qint64(count), qint64(F->Requests.size()), timeoutMs);
}

::testing::AssertionResult TPrinterEmulator::WaitForReceived(qsizetype bytes, int timeoutMs)
{
    std::unique_lock lock(F->Lock);
    const bool reached
        = F->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return F->Received.size() >= bytes; });
    return Reached(reached, "bytes", bytes, F->Received.size(), timeoutMs);
}

::testing::AssertionResult TPrinterEmulator::WaitForPeers(int count, int timeoutMs)
{
    // Counts every connection made so far, closed ones included, so it can be met after the client
    // has gone.
    std::unique_lock lock(F->Lock);
    const bool reached = F->Changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return int(F->Peers.size()) >= count; });
    return Reached(reached, "connections", count, qint64(F->Peers.size()), timeoutMs);
}

::testing::AssertionResult TPrinterEmulator::WaitForConnectedPeers(int count, int timeoutMs)
{
    std::unique_lock lock(F->Lock);
    // This number can fall as well as rise: a connection that opens and closes before the waiter
    // wakes is not seen.
    const auto open
        = [&] { return std::count_if(F->Peers.begin(), F->Peers.end(), [](const auto& peer) { return peer.Open; }); };
    const bool reached
        = F->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return open() >= count; });
    return Reached(reached, "open connections", count, qint64(open()), timeoutMs);
}

namespace EmulatorConfig {

// Besides the final flag, this differs from Server in the connection timeout, which Server fixes
// at 1000.
QString Client(quint16 port, int readTimeoutMs, int connectionTimeoutMs)
{
    return Communication::Config::Utils::MakeTCPIPConfigString("TCP/IP", "127.0.0.1", port, connectionTimeoutMs,
        readTimeoutMs, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", false);
}

QString Server(quint16 port, int readTimeoutMs)
{
    return Communication::Config::Utils::MakeTCPIPConfigString(
        "TCP/IP", "127.0.0.1", port, 1000, readTimeoutMs, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", true);
}

QString Serial(const QString& path, int readTimeoutMs, int writeTimeoutMs)
{
    return Communication::Config::Utils::MakeSerialConfigString(
        path, 8, 115200, "N", 1, "N", readTimeoutMs, writeTimeoutMs, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia");
}

// Lets the kernel pick a port by binding to port 0, then closes the socket. The port is not
// reserved afterwards, so another process could take it before the caller binds it.
quint16 FreeTcpPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

} // namespace EmulatorConfig
