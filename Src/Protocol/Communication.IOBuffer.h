#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QList>

#include <mutex>

// The system refused what a link needs to wait on its data (an event
// descriptor, a poll); the message carries the system's reason.
PELMAR_DECLARE_EXCEPTION(ELinkWaitError, Exception)

namespace Communication::IOBuffer {

// Raises ELinkWaitError for the failed system call, with errno's text.
[[noreturn]] void RaiseWaitError(const char* call);

} // namespace Communication::IOBuffer

// A thread-safe byte queue between the GUI thread and a link's communication
// thread. Every link owns two: the send buffer (commands waiting for the
// wire) and the read buffer (everything the printer sent).
//
// The data event is auto-reset: each append of at least one byte signals it
// and one wait consumes one signal, so a reader that finds no complete unit
// after waking simply waits again. It is a pollable descriptor, so a thread
// can wait on the buffer and on a socket at once.
//
// No operation holds the lock while it waits, and none calls out of the
// buffer while holding it.
class TIOBuffer
{
public:
    TIOBuffer();
    ~TIOBuffer();
    TIOBuffer(const TIOBuffer&) = delete;
    TIOBuffer& operator=(const TIOBuffer&) = delete;

    // Frame delimiters: ESC "P" and ESC "\".
    const QByteArray& STX() const { return FSTX; }
    const QByteArray& ETX() const { return FETX; }

    // Empties the data and clears the new-data flag; the data event stays as
    // it is, so a waiting reader may wake once more and find nothing.
    void Clear();

    // Adds the bytes at the end, as many as the capacity leaves room for; an
    // append that adds any sets the new-data flag and then signals the data
    // event. Returns how many bytes were dropped for want of room.
    qsizetype Append(const QByteArray& newData);

    // Appends the bytes as one send unit of their own: Extract hands them
    // out whole and at once, whatever they hold, so an unfinished frame in
    // them is neither held back nor joined to the bytes appended after them.
    qsizetype AppendUnit(const QByteArray& newData);

    // The most bytes the buffer holds; 0 (the default) for no limit. A peer
    // that sends while nobody reads must not fill the memory.
    void SetCapacity(qsizetype bytes);
    qsizetype Capacity() const;

    // A copy of the first count bytes (fewer when fewer are queued).
    QByteArray Peek(qsizetype count) const;

    // The next send unit: the unframed bytes before the first STX and/or the
    // first complete frame; never a part of a frame. Without any STX the
    // whole data. An incomplete frame stays queued. Bytes up to the end of a
    // unit given to AppendUnit come out together, as they are.
    QByteArray Extract();

    // The bytes up to and including the first occurrence of the first
    // terminator in list order that occurs at all, else exactly count bytes;
    // empty (and nothing removed) when they are not all there yet. Empty
    // terminators are skipped. A search that finds none goes on next time
    // where it stopped, so an answer arriving in many small pieces costs
    // time linear in its bytes.
    QByteArray Extract(qsizetype count, const QList<QByteArray>& terminators);

    // Everything queued; the data is left empty.
    QByteArray ExtractAll();

    // Waits at most timeoutMs for the data event and consumes its signal;
    // false on time-out. Does not take the lock.
    bool WaitForData(int timeoutMs);

    // The new-data flag; reading it clears it.
    bool NewDataAppended();

    // Number of queued bytes.
    qsizetype Size() const;

    // For poll(): the descriptor is readable while the data event is
    // signalled. After it reports readable, ConsumeDataEvent resets the event
    // (false when another waiter took the signal first).
    int DataEventDescriptor() const { return FEventDescriptor; }
    bool ConsumeDataEvent();

private:
    void Compact();
    QByteArray Take(qsizetype count);
    qsizetype Append(const QByteArray& newData, bool wholeUnit);
    void ForgetSearch();

    const QByteArray FSTX;
    const QByteArray FETX;
    mutable std::mutex FLock;
    QByteArray FData;
    qsizetype FHead = 0; // bytes before FHead are already taken
    // Where the last unit given to AppendUnit ends, counted from FHead's
    // byte; 0 when no such unit waits.
    qsizetype FUnitEnd = 0;
    qsizetype FCapacity = 0;
    // The terminators of the last search that found none, and how many
    // bytes from FHead's on it looked through.
    QList<QByteArray> FSearchedTerminators;
    qsizetype FSearched = 0;
    bool FNewDataAppended = false;
    int FEventDescriptor = -1;
};
