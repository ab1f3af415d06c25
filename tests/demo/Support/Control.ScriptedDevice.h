#pragma once

#include "Control.Device.h"
#include "Control.DeviceModel.h"

#include <QHash>
#include <QList>

#include <deque>
#include <optional>

// The tests' device of the control. A member with queued outcomes answers from its own
// queue, one queued outcome per call in order; otherwise the device model
// answers the members it models, and any other member succeeds with neutral
// placeholder values. Every call is written to the journal.
//
//     device.Queue("DisplayTextEx", TScriptedZelkDevice::Refusal(1504, "Brak wyświetlacza"));
//     fp.DisplayTextEx(zfpdinExternal, "x", 1, false); // false, LastError 1, native 1504
//     fp.DisplayTextEx(zfpdinExternal, "x", 1, false); // true
//
//     device.QueueModelled("ReceiptItem");               // the 1st item is sold as modelled,
//     device.Queue("ReceiptItem", TScriptedZelkDevice::Refusal(1116, "")); // the 2nd refused
class TScriptedZelkDevice : public IZelkDevice
{
public:
    struct TJournalEntry
    {
        QString Call; // Control::Values::FormatCall, secrets masked
        bool Succeeded = true;
    };

    // The device refused the call: LastError 1 and its own error, whose text
    // ends with the number in parentheses.
    static TZelkOutcome Refusal(int nativeError, const QString& nativeMessage);
    // A link failure (LastError 2) or time-out (3) without a device error.
    static TZelkOutcome Failure(int lastError);
    // The refusal of a member no command of the printer carries.
    static TZelkOutcome NotInProtocol();
    // Success with the given out-values.
    static TZelkOutcome Success(const QVariantMap& outValues = {});
    // The call raises an exception with the text.
    static TZelkOutcome Raising(const QString& message);

    // Member names ignore letter case.
    void Queue(const QString& member, const TZelkOutcome& outcome);
    // The next call of the member in the queue is answered by the model.
    void QueueModelled(const QString& member);
    int Pending(const QString& member) const;

    TZelkDeviceModel& Model() { return FModel; }

    const QList<TJournalEntry>& Journal() const { return FJournal; }
    void ClearJournal() { FJournal.clear(); }
    // The journal's calls of one member (letter case ignored).
    int CallCount(const QString& member) const;

    TZelkOutcome Invoke(const TZelkCall& call, TDeviceSession& session) override;

private:
    QHash<QString, std::deque<std::optional<TZelkOutcome>>> FQueues;
    QList<TJournalEntry> FJournal;
    TZelkDeviceModel FModel;
};
