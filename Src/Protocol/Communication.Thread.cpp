/*
 * Runs a link on a detached thread that moves bytes between the wire and two shared buffers. Start
 * launches Execute, which opens the link, reports the outcome, runs Pump until a stop or an error,
 * closes the link and marks the end. The base class holds this course; the derived classes supply
 * the open, close, read and write steps for a serial port, an outgoing TCP connection and a
 * listener that takes one printer. Terminate ends waits through an eventfd, and Abandon also cuts
 * the thread off from the buffers.
 */
#include "Communication.Thread.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Communication.Config.Utils.h"
#include "Communication.IOBuffer.h"
#include "Communication.Logger.h"
#include "Communication.SerialPort.h"
#include "Communication.Socket.h"
#include "Translation.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using Common::Format;
using Communication::Logger::Log;
namespace Config = Communication::Config::Utils;
namespace Socket = Communication::Socket;

namespace {

// The pump sleeps until the wire, the send buffer or a stop request wakes
// it; the time-out only bounds a wake-up lost to a thread that was abandoned
// at that very moment.
constexpr int IdleWaitMs = 500;

// How often the listening server looks at its socket besides being woken.
constexpr int AcceptPollMs = 200;

// Best effort: an ordinary user may not raise a thread's priority.
void RaiseThreadPriority()
{
    // Linux keeps a nice value for each thread, so the kernel's thread id confines the change to
    // this one.
    const auto threadId = id_t(syscall(SYS_gettid));
    // getpriority() can return -1 as a genuine value, so only errno, cleared beforehand, tells a
    // failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, threadId);
    // A lower nice value means a higher priority: 0 becomes -5.
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, threadId, current - 5);
}

} // namespace

// ---------------------------------------------------------------------------
// TCommunicationThread

TCommunicationThread::TCommunicationThread(
    std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
    : FReadBuffer(std::move(readBuffer))
    , FSendBuffer(std::move(sendBuffer))
    // A copy of its own: the detached thread may outlive the link, and the
    // thread sanitizer cannot follow Qt's reference count of a shared text.
    , FConfigString(configString.constData(), configString.size())
    , FWakeDescriptor(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // Terminate() depends on this descriptor to end a wait in poll().
    if (FWakeDescriptor < 0)
        Communication::IOBuffer::RaiseWaitError("eventfd");
}

// The thread body holds a shared pointer to the object until Execute() has returned, so the
// descriptor is not closed under a running poll().
TCommunicationThread::~TCommunicationThread()
{
    close(FWakeDescriptor);
}

// The object must already be owned by a shared_ptr, since shared_from_this() throws otherwise; a
// constructor therefore cannot call this.
void TCommunicationThread::Start()
{
    // The body holds the thread object, so the link may drop it at any time.
    std::thread([self = shared_from_this()] { self->Execute(); }).detach();
}

// Returns false while the result is pending; succeeded is then true and error empty, so the return
// value has to be looked at first. A time-out of 0 or less only asks for the present state.
bool TCommunicationThread::TryGetConnectResult(int timeoutMs, bool& succeeded, QString& error)
{
    std::unique_lock lock(FStateLock);
    if (!FStateChanged.wait_for(
            lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs), [this] { return FConnectDone; })) {
        succeeded = true;
        error.clear();
        return false;
    }
    succeeded = FConnectSucceeded;
    error = FConnectSucceeded ? QString() : FConnectError;
    return true;
}

// May run more than once, and the last call wins: a link that reported success early can still
// turn into a failure when OpenLink() throws.
void TCommunicationThread::SetConnectResult(bool succeeded, const QString& error)
{
    {
        // The three fields change under one lock, so a waiter never pairs a new flag with an old
        // error text.
        std::lock_guard guard(FStateLock);
        FConnectSucceeded = succeeded;
        FConnectError = error;
        FConnectDone = true;
    }
    FStateChanged.notify_all();
}

bool TCommunicationThread::ConnectDone() const
{
    std::lock_guard guard(FStateLock);
    return FConnectDone;
}

void TCommunicationThread::Terminate()
{
    // Set before the eventfd is written, so a thread woken by it already finds the stop request.
    FTerminated = true;
    // An eventfd takes a 64-bit count. Nothing here reads it back, so the descriptor stays
    // readable and each later poll() on it returns at once.
    const std::uint64_t one = 1;
    (void)!write(FWakeDescriptor, &one, sizeof one);
}

// Does not wait for the thread to end: it may still be opening the link or writing, and finishes
// later on its own.
void TCommunicationThread::Abandon()
{
    {
        // Taken by the pump around every buffer access, so once this returns
        // the thread never touches the buffers again.
        std::lock_guard guard(FBufferAccessLock);
        FAbandoned = true;
    }
    Terminate();
}

// Takes the place of a join, which a detached thread does not allow. False means that the thread
// had not finished within the time given.
bool TCommunicationThread::WaitFor(int timeoutMs)
{
    std::unique_lock lock(FStateLock);
    return FStateChanged.wait_for(
        lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs), [this] { return FFinished; });
}

bool TCommunicationThread::Finished() const
{
    std::lock_guard guard(FStateLock);
    return FFinished;
}

void TCommunicationThread::MarkFinished()
{
    {
        std::lock_guard guard(FStateLock);
        FFinished = true;
    }
    FStateChanged.notify_all();
}

// Errors from opening, pumping and closing are caught here and turned into a connect result or log
// lines, because an exception that leaves a thread's function ends the whole process.
void TCommunicationThread::Execute()
{
    RaiseThreadPriority();
    Log(Format(QStringLiteral("Otwieranie połączenia. Parametry: %s"), FConfigString));
    bool opened = false;
    // Puts the class name and the message into one text for the waiting side; the result is set
    // before the log line is written.
    auto failOpen = [this](const QString& className, const QString& message) {
        SetConnectResult(false, Format(QStringLiteral("%s: %s"), className, message));
        Log(Format(QStringLiteral("Błąd: nie powiodło się nawiązanie połączenia (%s: %s)"), className, message));
    };
    try {
        // Such a link counts as connected once PrepareLink() has passed, since OpenLink() may then
        // wait long for a peer. An error in PrepareLink() still reaches the waiting side as a
        // failure.
        if (ConnectsImmediately()) {
            PrepareLink();
            SetConnectResult(true, QString());
        }
        OpenLink();
        // A link that opened without an error but is not connected gets one more try, unless a
        // stop was requested.
        if (!IsConnected() && !Terminated()) {
            CloseLink();
            OpenLink();
        }
        opened = true;
    } catch (const Exception& e) {
        failOpen(QString::fromLatin1(e.ClassName()), e.Message());
    } catch (const std::exception& e) {
        failOpen(QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()));
    }
    if (opened) {
        // Before any byte moves, so a drop is never seen without it.
        FHadConnection = IsConnected();
        SetConnectResult(true, QString());
        try {
            // FlushSendBuffer() runs only when Pump() returns normally; an error thrown by Pump()
            // skips it, and the units still waiting are not sent.
            Pump();
            FlushSendBuffer();
        } catch (const Exception& e) {
            Log(Format(QStringLiteral("Błąd: komunikacja została przerwana (%s: %s)"),
                QString::fromLatin1(e.ClassName()), e.Message()));
        } catch (const std::exception& e) {
            Log(Format(QStringLiteral("Błąd: komunikacja została przerwana (%s: %s)"), QStringLiteral("Exception"),
                QString::fromLocal8Bit(e.what())));
        }
        // Reached after a communication error too. A failure to close is swallowed so that
        // MarkFinished() still runs.
        try {
            CloseLink();
        } catch (...) {
        }
        LogDroppedBytes();
    }
    // Comes last whether or not the link opened: WaitFor() and Finished() report the end only from
    // here on.
    MarkFinished();
}

void TCommunicationThread::LogDroppedBytes()
{
    if (FDroppedBytes == 0)
        return;
    Log(Format(QStringLiteral("Bufor odczytu był pełny (%d bajtów): odrzucono %d bajtów od urządzenia"),
        qint64(FReadBuffer->Capacity()), qint64(FDroppedBytes)));
    // The count starts afresh, so the next line tells only later losses.
    FDroppedBytes = 0;
}

void TCommunicationThread::FlushSendBuffer()
{
    // A close right after a send must not lose the bytes the thread had not
    // written yet; the link's close wait bounds this.
    while (IsConnected()) {
        QByteArray unit;
        {
            // The lock is held for taking the unit, not for writing it, so Abandon() does not have
            // to wait for a slow device.
            std::lock_guard guard(FBufferAccessLock);
            if (FAbandoned)
                return;
            unit = FSendBuffer->Extract();
        }
        // An empty unit means that the send buffer has been drained.
        if (unit.isEmpty())
            return;
        WriteBytes(unit);
    }
}

// Each round sends at most one unit, polls, and then moves what has arrived into the read buffer.
// Taking one unit at a time lets the device's answers be read between units even when the send
// buffer is long.
void TCommunicationThread::Pump()
{
    const int sendEvent = FSendBuffer->DataEventDescriptor();
    while (!Terminated()) {
        QByteArray unit;
        {
            // Abandon() sets its flag under this same lock, so the test and the access to the
            // buffer cannot be separated by it.
            std::lock_guard guard(FBufferAccessLock);
            if (FAbandoned)
                break;
            unit = FSendBuffer->Extract();
        }
        if (!unit.isEmpty())
            WriteBytes(unit);

        // Filled from the front, because the wire has no entry while it is disconnected: the send
        // event then sits at index 0 instead of 1.
        pollfd items[3];
        nfds_t count = 0;
        const int wire = WireDescriptor();
        if (wire >= 0)
            items[count++] = { wire, POLLIN, 0 };
        const nfds_t sendIndex = count;
        items[count++] = { sendEvent, POLLIN, 0 };
        items[count++] = { FWakeDescriptor, POLLIN, 0 };
        // After a write the send buffer may hold the next unit already.
        const int ready = poll(items, count, unit.isEmpty() ? IdleWaitMs : 0);
        // An interrupted poll() is no error: the revents keep their initial 0, and the loop starts
        // another round.
        if (ready < 0 && errno != EINTR)
            Communication::IOBuffer::RaiseWaitError("poll");
        // Kept for ReadBytes(), where the serial link tells a hang-up from a wake-up without data.
        FWireEvents = wire >= 0 && ready > 0 ? items[0].revents : 0;
        // Abandoned since the last look: neither buffer may be touched any more, not even to reset
        // its event.
        if (Abandoned())
            break;
        // Reset the event before the next look at the buffer, so an append
        // made after that look wakes the next poll.
        if (items[sendIndex].revents & POLLIN)
            FSendBuffer->ConsumeDataEvent();
        // Any event counts, not just POLLIN: poll() reports POLLHUP and POLLERR unasked, and only
        // ReadBytes() finds out that the link has ended.
        if (FWireEvents != 0) {
            QByteArray data;
            qsizetype dropped = 0;
            const bool received = ReadBytes(data);
            if (received) {
                std::lock_guard guard(FBufferAccessLock);
                if (FAbandoned)
                    break; // bytes of the round in which the thread was abandoned are dropped
                dropped = FReadBuffer->Append(data);
            }
            // What a full buffer drops is told once, when it has room again
            // or the peer has gone.
            FDroppedBytes += dropped;
            // If one round drops 300 bytes and the next 200, a single line later tells of 500.
            if (dropped == 0 && (received || !IsConnected()))
                LogDroppedBytes();
        }
    }
}

// ---------------------------------------------------------------------------
// TCPortCommunicationThread

std::shared_ptr<TCPortCommunicationThread> TCPortCommunicationThread::Create(
    std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
{
    return CreateRunning<TCPortCommunicationThread>(std::move(readBuffer), std::move(sendBuffer), configString);
}

TCPortCommunicationThread::TCPortCommunicationThread(
    std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
    : TCommunicationThread(std::move(readBuffer), std::move(sendBuffer), configString)
    , FPortName(Config::GetPortName(configString))
    , FComPort(std::make_unique<TSerialPort>())
{
}

TCPortCommunicationThread::~TCPortCommunicationThread() = default;

// True from the moment the device is open until the connect result is known, thus while the driver
// is still taking the settings.
bool TCPortCommunicationThread::PortSetupPending() const
{
    return FHandleOpen.load() && !ConnectDone();
}

void TCPortCommunicationThread::OpenLink()
{
    // The whole configuration is read before the device is touched, so a value that is refused
    // there leaves the port alone.
    const QString& config = ConfigString();
    TSerialPort::TSettings settings;
    settings.BaudRate = Config::GetBaudRate(config);
    settings.DataBits = Config::GetDataBits(config);
    settings.StopBits = Config::GetStopBits(config);
    settings.Parity = Config::GetParity(config);
    settings.FlowControl = Config::GetFlowControl(config);
    // Reads take what the driver has at once, so the total read time-out
    // has nothing left to bound; its value is still checked.
    (void)Config::GetDetectionTimeout(config);
    FWriteTimeout = Config::GetWriteTimeout(config);
    FComPort->Open(FPortName);
    // Set before Configure(), so that PortSetupPending() can hold while it runs. FOpen follows
    // only when the settings were accepted.
    FHandleOpen = true;
    FComPort->Configure(settings);
    FOpen = true;
    Log(Format(QStringLiteral("Port szeregowy %s został otwarty"), FPortName));
}

void TCPortCommunicationThread::CloseLink()
{
    // The flags fall before the descriptor is closed, so GetIsConnected() does not report a port
    // that is already gone.
    FOpen = false;
    FHandleOpen = false;
    FComPort->Close();
    Log(Format(QStringLiteral("Port szeregowy %s został zamknięty"), FPortName));
}

void TCPortCommunicationThread::WriteBytes(const QByteArray& data)
{
    FComPort->Write(data, FWriteTimeout);
}

bool TCPortCommunicationThread::ReadBytes(QByteArray& data)
{
    if (FComPort->Read(data))
        return true;
    // Without data, a hang-up or an error means that the device has gone, as when a USB adapter is
    // pulled out. The event would persist, so without the exception Pump() would spin. Bytes that
    // did arrive are delivered first.
    if (WireEvents() & (POLLHUP | POLLERR))
        throw ESerialPortError(Format(Translate(QStringLiteral("Port szeregowy %s został rozłączony.")), FPortName));
    return false;
}

bool TCPortCommunicationThread::GetIsConnected() const
{
    return FOpen.load();
}

int TCPortCommunicationThread::WireDescriptor() const
{
    return FComPort->Descriptor();
}

// ---------------------------------------------------------------------------
// TTCPIPCommunicationThread

std::shared_ptr<TTCPIPCommunicationThread> TTCPIPCommunicationThread::Create(
    std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
{
    return CreateRunning<TTCPIPCommunicationThread>(std::move(readBuffer), std::move(sendBuffer), configString);
}

TTCPIPCommunicationThread::TTCPIPCommunicationThread(
    std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
    : TCommunicationThread(std::move(readBuffer), std::move(sendBuffer), configString)
    , FTCPClient(std::make_unique<Socket::TSocket>())
{
}

TTCPIPCommunicationThread::~TTCPIPCommunicationThread() = default;

void TTCPIPCommunicationThread::OpenLink()
{
    const QString& config = ConfigString();
    FHost = Config::GetHost(config);
    FPort = Config::GetPort(config);
    // Reads take what the socket holds at once; the value is still checked.
    (void)Config::GetTCPIPDetectionTimeout(config);
    FWriteTimeout = Config::GetWriteTimeout(config);
    int timeout = Config::GetConnectionTimeout(config);
    // The wake descriptor lets Terminate() cut the wait for the connection short.
    auto result = Socket::Connect(*FTCPClient, FHost, FPort, timeout, WakeDescriptor());
    // With a window of 500 ms the refusal of a device may come too late to be seen. The second
    // attempt lasts 3000 ms and lets Connect() raise the actual reason; windows of 3000 ms or more
    // are not repeated.
    if (result == Socket::TConnectResult::TimedOut && timeout <= 2999) {
        // A longer window tells a silent address from a device that refuses.
        Log(QStringLiteral("Timeout połączenia — ponawiam próbę z oknem 3 s, aby ustalić powód (np. aktywne "
                           "odrzucenie połączenia przez urządzenie)"));
        // Changed in place, so the time-out message below names the window that was used last.
        timeout = 3000;
        result = Socket::Connect(*FTCPClient, FHost, FPort, timeout, WakeDescriptor());
    }
    if (result == Socket::TConnectResult::TimedOut)
        throw EConnectTimeout(
            Format(Translate(QStringLiteral("Przekroczono czas połączenia z portem %d hosta %s (%d ms).")), FPort,
                FHost, timeout));
    // A stop is raised as an error, so Execute() reports a failed open and does not go on to pump
    // a link without a connection.
    if (result == Socket::TConnectResult::Aborted)
        throw ESocketError(Translate(QStringLiteral("Przerwano nawiązywanie połączenia.")));
    FConnected = true;
    Log(Format(QStringLiteral("Nawiązano połączenie z portem %d hosta %s"), FPort, FHost));
}

void TTCPIPCommunicationThread::CloseLink()
{
    FConnected = false;
    FTCPClient->Close();
    Log(Format(QStringLiteral("Zakończono połączenie z portem %d hosta %s"), FPort, FHost));
}

void TTCPIPCommunicationThread::WriteBytes(const QByteArray& data)
{
    try {
        // A stop request ends the write; the pump then ends too.
        (void)Socket::WriteAll(FTCPClient->Descriptor(), data, FWriteTimeout, WakeDescriptor());
    } catch (...) {
        // The link counts as down before the error reaches Execute(), so IsConnected() is already
        // false while it is handled.
        FConnected = false;
        throw;
    }
}

bool TTCPIPCommunicationThread::ReadBytes(QByteArray& data)
{
    if (!FConnected)
        return false;
    const auto outcome = Socket::ReadAvailable(FTCPClient->Descriptor(), data);
    // A closed peer raises no error here. The cleared flag takes the descriptor out of the poll
    // through WireDescriptor(), and Pump() goes on until it is stopped.
    if (outcome == Socket::TReadOutcome::Closed)
        FConnected = false;
    return outcome == Socket::TReadOutcome::Data;
}

bool TTCPIPCommunicationThread::GetIsConnected() const
{
    return FConnected.load();
}

int TTCPIPCommunicationThread::WireDescriptor() const
{
    // A stream at its end stays readable for ever; without the -1 each poll() would return at once
    // and the loop would spin.
    return FConnected ? FTCPClient->Descriptor() : -1;
}

// ---------------------------------------------------------------------------
// TTCPIPServerCommunicationThread

std::shared_ptr<TTCPIPServerCommunicationThread> TTCPIPServerCommunicationThread::Create(
    std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
{
    return CreateRunning<TTCPIPServerCommunicationThread>(std::move(readBuffer), std::move(sendBuffer), configString);
}

TTCPIPServerCommunicationThread::TTCPIPServerCommunicationThread(
    std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
    : TCommunicationThread(std::move(readBuffer), std::move(sendBuffer), configString)
    , FServer(std::make_unique<Socket::TSocket>())
    , FConnection(std::make_unique<Socket::TSocket>())
{
}

TTCPIPServerCommunicationThread::~TTCPIPServerCommunicationThread() = default;

void TTCPIPServerCommunicationThread::PrepareLink()
{
    const QString& config = ConfigString();
    FPort = Config::GetPort(config);
    (void)Config::GetTCPIPDetectionTimeout(config);
    FWriteTimeout = Config::GetWriteTimeout(config);
    FAllowedPeer = Config::GetAllowedPeer(config);
    // Checked before listening, so a mistyped address fails the open instead of turning every
    // printer away. An empty setting admits any peer.
    if (!FAllowedPeer.isEmpty() && !Socket::ParseIPv4(FAllowedPeer, FAllowedAddress))
        throw ESocketError(
            Format(Translate(QStringLiteral("Nieprawidłowy adres dozwolonej drukarki: %s. Podaj adres IP w postaci "
                                            "czterech liczb 0..255 rozdzielonych kropkami.")),
                FAllowedPeer));
    *FServer = Socket::Listen(FPort);
}

void TTCPIPServerCommunicationThread::OpenLink()
{
    // Returning without a connection is no error: FAccepted stays false, and Execute() goes on to
    // its closing steps.
    if (Terminated())
        return;
    FAccepted = false;
    // The listener exists already if Execute() called PrepareLink() beforehand; after CloseLink()
    // it is gone and has to be made anew.
    if (!FServer->IsValid())
        PrepareLink();
    Log(Format(QStringLiteral("Nasłuchiwanie na porcie %d — oczekiwanie na połączenie od drukarki..."), FPort));
    while (!Terminated()) {
        pollfd items[2] = { { FServer->Descriptor(), POLLIN, 0 }, { WakeDescriptor(), POLLIN, 0 } };
        // A time-out, an interrupted wait and a stop request all lead back to the loop condition,
        // which decides whether to go on.
        if (poll(items, 2, AcceptPollMs) <= 0 || !(items[0].revents & POLLIN))
            continue;
        QString peer;
        Socket::TSocket accepted = Socket::Accept(*FServer, peer);
        if (!accepted.IsValid())
            continue;
        quint32 address = 0;
        // Numbers are compared instead of texts, so an allowed address written with leading zeros
        // still matches. A peer whose address cannot be parsed is refused.
        if (!FAllowedPeer.isEmpty() && !(Socket::ParseIPv4(peer, address) && address == FAllowedAddress)) {
            // Every command, passwords included, would go to this peer.
            Log(Format(QStringLiteral("Odrzucono połączenie z adresu %s (port nasłuchu %d): dozwolony jest tylko "
                                      "adres %s"),
                peer, FPort, FAllowedPeer));
            accepted.Close();
            // The listener stays open after a refusal, so the allowed printer can still connect.
            continue;
        }
        // One printer per open: later connection attempts are refused.
        FServer->Close();
        *FConnection = std::move(accepted);
        {
            // PeerAddress() takes the same lock, because a QString may not be read while another
            // thread assigns it.
            std::lock_guard guard(FPeerLock);
            FPeer = peer;
        }
        // Raised after the peer's address is stored, so PeerAddress() never finds a live
        // connection with an old address.
        FAlive = true;
        FAccepted = true;
        Log(Format(QStringLiteral("Drukarka połączyła się (port nasłuchu %d, adres %s)"), FPort, peer));
        return;
    }
}

QString TTCPIPServerCommunicationThread::PeerAddress() const
{
    // FPeer keeps the last address after the printer has gone; this test hides it then.
    if (!GetIsConnected())
        return {};
    std::lock_guard guard(FPeerLock);
    return FPeer;
}

void TTCPIPServerCommunicationThread::CloseLink()
{
    // Reads and clears the flag in one step, so the closing line is logged once, and only if a
    // printer had been accepted.
    const bool accepted = FAccepted.exchange(false);
    FAlive = false;
    FConnection->Close();
    FServer->Close();
    if (accepted)
        Log(Format(QStringLiteral("Zakończono połączenie z drukarką (serwer, port %d)"), FPort));
}

void TTCPIPServerCommunicationThread::WriteBytes(const QByteArray& data)
{
    if (!FConnection->IsValid())
        return;
    try {
        (void)Socket::WriteAll(FConnection->Descriptor(), data, FWriteTimeout, WakeDescriptor());
    } catch (...) {
        // As in the TCP client, the link is marked as down before the error travels on.
        FAlive = false;
        throw;
    }
}

bool TTCPIPServerCommunicationThread::ReadBytes(QByteArray& data)
{
    if (!FConnection->IsValid() || !FAlive)
        return false;
    const auto outcome = Socket::ReadAvailable(FConnection->Descriptor(), data);
    // FAccepted stays set, so CloseLink() still logs the end of this connection.
    if (outcome == Socket::TReadOutcome::Closed)
        FAlive = false;
    return outcome == Socket::TReadOutcome::Data;
}

bool TTCPIPServerCommunicationThread::GetIsConnected() const
{
    // FAccepted says that a printer has come, FAlive that it has not gone since; both are needed.
    return FAccepted.load() && FAlive.load();
}

int TTCPIPServerCommunicationThread::WireDescriptor() const
{
    // As in the client, -1 takes an ended connection out of the poll while its descriptor remains
    // open until CloseLink().
    return FConnection->IsValid() && FAlive ? FConnection->Descriptor() : -1;
}
