#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

// A socket operation of a TCP link failed.
PELMAR_DECLARE_EXCEPTION(ESocketError, Exception)
// A TCP connect did not complete within its time-out.
PELMAR_DECLARE_EXCEPTION(EConnectTimeout, ESocketError)

// The TCP layer of the links: plain POSIX sockets, so that a communication
// thread can wait on a socket and its send buffer at once with poll().
namespace Communication::Socket {

// Owns one descriptor; closes it when destroyed.
class TSocket
{
public:
    TSocket() = default;
    explicit TSocket(int descriptor)
        : FDescriptor(descriptor)
    {
    }
    ~TSocket() { Close(); }
    TSocket(TSocket&& other) noexcept
        : FDescriptor(other.Release())
    {
    }
    TSocket& operator=(TSocket&& other) noexcept;
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;

    int Descriptor() const { return FDescriptor; }
    bool IsValid() const { return FDescriptor >= 0; }
    int Release();
    void Close();

private:
    int FDescriptor = -1;
};

enum class TConnectResult
{
    Connected,
    TimedOut,
    Aborted // abortDescriptor became readable
};

// Resolves host and connects to each of its addresses in turn within
// timeoutMs in all. Raises ESocketError on a bad port, an unknown host or a
// refused connection. The socket is non-blocking, with TCP_NODELAY on.
TConnectResult Connect(TSocket& socket, const QString& host, int port, int timeoutMs, int abortDescriptor);

// A listening socket on every IPv4 interface with a backlog of one;
// raises ESocketError when the port is bad or in use.
TSocket Listen(int port);

// An IPv4 address as four decimal numbers 0..255 joined by "." (blanks
// around the whole allowed), as a number in host order; false for anything
// else, so "10.1" or a host name never stands for an address.
bool ParseIPv4(const QString& text, quint32& address);

// Accepts one waiting connection (non-blocking, TCP_NODELAY on); an invalid
// socket when none is waiting. peerAddress gets the peer's address.
TSocket Accept(const TSocket& listener, QString& peerAddress);

// Writes every byte; raises ESocketError when the connection fails or when
// the peer takes no byte for timeoutMs (a peer that never reads would hold
// the thread for ever). A unit is never written in part on purpose: a frame
// cut short would confuse the printer. False, with the rest unwritten, when
// wakeDescriptor becomes readable (the link is being closed).
bool WriteAll(int descriptor, const QByteArray& data, int timeoutMs, int wakeDescriptor);

enum class TReadOutcome
{
    Data,
    Nothing,
    Closed // end of stream or a connection error
};

// Takes every byte the socket holds now, without waiting.
TReadOutcome ReadAvailable(int descriptor, QByteArray& data);

} // namespace Communication::Socket
