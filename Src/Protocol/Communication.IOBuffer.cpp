#include "Communication.IOBuffer.h"

#include "Common.Format.h"
#include "Translation.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Taken bytes are dropped from the front only once they are this many or
// half the data, so a stream of small extracts costs no repeated moves.
constexpr qsizetype CompactThreshold = 64 * 1024;

// What leaves the buffer is a copy of its own, never a shallow copy of the
// buffer's data: the other thread would otherwise share a block that Qt
// releases or reallocates in code the thread sanitizer cannot see into.
QByteArray OwnCopy(const QByteArray& data, qsizetype from, qsizetype count)
{
    count = qMax<qsizetype>(0, qMin(count, data.size() - from));
    return QByteArray(data.constData() + from, count);
}

} // namespace

TIOBuffer::TIOBuffer()
    : FSTX(QByteArrayLiteral("\x1B\x50"))
    , FETX(QByteArrayLiteral("\x1B\x5C"))
    , FEventDescriptor(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (FEventDescriptor < 0)
        Communication::IOBuffer::RaiseWaitError("eventfd");
}

TIOBuffer::~TIOBuffer()
{
    close(FEventDescriptor);
}

void TIOBuffer::Clear()
{
    std::lock_guard guard(FLock);
    FData.clear();
    FHead = 0;
    FUnitEnd = 0;
    ForgetSearch();
    FNewDataAppended = false;
}

qsizetype TIOBuffer::Append(const QByteArray& newData)
{
    return Append(newData, false);
}

qsizetype TIOBuffer::AppendUnit(const QByteArray& newData)
{
    return Append(newData, true);
}

void TIOBuffer::SetCapacity(qsizetype bytes)
{
    std::lock_guard guard(FLock);
    FCapacity = qMax<qsizetype>(0, bytes);
}

qsizetype TIOBuffer::Capacity() const
{
    std::lock_guard guard(FLock);
    return FCapacity;
}

qsizetype TIOBuffer::Append(const QByteArray& newData, bool wholeUnit)
{
    qsizetype taken = newData.size();
    {
        std::lock_guard guard(FLock);
        if (FCapacity > 0)
            taken = qBound<qsizetype>(0, FCapacity - (FData.size() - FHead), taken);
        if (taken == 0)
            return newData.size();
        // Grow geometrically: a plain append may copy the whole data each time.
        const qsizetype needed = FData.size() + taken;
        if (FData.capacity() < needed)
            FData.reserve(qMax(needed, 2 * FData.capacity()));
        FData.append(newData.constData(), taken);
        if (wholeUnit)
            FUnitEnd = FData.size();
        FNewDataAppended = true;
    }
    const std::uint64_t one = 1;
    // The counter cannot overflow in practice; a failed write only means the
    // event is already signalled.
    (void)!write(FEventDescriptor, &one, sizeof one);
    return newData.size() - taken;
}

QByteArray TIOBuffer::Peek(qsizetype count) const
{
    std::lock_guard guard(FLock);
    if (count <= 0)
        return {};
    return OwnCopy(FData, FHead, count);
}

QByteArray TIOBuffer::Take(qsizetype count)
{
    QByteArray result = OwnCopy(FData, FHead, count);
    FHead += count;
    // What was searched behind the taken bytes holds no terminator still.
    FSearched = qMax<qsizetype>(0, FSearched - count);
    Compact();
    return result;
}

void TIOBuffer::ForgetSearch()
{
    FSearchedTerminators.clear();
    FSearched = 0;
}

void TIOBuffer::Compact()
{
    if (FHead >= FData.size()) {
        FData.clear();
        FHead = 0;
        FUnitEnd = 0;
        ForgetSearch();
    } else if (FHead >= CompactThreshold || FHead * 2 >= FData.size()) {
        FData.remove(0, FHead);
        FUnitEnd = qMax<qsizetype>(0, FUnitEnd - FHead);
        FHead = 0;
    }
}

QByteArray TIOBuffer::Extract()
{
    std::lock_guard guard(FLock);
    if (FHead >= FData.size())
        return {};
    // Bytes sent as they are go out at once, whatever they hold.
    if (FUnitEnd > FHead)
        return Take(FUnitEnd - FHead);
    const qsizetype start = FData.indexOf(FSTX, FHead);
    if (start < 0)
        return Take(FData.size() - FHead);
    // Whatever stands before the frame goes out now; the frame only whole.
    const qsizetype end = FData.indexOf(FETX, start + FSTX.size());
    if (end < 0)
        return Take(start - FHead);
    return Take(end + FETX.size() - FHead);
}

QByteArray TIOBuffer::Extract(qsizetype count, const QList<QByteArray>& terminators)
{
    std::lock_guard guard(FLock);
    // None of these terminators starts in the bytes already searched, save
    // one that the bytes appended since complete.
    const qsizetype searched = terminators == FSearchedTerminators ? FSearched : 0;
    qsizetype wanted = count;
    bool searching = false;
    for (const QByteArray& terminator : terminators) {
        if (terminator.isEmpty())
            continue;
        searching = true;
        const qsizetype from = FHead + qMax<qsizetype>(0, searched - (terminator.size() - 1));
        const qsizetype pos = FData.indexOf(terminator, from);
        if (pos >= 0) {
            wanted = pos + terminator.size() - FHead;
            searching = false;
            break;
        }
    }
    if (searching) {
        FSearchedTerminators = terminators;
        FSearched = FData.size() - FHead;
    }
    if (wanted <= 0 || FData.size() - FHead < wanted)
        return {};
    return Take(wanted);
}

QByteArray TIOBuffer::ExtractAll()
{
    std::lock_guard guard(FLock);
    QByteArray result = OwnCopy(FData, FHead, FData.size() - FHead);
    FData.clear();
    FHead = 0;
    FUnitEnd = 0;
    ForgetSearch();
    return result;
}

bool TIOBuffer::NewDataAppended()
{
    std::lock_guard guard(FLock);
    const bool result = FNewDataAppended;
    FNewDataAppended = false;
    return result;
}

qsizetype TIOBuffer::Size() const
{
    std::lock_guard guard(FLock);
    return FData.size() - FHead;
}

bool TIOBuffer::ConsumeDataEvent()
{
    std::uint64_t value = 0;
    return read(FEventDescriptor, &value, sizeof value) == sizeof value;
}

bool TIOBuffer::WaitForData(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (ConsumeDataEvent())
            return true;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd item { FEventDescriptor, POLLIN, 0 };
        const int ready = poll(&item, 1, int(left));
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

namespace Communication::IOBuffer {

void RaiseWaitError(const char* call)
{
    const int error = errno;
    throw ELinkWaitError(Common::Format(Translate("Łącze nie może czekać na dane: błąd systemu w %s (%s)."),
        QString::fromLatin1(call), QString::fromLocal8Bit(strerror(error))));
}

} // namespace Communication::IOBuffer
