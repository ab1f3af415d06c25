#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class TIOBuffer;
class TSerialPort;

namespace Communication::Socket {
class TSocket;
}

// The worker of one open link. It opens the serial port, connects to the
// printer, or listens until the printer connects; reports once whether the
// connection came up (TryGetConnectResult); then moves bytes between the
// link's two buffers and the wire until it is told to stop, and closes the
// connection. Everything it logs goes to the program-wide log.
//
// The pump never spins: it sleeps in poll() on the wire, the send buffer's
// data event and its own wake-up event. A unit taken from the send buffer is
// written whole. A socket write gives up when the peer takes nothing for the
// link's write time-out ("WriteTimeout") and ends at once on a stop request;
// a serial write is bounded by its time-out only, and a thread stuck in it
// (or in a driver) is what the link abandons.
//
// Threads are made with Create of a descendant and held by shared pointers;
// a running thread keeps itself and both buffers alive until its body ends,
// so a link may drop an abandoned thread at any time.
class TCommunicationThread : public std::enable_shared_from_this<TCommunicationThread>
{
public:
    virtual ~TCommunicationThread();
    TCommunicationThread(const TCommunicationThread&) = delete;
    TCommunicationThread& operator=(const TCommunicationThread&) = delete;

    const QString& ConfigString() const { return FConfigString; }

    // Waits up to timeoutMs for the connect result. False while there is
    // none (succeeded then true, error empty); true with the result
    // otherwise, error holding "class name: message" of a failed open.
    bool TryGetConnectResult(int timeoutMs, bool& succeeded, QString& error);

    // The thread reports success before the printer has connected (server).
    virtual bool ConnectsImmediately() const { return false; }

    // The port is open but the driver is still applying its settings.
    virtual bool PortSetupPending() const { return false; }

    // A snapshot; safe from any thread.
    bool IsConnected() const { return GetIsConnected(); }

    // The address of the printer that connected to a listening link, while
    // it is connected; empty for other links.
    virtual QString PeerAddress() const { return {}; }

    // The connection came up and is gone again: the peer closed it, the
    // cable was pulled, a write failed.
    bool ConnectionLost() const { return FHadConnection.load() && !GetIsConnected(); }

    // Asks the thread to stop; the pump sees it at its next round.
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }

    // Stops the thread for good: from now on it takes nothing from the send
    // buffer and appends nothing to the read buffer, because the link may
    // already run a successor on the same buffers.
    void Abandon();
    bool Abandoned() const { return FAbandoned.load(); }

    // True once the thread body has ended, waiting at most timeoutMs.
    bool WaitFor(int timeoutMs);
    bool Finished() const;

protected:
    TCommunicationThread(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString);

    // Creates a descendant and starts it.
    template <typename T>
    static std::shared_ptr<T> CreateRunning(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString)
    {
        std::shared_ptr<T> thread(new T(std::move(readBuffer), std::move(sendBuffer), configString));
        thread->Start();
        return thread;
    }

    // What a descendant supplies. OpenLink and the I/O raise on failure.
    // PrepareLink runs before an immediate success is reported (the server
    // binds its port there, so a port in use is an open failure).
    virtual void PrepareLink() { }
    virtual void OpenLink() = 0;
    virtual void CloseLink() = 0;
    virtual void WriteBytes(const QByteArray& data) = 0;
    virtual bool ReadBytes(QByteArray& data) = 0;
    virtual bool GetIsConnected() const = 0;
    // The descriptor the pump waits on for received bytes; -1 for none.
    virtual int WireDescriptor() const = 0;

    // The connect result has been set.
    bool ConnectDone() const;
    // The poll() events of the wire in the current round.
    short WireEvents() const { return FWireEvents; }
    // Readable after Terminate; waits that a stop should cut short poll it.
    int WakeDescriptor() const { return FWakeDescriptor; }

private:
    void Start();
    void Execute();
    void Pump();
    // Writes out what is still queued when the link is closed.
    void FlushSendBuffer();
    void SetConnectResult(bool succeeded, const QString& error);
    void MarkFinished();
    void LogDroppedBytes();

    std::shared_ptr<TIOBuffer> FReadBuffer;
    std::shared_ptr<TIOBuffer> FSendBuffer;
    const QString FConfigString;
    int FWakeDescriptor = -1;
    short FWireEvents = 0;
    // Received bytes the full read buffer had no room for, not yet logged.
    qsizetype FDroppedBytes = 0;
    std::atomic<bool> FTerminated { false };
    std::atomic<bool> FHadConnection { false };
    std::atomic<bool> FAbandoned { false };
    std::mutex FBufferAccessLock; // makes Abandon and the pump's buffer accesses exclusive

    mutable std::mutex FStateLock;
    std::condition_variable FStateChanged;
    bool FConnectDone = false;
    bool FConnectSucceeded = true;
    QString FConnectError;
    bool FFinished = false;
};

// A serial port link.
class TCPortCommunicationThread : public TCommunicationThread
{
public:
    static std::shared_ptr<TCPortCommunicationThread> Create(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString);
    ~TCPortCommunicationThread() override;

    // The port name of the connection string, as given.
    const QString& PortName() const { return FPortName; }
    bool PortSetupPending() const override;

protected:
    TCPortCommunicationThread(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString);
    void OpenLink() override;
    void CloseLink() override;
    void WriteBytes(const QByteArray& data) override;
    bool ReadBytes(QByteArray& data) override;
    bool GetIsConnected() const override;
    int WireDescriptor() const override;

private:
    friend class TCommunicationThread;
    const QString FPortName;
    std::unique_ptr<TSerialPort> FComPort;
    int FWriteTimeout = 1000;
    std::atomic<bool> FHandleOpen { false };
    std::atomic<bool> FOpen { false };
};

// A TCP client link to the printer.
class TTCPIPCommunicationThread : public TCommunicationThread
{
public:
    static std::shared_ptr<TTCPIPCommunicationThread> Create(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString);
    ~TTCPIPCommunicationThread() override;

protected:
    TTCPIPCommunicationThread(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString);
    void OpenLink() override;
    void CloseLink() override;
    void WriteBytes(const QByteArray& data) override;
    bool ReadBytes(QByteArray& data) override;
    bool GetIsConnected() const override;
    int WireDescriptor() const override;

private:
    friend class TCommunicationThread;
    std::unique_ptr<Communication::Socket::TSocket> FTCPClient;
    QString FHost;
    int FPort = 0;
    int FWriteTimeout = 1000;
    std::atomic<bool> FConnected { false };
};

// A listening link: the printer connects to the program. It binds its port
// before it reports success, then waits for the printer; one peer is served
// per open (the listening socket closes once it has accepted), and the
// peer's address is logged. With an allowed peer ("AllowedPeer") a
// connection from any other address is closed at once and logged, and the
// listening goes on.
class TTCPIPServerCommunicationThread : public TCommunicationThread
{
public:
    static std::shared_ptr<TTCPIPServerCommunicationThread> Create(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString);
    ~TTCPIPServerCommunicationThread() override;

    bool ConnectsImmediately() const override { return true; }
    QString PeerAddress() const override;

protected:
    TTCPIPServerCommunicationThread(
        std::shared_ptr<TIOBuffer> readBuffer, std::shared_ptr<TIOBuffer> sendBuffer, const QString& configString);
    void PrepareLink() override;
    void OpenLink() override;
    void CloseLink() override;
    void WriteBytes(const QByteArray& data) override;
    bool ReadBytes(QByteArray& data) override;
    bool GetIsConnected() const override;
    int WireDescriptor() const override;

private:
    friend class TCommunicationThread;
    std::unique_ptr<Communication::Socket::TSocket> FServer;
    std::unique_ptr<Communication::Socket::TSocket> FConnection;
    int FPort = 0;
    int FWriteTimeout = 1000;
    QString FAllowedPeer; // empty: any
    quint32 FAllowedAddress = 0;
    std::atomic<bool> FAccepted { false };
    std::atomic<bool> FAlive { false };
    mutable std::mutex FPeerLock;
    QString FPeer;
};
