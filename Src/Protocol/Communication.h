#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class TIOBuffer;
class TCommunicationThread;

// The printer sent more than a read may hold without completing its answer.
PELMAR_DECLARE_EXCEPTION(EAnswerTooLong, Exception)

// Called while a read keeps waiting; it ends the read by raising.
using TReadWaitCheck = std::function<void()>;
// Called in every wait slice of a read with the milliseconds since the link
// last received a byte (or was opened); it may raise to end the read.
using TReadWaitHook = std::function<void(qint64 quietMs)>;

// One link to the printer, configured by a connection string
// (Communication.Config.Utils): a serial port, a TCP client, or a listening
// TCP server. While open, a communication thread moves bytes between the
// wire and the link's two buffers; the caller writes into the send buffer
// and reads from the read buffer with an inactivity time-out.
//
// Every method is called on one thread (the GUI thread). A communication
// thread that does not stop in time is abandoned: it lives on by itself,
// touches the buffers no more, and is freed once it has ended.
class TCommunication
{
public:
    TCommunication();
    // Closes the link. Abandoned threads that still run are left to end by
    // themselves; they keep what they use alive.
    ~TCommunication();
    TCommunication(const TCommunication&) = delete;
    TCommunication& operator=(const TCommunication&) = delete;

    // Takes effect at the next Open.
    const QString& ConfigString() const { return FConfigString; }
    void SetConfigString(const QString& value) { FConfigString = value; }

    // Read inactivity time-out in ms; Open sets it from the connection
    // string ("ReadTimeout" or "TCPIPTimeout"); long operations may change it
    // and put it back.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int value) { FTimeout = value; }

    // Why the last Open failed; empty after a successful one.
    const QString& LastError() const { return FLastError; }

    // Closes, then opens the link the connection string describes and waits
    // for the connection (a listening link only for its port to be bound),
    // then drains what the printer had pending. False with LastError set on
    // failure. A non-numeric time-out raises EConvertError. A connection that
    // gives no result within the wait still counts as opened.
    bool Open();

    // Stops the thread (3000 ms, then abandons it); always true.
    bool Close();

    // Close, then Open; the result of the open is not reported.
    void Reconnect();

    // A thread exists and is connected; a listening link counts as open while
    // it waits for the printer.
    bool IsOpen() const;
    bool IsConnected() const;

    // The connection was up and has dropped since; so until the link is
    // opened again.
    bool ConnectionLost() const;

    // Queues the bytes for the wire. False, queuing nothing, while the link
    // is not connected (closed, a listening link still without its printer,
    // a connection the peer dropped): nothing could take them.
    bool Write(const QByteArray& buffer);

    // The same for bytes sent as they are: they go to the wire at once and
    // whole, so an unfinished frame among them is neither held back nor
    // joined to the next command.
    bool WriteRaw(const QByteArray& buffer);

    // Exactly count bytes, or the bytes up to and including the first
    // terminator (list order decides, see TIOBuffer::Extract). False with an
    // empty buffer after Timeout ms without any new byte, however long the
    // whole answer takes, and as soon as the connection is seen lost. A
    // printer that keeps sending without completing the answer is stopped by
    // the size cap (EAnswerTooLong, the read buffer emptied) and, once the
    // read has outlasted Timeout, by the wait check.
    bool Read(QByteArray& buffer, int count);
    bool Read(QByteArray& buffer, const QList<QByteArray>& terminators);

    // The most bytes a read lets queue up without completing its answer; the
    // read buffer never holds more, also while no read runs (the
    // communication thread drops the rest and logs how much).
    qsizetype MaxAnswerSize() const { return FMaxAnswerSize; }
    void SetMaxAnswerSize(qsizetype value);

    // The address of the printer connected to a listening link; empty for
    // other links and while none is connected.
    QString PeerAddress() const;

    // Polled in every wait slice of a read that has lasted longer than
    // Timeout; short reads never call it.
    void SetReadWaitCheck(TReadWaitCheck check) { FReadWaitCheck = std::move(check); }
    // Polled in every wait slice of every read (about every 50 ms), so that
    // the owner can keep its window alive or end a read of a printer that
    // has said nothing for too long.
    void SetReadWaitHook(TReadWaitHook hook) { FReadWaitHook = std::move(hook); }

    QByteArray PeekReadBuffer(int count) const;
    // Everything received and not read yet, taken at once.
    QByteArray TakeReadBuffer();
    void ClearReadBuffer();
    void ClearBuffers();

    // Drops what the printer sends until it has been quiet for 100 ms, for at
    // most MaxDrainMs in all.
    void RemoveAllWaitingData();

    // RemoveAllWaitingData, then ClearBuffers.
    void Clear();

    // Abandoned threads that have not ended yet (ended ones are freed now).
    int AbandonedThreadCount();

    static constexpr int CloseWaitMs = 3000;
    static constexpr int MaxDrainMs = 2000;
    static constexpr qsizetype DefaultMaxAnswerSize = qsizetype(64) * 1024 * 1024;

private:
    bool ReadUntil(QByteArray& buffer, qsizetype count, const QList<QByteArray>& terminators);
    void StopThread(int waitMs);
    void FreeEndedAbandonedThreads();
    bool PortHeldByAbandonedThread(const QString& portName);

    QString FConfigString;
    int FTimeout = 10000;
    qsizetype FMaxAnswerSize = DefaultMaxAnswerSize;
    TReadWaitCheck FReadWaitCheck;
    TReadWaitHook FReadWaitHook;
    std::chrono::steady_clock::time_point FLastReceived;
    QString FLastError;
    std::shared_ptr<TIOBuffer> FReadBuffer;
    std::shared_ptr<TIOBuffer> FSendBuffer;
    std::shared_ptr<TCommunicationThread> FThread;
    std::vector<std::shared_ptr<TCommunicationThread>> FAbandonedThreads;
};

namespace Communication {

// Fills the list with the machine's serial ports as the system names them
// ("ttyS0", "ttyUSB0", ...), sorted.
void GetSerialPortNames(QStringList& strings);

// "COM1" to "COM256" first, in number order and upper case, then the other
// names in the order they had; duplicates (ignoring case) dropped.
void SortSerialPortNames(QStringList& names);

} // namespace Communication
