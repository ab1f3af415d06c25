/*
 * Emulates a printer's modem lines per port: the hook parses payloads that set, clear or query
 * lines and keeps the result in state guarded by one mutex. The hook, SetInputs and Lines all work
 * on that state, so a line driven from either side shows in the next answer. The hook owns a share
 * of the state and stays usable after the store is gone.
 */
#include "ModemLinesStore.h"

#include <QMap>
#include <QRegularExpression>

#include <mutex>

namespace {

constexpr int OutputLines = 0x3;
constexpr int InputLines = 0xC;

} // namespace

struct TModemLinesStore::TState
{
    mutable std::mutex Lock;
    QMap<int, int> Outputs;
    QMap<int, int> Inputs;

    // Called with the lock held; a port never written reads as 0.
    int LinesOf(int port) const { return Outputs.value(port) | Inputs.value(port); }

    std::optional<TEmulatorReply> Handle(const QByteArray& payload)
    {
        static const QRegularExpression command(QStringLiteral("^([01]);(\\d+)\\^m(\\d+)/(\\d+)/$"));
        const QRegularExpressionMatch match = command.match(QString::fromLatin1(payload));
        if (!match.hasMatch())
            return std::nullopt;
        const int port = match.captured(2).toInt();
        std::lock_guard<std::mutex> lock(Lock);
        if (match.captured(1) == QLatin1String("1"))
            return TEmulatorReply::Frame("^m" + QByteArray::number(LinesOf(port)) + '/');
        const int set = match.captured(3).toInt() & OutputLines;
        const int clear = match.captured(4).toInt() & OutputLines;
        // Clear wins over set: with outputs at 1, set 2 and clear 1 give (1 | 2) & ~1 = 2.
        Outputs.insert(port, (Outputs.value(port) | set) & ~clear);
        return std::nullopt;
    }
};

TModemLinesStore::TModemLinesStore()
    : F(std::make_shared<TState>())
{
}

TModemLinesStore::~TModemLinesStore() = default;

TPrinterModel::TCommandHook TModemLinesStore::Hook() const
{
    std::shared_ptr<TState> state = F;
    return [state](const QByteArray& payload, int&) { return state->Handle(payload); };
}

void TModemLinesStore::SetInputs(int port, int mask)
{
    std::lock_guard<std::mutex> lock(F->Lock);
    F->Inputs.insert(port, mask & InputLines);
}

int TModemLinesStore::Lines(int port) const
{
    std::lock_guard<std::mutex> lock(F->Lock);
    return F->LinesOf(port);
}
