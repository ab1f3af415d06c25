#pragma once

#include <QByteArray>
#include <QString>

// The printer's port tunnel ("^x"): for each of its auxiliary ports the
// printer keeps a receive queue (bytes that came in at the port) and a send
// queue (bytes to go out through it), and for the network ports a
// connection. A request is function ";" port ";" queue "^x" count "/" data
// CR, every number in decimal, always framed with check digits; the answer
// carries "^x", a first number, "/" and, for queue reads, the data as
// hexadecimal text up to CR.
//
// Pure functions, shared by the tunnelling, tunnelling test, notification
// and console views.
namespace Protocol::Commands::Tunneling {

// Device ports of the tunnel.
constexpr int PortPP1 = 2;
constexpr int PortPP2 = 3;
constexpr int PortPP3m = 4;
constexpr int PortPP4n = 5;
constexpr int PortPP5n = 6;
constexpr int PortSBCR = 98; // the barcode scanner in console mode
constexpr int PortCON = 99; // the console

constexpr int ReceiveQueue = 1;
constexpr int SendQueue = 2;

// Bytes a queue read or write carries at most in this program's requests.
constexpr int MaxQueueChunk = 128;

// "0;" port ";" queue "^x0//" CR: empties the port's queues.
QByteArray BuildResetQueuesCommand(int port, int queue);
// "1;" port ";" queue "^x0/" CR: how many bytes the queue holds.
QByteArray BuildQueueSizeQuery(int port, int queue);
// "2;" port ";1^x" count "/" CR: reads from the receive queue.
QByteArray BuildReadQueueCommand(int port, int count);
// "3;" port ";2^x" n "/" hexData CR: writes to the send queue; n is half
// the number of hexadecimal characters, rounded down.
QByteArray BuildWriteQueueCommand(int port, const QByteArray& hexData);
// function ";" port ";" queue "^x" count "/" data CR from the view's texts
// as they are, each in the printer's code page.
QByteArray BuildTunnelCommand(const QString& function, const QString& port, const QString& queue, const QString& count,
    const QString& data, int codePage);

// The number between "^x" and "/": 0 when it is not a signed 32-bit decimal
// number or the answer has no "^x".
int ParseFirstField(const QByteArray& answer);
// The text after "^x" and the following "/" up to CR (the rest without CR);
// empty without "^x".
QByteArray ParseQueueData(const QByteArray& answer);

// The bytes of hexadecimal text, pair by pair: a pair that is not
// hexadecimal gives 0 and a trailing odd digit is dropped.
QByteArray DecodeQueueData(const QByteArray& hex);
// Two upper-case hexadecimal digits a byte.
QByteArray EncodeQueueData(const QByteArray& bytes);

} // namespace Protocol::Commands::Tunneling
