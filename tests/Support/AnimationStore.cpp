/*
 * Plays the printer's side of the animation commands for tests. A hook added to the model receives
 * each payload, takes the lock and lets Handle change the stored files or the shown name; the
 * result is an answer frame, an error code or neither. The hook and the store object share one
 * state, so files set up or inspected by a test are the ones the commands work on.
 */
#include "AnimationStore.h"

#include "CommandFields.h"

#include <mutex>

// Names and Files run in parallel: Files[i] belongs to Names[i], so both must change together.
// Handle and Keep do not lock; the caller holds Lock, which is not recursive.
struct TAnimationStore::TState
{
    std::mutex Lock;
    QList<QByteArray> Names;
    QList<QByteArray> Files;
    QByteArray Shown;
    // There is room for one upload at a time; starting another drops the unfinished one.
    QByteArray UploadName;
    QByteArray Upload;

    std::optional<TEmulatorReply> Handle(const QByteArray& payload, int& errorCode);
    qsizetype IndexOf(const QByteArray& name) const { return Names.indexOf(name); }
    void Keep(const QByteArray& name, const QByteArray& data);
};

namespace {

TEmulatorReply DataFrame(const QByteArray& data)
{
    return TEmulatorReply::Frame(data, TCheck::Upper);
}

} // namespace

// A known name keeps its place in the order and only its bytes are replaced.
void TAnimationStore::TState::Keep(const QByteArray& name, const QByteArray& data)
{
    const qsizetype index = IndexOf(name);
    if (index >= 0) {
        Files[index] = data;
        return;
    }
    Names << name;
    Files << data;
}

std::optional<TEmulatorReply> TAnimationStore::TState::Handle(const QByteArray& payload, int& errorCode)
{
    // Payloads without "@A", or with an error already set, are left alone.
    const qsizetype tag = payload.indexOf("@A");
    if (tag < 0 || errorCode != 0)
        return std::nullopt;
    // "0;1@A..." gives "0" and "1". A missing number reads as empty and so as 0.
    const QList<QByteArray> numbers = payload.left(tag).split(';');
    const int subcommand = numbers.value(0).toInt();
    // The fields must be taken in wire order: size, length (skipped), name, then the data.
    TCommandFields fields(payload.mid(tag + 2));
    const QByteArray total = fields.To('/');
    fields.To('/');
    const QByteArray name = fields.To('\r');
    if (numbers.value(1) == "1") {
        if (subcommand == 0) {
            UploadName = name;
            Upload.clear();
        }
        // Chunks are decoded one by one and compared with the size in decoded bytes. Later chunks
        // go to the name given at the start.
        Upload += QByteArray::fromBase64(fields.To('\r'));
        if (Upload.size() >= total.toLongLong())
            Keep(UploadName, Upload);
        return std::nullopt;
    }
    const qsizetype index = IndexOf(name);
    switch (subcommand) {
    case 9:
        if (index < 0)
            errorCode = WrongName;
        else if (name == Shown)
            errorCode = InUse;
        else {
            Names.removeAt(index);
            Files.removeAt(index);
        }
        return std::nullopt;
    case 10:
        if (index < 0) {
            errorCode = WrongName;
            return std::nullopt;
        }
        return DataFrame("@A" + Checksum(Files.at(index)) + "/");
    case 20:
        if (!name.isEmpty() && index < 0)
            errorCode = WrongName;
        else
            Shown = name;
        return std::nullopt;
    case 21:
        return DataFrame("@A" + Shown + "/");
    case 30: {
        QByteArray list = "@A";
        for (const QByteArray& stored : Names)
            list += stored + ';';
        return DataFrame(list + '\r');
    }
    case 99:
        Names.clear();
        Files.clear();
        // Without this, the shown name would point to a deleted file.
        Shown.clear();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

TAnimationStore::TAnimationStore()
    : F(std::make_shared<TState>())
{
}

TAnimationStore::~TAnimationStore() = default;

void TAnimationStore::AttachTo(TPrinterModel& model)
{
    // The hook holds the state, not `this`, and so keeps it alive after the store is gone.
    const std::shared_ptr<TState> state = F;
    model.AddCommandHook([state](const QByteArray& payload, int& errorCode) {
        const std::lock_guard<std::mutex> lock(state->Lock);
        return state->Handle(payload, errorCode);
    });
}

void TAnimationStore::Add(const QByteArray& name, const QByteArray& data)
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    F->Keep(name, data);
}

QList<QByteArray> TAnimationStore::Names() const
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    return F->Names;
}

QByteArray TAnimationStore::File(const QByteArray& name) const
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    const qsizetype index = F->IndexOf(name);
    return index < 0 ? QByteArray() : F->Files.at(index);
}

QByteArray TAnimationStore::Shown() const
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    return F->Shown;
}

QByteArray TAnimationStore::Checksum(const QByteArray& data)
{
    // The padding keeps four digits: 0x2F becomes "002F".
    return QByteArray::number(qChecksum(data), 16).toUpper().rightJustified(4, '0');
}
