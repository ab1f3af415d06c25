#pragma once

#include "Control.Device.h"

#include <QHash>
#include <QList>

#include <deque>

// The stand-in's device: every member answers from a queue of its own, one
// queued outcome per call in order; a member with an empty queue succeeds
// with neutral placeholder values. Every call is written to the journal.
//
//     device.Queue("DisplayTextEx", TScriptedZelkDevice::Refusal(1504, "Brak wyświetlacza"));
//     fp.DisplayTextEx(zfpdinExternal, "x", 1, false); // false, LastError 1, native 1504
//     fp.DisplayTextEx(zfpdinExternal, "x", 1, false); // true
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
    // Success with the given out-values.
    static TZelkOutcome Success(const QVariantMap& outValues = {});
    // The call raises an exception with the text.
    static TZelkOutcome Raising(const QString& message);

    // Member names ignore letter case.
    void Queue(const QString& member, const TZelkOutcome& outcome);
    int Pending(const QString& member) const;

    const QList<TJournalEntry>& Journal() const { return FJournal; }
    void ClearJournal() { FJournal.clear(); }

    TZelkOutcome Invoke(const TZelkCall& call, TDeviceSession& session) override;

private:
    QHash<QString, std::deque<TZelkOutcome>> FQueues;
    QList<TJournalEntry> FJournal;
};
