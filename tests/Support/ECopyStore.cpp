#include "ECopyStore.h"

#include <mutex>

struct TECopyStore::TState
{
    std::mutex Lock;
    QList<QByteArray> Packets;
    QList<QByteArray> Ranges;
    int Next = 0;

    std::optional<QByteArray> Handle(const QByteArray& payload);
};

std::optional<QByteArray> TECopyStore::TState::Handle(const QByteArray& payload)
{
    const qsizetype tag = payload.indexOf("@EP");
    if (tag < 0 || tag + 4 >= payload.size() || payload.at(tag + 4) != '/')
        return std::nullopt;
    const char action = payload.at(tag + 3);
    Ranges << payload.mid(tag + 5);
    if (action == '0')
        Next = 0;
    else if (action == '2')
        Next = qMax(0, Next - 1);
    else if (action != '1')
        return std::nullopt;
    if (Next >= Packets.size())
        return QByteArray();
    return Packets.at(Next++);
}

TECopyStore::TECopyStore()
    : F(std::make_shared<TState>())
{
}

TECopyStore::~TECopyStore() = default;

TPrinterModel::TStore TECopyStore::Store()
{
    const std::shared_ptr<TState> state = F;
    return [state](const QByteArray& payload, bool) {
        const std::lock_guard<std::mutex> lock(state->Lock);
        return state->Handle(payload);
    };
}

void TECopyStore::SetPackets(const QList<QByteArray>& packets)
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    F->Packets = packets;
    F->Next = 0;
}

QList<QByteArray> TECopyStore::Ranges() const
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    return F->Ranges;
}
