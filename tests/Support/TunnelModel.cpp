/*
 * Plays the printer's side of the port tunnel and its notifications, on queues held in memory. The
 * lambda from Hook takes the lock and passes a request to Handle, which splits it and sends "^x"
 * to Tunnel and "^e" to Notification. Tunnel moves bytes with Write and Take, and bytes that reach
 * a receive queue go through Arrive, which also marks them as pending for the next notification
 * query. Tests script and inspect the same state through the public methods, which take the same
 * lock.
 */
#include "TunnelModel.h"

#include <QMap>
#include <QSet>

#include <mutex>

namespace {

constexpr int ConsolePort = 99;
constexpr int ScannerPort = 98;

// The pending kind of data arriving at a port, or -1.
int DataKind(int port)
{
    switch (port) {
    case 2:
        return 5;
    case 3:
        return 8;
    case ConsolePort:
        return 17;
    case ScannerPort:
        return 18;
    default:
        return -1;
    }
}

// The number is a size, a count or a flag, depending on the function; without data the answer is,
// for example, "^x5/" and CR.
QByteArray TunnelAnswer(int number, const QByteArray& data = {})
{
    return "^x" + QByteArray::number(number) + '/' + data + '\r';
}

} // namespace

// Shared by the model and its hooks. Its methods take no lock themselves: the hook and the public
// methods hold Lock around them, and the mutex is not recursive.
struct TTunnelModel::TState
{
    mutable std::mutex Lock;
    QMap<int, QByteArray> ReceiveQueues;
    QMap<int, QByteArray> SentBytes;
    QByteArray DisplayText;
    bool Console = false;
    // Ports whose written bytes are only recorded in SentBytes and do not come back to their
    // receive queue.
    QSet<int> NotLooped { ConsolePort, ScannerPort };
    QSet<int> Stalled;
    QMap<int, QByteArray> Connections;
    QSet<int> Connected;
    bool Shorten = false;
    // Index of the byte to change in a coming read; -1 means no fault is set.
    int CorruptIndex = -1;
    quint8 CorruptValue = 0;
    qint32 PendingKinds = 0;
    // -1 has all bits set, so no kind is held back until a request narrows the mask.
    qint32 NotificationMask = -1;
    qint32 NotificationOptions = 0;
    QList<int> Functions;

    std::optional<TEmulatorReply> Handle(const QByteArray& payload);
    std::optional<TEmulatorReply> Tunnel(const QList<QByteArray>& head, const QByteArray& count, QByteArray data);
    std::optional<TEmulatorReply> Notification(int function, const QList<QByteArray>& fields);
    void Arrive(int port, const QByteArray& bytes);
    void Write(int port, const QByteArray& bytes);
    QByteArray Take(int port, int count);
};

void TTunnelModel::TState::Arrive(int port, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    ReceiveQueues[port] += bytes;
    // Data at port 2 is kind 5 and sets bit 5, the value 32. Other ports without a kind only fill
    // their queue.
    if (const int kind = DataKind(port); kind >= 0)
        PendingKinds |= qint32(1u << kind);
}

void TTunnelModel::TState::Write(int port, const QByteArray& bytes)
{
    SentBytes[port] += bytes;
    // Only a write of exactly one byte switches the console; 01 followed by text in the same write
    // goes to the display as it is.
    if (port == ConsolePort && bytes.size() == 1 && (bytes.at(0) == 1 || bytes.at(0) == 2))
        Console = bytes.at(0) == 1;
    else if (port == ConsolePort)
        DisplayText += bytes;
    if (!NotLooped.contains(port))
        Arrive(port, bytes);
}

QByteArray TTunnelModel::TState::Take(int port, int count)
{
    // A stalled port keeps its queue untouched, so the data can be read once the stall is lifted.
    if (Stalled.contains(port) || count <= 0)
        return {};
    QByteArray& queue = ReceiveQueues[port];
    QByteArray data = queue.left(count);
    queue.remove(0, data.size());
    // The fault is used up only by a read long enough to contain the index; shorter reads leave it
    // waiting.
    if (CorruptIndex >= 0 && CorruptIndex < data.size()) {
        data[CorruptIndex] = char(CorruptValue);
        CorruptIndex = -1;
    }
    return data;
}

std::optional<TEmulatorReply> TTunnelModel::TState::Tunnel(
    const QList<QByteArray>& head, const QByteArray& count, QByteArray data)
{
    const int function = head.at(0).toInt();
    const int port = head.at(1).toInt();
    const int queue = head.at(2).toInt();
    switch (function) {
    case 0:
        ReceiveQueues.remove(port);
        return std::nullopt;
    case 1: {
        // value() reads the size without creating an empty queue for a port not yet used.
        const int size = queue == 1 && !Stalled.contains(port) ? int(ReceiveQueues.value(port).size()) : 0;
        return TEmulatorReply::Frame(TunnelAnswer(size));
    }
    case 2: {
        const QByteArray taken = Take(port, count.toInt());
        QByteArray hex = taken.toHex().toUpper();
        // The count in the answer stays that of the bytes taken, so the data contradicts it: 3
        // bytes "414243" are answered as "^x3/4142". An empty read does not use up the fault.
        if (Shorten && !hex.isEmpty()) {
            hex.chop(2);
            Shorten = false;
        }
        return TEmulatorReply::Frame(TunnelAnswer(int(taken.size()), hex));
    }
    case 3:
        // The count is in bytes and the data in hexadecimal, so at most count * 2 characters are
        // used; anything after them is ignored.
        Write(port, QByteArray::fromHex(data.left(qsizetype(count.toInt()) * 2)));
        return std::nullopt;
    case 6:
        Connections.insert(port, data);
        Connected.insert(port);
        return std::nullopt;
    case 7:
        // Only the connection flag is dropped; the text of the last opening stays readable in
        // Connections.
        Connected.remove(port);
        return std::nullopt;
    case 8:
        return TEmulatorReply::Frame(TunnelAnswer(Connected.contains(port) ? 1 : 0));
    default:
        return std::nullopt;
    }
}

std::optional<TEmulatorReply> TTunnelModel::TState::Notification(int function, const QList<QByteArray>& fields)
{
    if (function == 9) {
        const qint32 pending = PendingKinds & NotificationMask;
        // All kinds are cleared, also those the mask kept out of this answer.
        PendingKinds = 0;
        return TEmulatorReply::Frame(
            "^e" + QByteArray::number(pending) + '/' + QByteArray::number(NotificationOptions) + '/');
    }
    // Recorded after the query has returned above, so polling does not fill the list that tests
    // compare.
    Functions << function;
    if (function == 0) {
        NotificationMask = -1;
        NotificationOptions = 0;
    } else if (function == 1 || function == 2) {
        // A missing or unreadable field gives 0, and a mask of 0 lets no kind through.
        NotificationMask = fields.value(0).toInt();
        NotificationOptions = fields.value(1).toInt();
    }
    return std::nullopt;
}

// Takes "function;port;queue^xcount/data": "2;3;1^x10/" asks for up to 10 bytes of port 3. A
// request that does not fit either form gets nullopt.
std::optional<TEmulatorReply> TTunnelModel::TState::Handle(const QByteArray& payload)
{
    QByteArray body = payload;
    if (body.endsWith('\r'))
        body.chop(1);
    if (const qsizetype marker = body.indexOf("^x"); marker >= 0) {
        const QList<QByteArray> head = body.left(marker).split(';');
        const QByteArray rest = body.mid(marker + 2);
        const qsizetype slash = rest.indexOf('/');
        if (head.size() != 3 || slash < 0)
            return std::nullopt;
        return Tunnel(head, rest.left(slash), rest.mid(slash + 1));
    }
    if (const qsizetype marker = body.indexOf("^e"); marker >= 0) {
        bool isNumber = false;
        const int function = body.left(marker).toInt(&isNumber);
        if (!isNumber)
            return std::nullopt;
        return Notification(function, body.mid(marker + 2).split('/'));
    }
    return std::nullopt;
}

TTunnelModel::TTunnelModel()
    : F(std::make_shared<TState>())
{
}

TTunnelModel::~TTunnelModel() = default;

TPrinterModel::TCommandHook TTunnelModel::Hook() const
{
    return [state = F](const QByteArray& payload, int& errorCode) -> std::optional<TEmulatorReply> {
        std::lock_guard lock(state->Lock);
        // A request that already carries an error is left alone, so it changes no queue and no
        // pending kind.
        if (errorCode != 0)
            return std::nullopt;
        return state->Handle(payload);
    };
}

void TTunnelModel::SetLoopback(int port, bool loopback)
{
    std::lock_guard lock(F->Lock);
    if (loopback)
        F->NotLooped.remove(port);
    else
        F->NotLooped.insert(port);
}

void TTunnelModel::Feed(int port, const QByteArray& bytes)
{
    std::lock_guard lock(F->Lock);
    F->Arrive(port, bytes);
}

QByteArray TTunnelModel::ReceiveQueue(int port) const
{
    std::lock_guard lock(F->Lock);
    return F->ReceiveQueues.value(port);
}

QByteArray TTunnelModel::Sent(int port) const
{
    std::lock_guard lock(F->Lock);
    return F->SentBytes.value(port);
}

QByteArray TTunnelModel::Display() const
{
    std::lock_guard lock(F->Lock);
    return F->DisplayText;
}

bool TTunnelModel::ConsoleOpen() const
{
    std::lock_guard lock(F->Lock);
    return F->Console;
}

QByteArray TTunnelModel::ConnectionText(int port) const
{
    std::lock_guard lock(F->Lock);
    return F->Connections.value(port);
}

void TTunnelModel::ShortenNextRead()
{
    std::lock_guard lock(F->Lock);
    F->Shorten = true;
}

void TTunnelModel::CorruptNextRead(int index, quint8 value)
{
    std::lock_guard lock(F->Lock);
    F->CorruptIndex = index;
    F->CorruptValue = value;
}

void TTunnelModel::SetStalled(int port, bool stalled)
{
    std::lock_guard lock(F->Lock);
    if (stalled)
        F->Stalled.insert(port);
    else
        F->Stalled.remove(port);
}

void TTunnelModel::SetPending(qint32 kinds)
{
    std::lock_guard lock(F->Lock);
    // Adds to the kinds already pending; it cannot clear any.
    F->PendingKinds |= kinds;
}

qint32 TTunnelModel::Pending() const
{
    std::lock_guard lock(F->Lock);
    return F->PendingKinds;
}

qint32 TTunnelModel::Mask() const
{
    std::lock_guard lock(F->Lock);
    return F->NotificationMask;
}

qint32 TTunnelModel::Options() const
{
    std::lock_guard lock(F->Lock);
    return F->NotificationOptions;
}

QList<int> TTunnelModel::NotificationFunctions() const
{
    std::lock_guard lock(F->Lock);
    return F->Functions;
}
