/*
 * Keeps per-port traffic entries and answers the printer's "?m" requests for them piece by piece.
 * The lambda from Hook hands a payload to Handle, which matches it, moves the port's cursor and
 * lets Piece build the frame from where the cursor stands. Tests fill and read the same state
 * through Add and Entries. Lock guards that state, taken in Handle, Add and Entries, while Of and
 * Piece rely on the caller holding it.
 */
#include "TransmissionLogStore.h"

#include <QMap>
#include <QPair>
#include <QRegularExpression>

#include <mutex>

struct TTransmissionLogStore::TState
{
    std::mutex Lock;
    int PieceSize = 16;
    QList<TEntry> Entries;
    // Where the reads of each port stand: the entry among the port's and the
    // offset of the piece last answered.
    QMap<int, QPair<int, int>> Cursors;

    // The port's entries in the order they were added; a cursor's index counts within this list,
    // not within Entries. The caller holds Lock.
    QList<TEntry> Of(int port) const
    {
        QList<TEntry> entries;
        for (const TEntry& entry : Entries)
            if (entry.Port == port)
                entries << entry;
        return entries;
    }

    // Answers the piece at the cursor without moving it. A port without a cursor reads from { 0, 0
    // }.
    TEmulatorReply Piece(int port)
    {
        const QList<TEntry> entries = Of(port);
        const auto [index, offset] = Cursors.value(port);
        if (index >= entries.size())
            return TEmulatorReply::Frame("?m" + QByteArray::number(port) + "/0/\r0/0/0/");
        const TEntry& entry = entries.at(index);
        const QByteArray piece = entry.Data.mid(offset, PieceSize);
        return TEmulatorReply::Frame("?m" + QByteArray::number(port) + '/' + (entry.SentByPC ? "0" : "1") + '/'
            + entry.Time + '\r' + QByteArray::number(entry.Data.size()) + '/' + QByteArray::number(offset) + '/'
            + QByteArray::number(piece.size()) + '/' + piece.toHex().toUpper() + '\r');
    }

    std::optional<TEmulatorReply> Handle(const QByteArray& payload)
    {
        static const QRegularExpression query(QStringLiteral("^(\\d+);(\\d+)\\?m$"));
        const QRegularExpressionMatch match = query.match(QString::fromLatin1(payload));
        if (!match.hasMatch())
            return std::nullopt;
        const int mode = match.captured(1).toInt();
        const int port = match.captured(2).toInt();
        std::lock_guard<std::mutex> lock(Lock);
        switch (mode) {
        case 0:
            Cursors.insert(port, { 0, 0 });
            return Piece(port);
        case 1: {
            const QList<TEntry> entries = Of(port);
            auto [index, offset] = Cursors.value(port);
            if (index < entries.size()) {
                // With pieces of 4, an entry of 10 bytes is read at offsets 0, 4 and 8; 12 is past
                // its end, so the next entry starts at 0.
                offset += PieceSize;
                if (offset >= entries.at(index).Data.size()) {
                    ++index;
                    offset = 0;
                }
            }
            Cursors.insert(port, { index, offset });
            return Piece(port);
        }
        case 2:
            Entries.removeIf([port](const TEntry& entry) { return entry.Port == port; });
            // The cursor goes with the entries, or entries added later would be read from the old
            // place.
            Cursors.remove(port);
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }
};

TTransmissionLogStore::TTransmissionLogStore(int pieceSize)
    : F(std::make_shared<TState>())
{
    // A piece of 0 bytes would never move the offset on.
    F->PieceSize = qMax(1, pieceSize);
}

TTransmissionLogStore::~TTransmissionLogStore() = default;

TPrinterModel::TCommandHook TTransmissionLogStore::Hook() const
{
    // The lambda owns a share of the state, so the hook still works after the store is destroyed.
    std::shared_ptr<TState> state = F;
    return [state](const QByteArray& payload, int&) { return state->Handle(payload); };
}

void TTransmissionLogStore::Add(const TEntry& entry)
{
    std::lock_guard<std::mutex> lock(F->Lock);
    F->Entries << entry;
}

QList<TTransmissionLogStore::TEntry> TTransmissionLogStore::Entries(int port) const
{
    std::lock_guard<std::mutex> lock(F->Lock);
    return F->Of(port);
}
