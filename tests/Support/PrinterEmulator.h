#pragma once

#include "TestWait.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The scripted printer of the integration tests. It talks over loopback TCP
// (listening for a link, or connecting to a listening link) and over a
// pseudo-terminal (the serial path). It cuts what it receives into requests
// (frames ESC "P" ... ESC "\" and the single status bytes ENQ, DLE and SUB),
// answers each request from its script, and records every received byte
// with the time it came.
//
// It runs on a thread of its own; every method may be called from the test.
//
//     TPrinterEmulator printer;
//     const quint16 port = printer.Listen();
//     printer.Reply(TEmulatorReply::Frame("#v1.00"));                 // answer to the 1st request
//     printer.Reply(TEmulatorReply::Frame("#s", TCheck::Lower)
//                       .WithPrefix("\x06").Split(3, 20));            // 2nd: stray byte, 3 pieces
//     printer.Reply(TEmulatorReply::Silence());                       // 3rd: no answer
//     printer.SetResponder([](const TEmulatorRequest& r) {            // after the script
//         return r.IsStatus('\x05') ? TEmulatorReply::Bytes("\x60") : TEmulatorReply::Silence(); });
//     ... open a link on ClientConfig(port), talk ...
//     EXPECT_EQ(printer.Requests().at(0).Payload, "#v");

// One piece of an answer, sent DelayMs after the piece before it.
struct TEmulatorChunk
{
    QByteArray Bytes;
    int DelayMs = 0;
};

// What the emulator does about one request.
class TEmulatorReply
{
public:
    enum class TCheck
    {
        Upper, // two upper-case check digits
        Lower, // lower-case check digits
        None, // no check digits
        Wrong // check digits that do not match
    };

    static TEmulatorReply Frame(const QByteArray& payload, TCheck check = TCheck::Upper);
    static TEmulatorReply Bytes(const QByteArray& bytes);
    static TEmulatorReply Silence();
    // Closes the connection the request came on.
    static TEmulatorReply Drop();

    // Waits before the first byte.
    TEmulatorReply& After(int delayMs);
    // Stray bytes before the answer.
    TEmulatorReply& WithPrefix(const QByteArray& bytes);
    // Sends the answer in the given number of pieces, delayMs apart.
    TEmulatorReply& Split(int pieces, int delayMs);
    // Sends another answer after this one.
    TEmulatorReply& Then(const TEmulatorReply& next);
    // Closes the connection after the answer.
    TEmulatorReply& ThenDrop();

    QByteArray AllBytes() const;

    std::vector<TEmulatorChunk> Chunks;
    bool DropAfter = false;
};

using TCheck = TEmulatorReply::TCheck;

// One request the emulator cut out of the received bytes.
struct TEmulatorRequest
{
    enum class TKind
    {
        Frame,
        StatusByte,
        Raw // one of the byte strings given to MatchRaw
    };

    TKind Kind = TKind::Frame;
    QByteArray Raw; // the frame or the status byte as received
    QByteArray Body; // between ESC "P" and ESC "\" (check digits included)
    bool HasValidCheck = false;
    QByteArray Payload; // the body without its check digits when they are valid, else the body
    int Peer = 0; // index of the connection it came on
    qint64 AtUs = 0; // microseconds since the emulator was made

    bool IsStatus(char byte) const { return Kind == TKind::StatusByte && Raw == QByteArray(1, byte); }
};

// Received bytes as they came, per read.
struct TReceivedChunk
{
    int Peer = 0;
    qint64 AtUs = 0;
    QByteArray Bytes;
};

class TPrinterEmulator
{
public:
    using TResponder = std::function<TEmulatorReply(const TEmulatorRequest&)>;

    TPrinterEmulator();
    ~TPrinterEmulator();
    TPrinterEmulator(const TPrinterEmulator&) = delete;
    TPrinterEmulator& operator=(const TPrinterEmulator&) = delete;

    // Server role: listens on 127.0.0.1 with an ephemeral port, accepting
    // every connection; returns the port.
    quint16 Listen();

    // Client role: connects to a listening link on 127.0.0.1 after delayMs.
    // Call it twice to connect twice; a refused attempt is tried again until
    // the emulator ends.
    void ConnectTo(quint16 port, int delayMs = 0);

    // Serial role: a pseudo-terminal in raw mode; returns the path of its
    // terminal side, which a serial link opens. The emulator keeps that side
    // open too, so the link may close and reopen it.
    QString OpenPseudoTerminal();

    // The script: each queued reply answers one request, in order.
    void Reply(const TEmulatorReply& reply);
    // Answers requests once the queue is empty (silence without it). It runs
    // on the emulator's thread and must not call the emulator.
    void SetResponder(TResponder responder);

    // Byte strings sent unframed (a device's binary messages): each one that
    // comes whole is one request of the kind Raw, cut out before frames and
    // status bytes (its bytes may hold ENQ or DLE); while only its start has
    // come, the emulator waits for the rest.
    void MatchRaw(const QByteArray& bytes);

    // Sent to every connection made from now on as soon as it is made (and to
    // a pseudo-terminal when it is opened): what a printer had pending.
    void Greet(const TEmulatorReply& reply);

    // Unsolicited bytes to a connection (the latest one by default).
    void Send(const QByteArray& bytes, int peer = -1);

    // While false the emulator takes nothing from the wire, so the sender's
    // buffers fill up and its writes stall.
    void SetReading(bool reading);

    // Closes every connection (the pseudo-terminal's side included).
    void DropConnections();

    // Everything received, in order, and the reads it came in.
    QByteArray Received() const;
    std::vector<TReceivedChunk> ReceivedChunks() const;
    std::vector<TEmulatorRequest> Requests() const;

    // Connections made or accepted so far, and those still open.
    int PeerCount() const;
    int ConnectedPeers() const;
    // Bytes that wait unread on a connection (the latest one by default):
    // while reading is off, a sign that the sender's write has begun.
    qsizetype UnreadBytes(int peer = -1) const;

    // Each waits until the count is reached; a failure says how far it got.
    // The time-out is a deadlock guard: pass a short one only where the test
    // expects the count not to be reached.
    ::testing::AssertionResult WaitForRequests(size_t count, int timeoutMs = TestWait::DeadlockGuardMs);
    ::testing::AssertionResult WaitForReceived(qsizetype bytes, int timeoutMs = TestWait::DeadlockGuardMs);
    ::testing::AssertionResult WaitForPeers(int count, int timeoutMs = TestWait::DeadlockGuardMs);
    ::testing::AssertionResult WaitForConnectedPeers(int count, int timeoutMs = TestWait::DeadlockGuardMs);

private:
    struct TState;
    std::unique_ptr<TState> F;
};

// Connection strings for links to the emulator.
namespace EmulatorConfig {

QString Client(quint16 port, int readTimeoutMs = 1000, int connectionTimeoutMs = 1000);
QString Server(quint16 port, int readTimeoutMs = 1000);
QString Serial(const QString& path, int readTimeoutMs = 1000, int writeTimeoutMs = 1000);

// A TCP port that nothing listened on a moment ago.
quint16 FreeTcpPort();

} // namespace EmulatorConfig
