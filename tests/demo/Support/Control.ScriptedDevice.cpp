/*
 * Answers control calls from per-member queues, with the device model behind them. The static
 * builders make the outcomes that tests put in FQueues; Invoke takes the front entry for the
 * called member, or asks FModel when there is none to use, and appends the formatted call and its
 * success to FJournal, which CallCount later searches.
 */
#include "Control.ScriptedDevice.h"

#include "Control.Types.h"

namespace {

QString Key(const QString& member)
{
    return member.toLower();
}

} // namespace

TZelkOutcome TScriptedZelkDevice::Refusal(int nativeError, const QString& nativeMessage)
{
    TZelkOutcome outcome;
    outcome.LastError = Control::Errors::Refused;
    outcome.NativeError = nativeError;
    const QString suffix = QStringLiteral("(%1)").arg(nativeError);
    // The number is appended just once: 1504 with "Brak" gives "Brak (1504)", with an empty text
    // "(1504)", and a text already ending in "(1504)" stays as it is.
    outcome.NativeMessage = nativeMessage.endsWith(suffix)
        ? nativeMessage
        : (nativeMessage.isEmpty() ? suffix : nativeMessage + QLatin1Char(' ') + suffix);
    return outcome;
}

TZelkOutcome TScriptedZelkDevice::Failure(int lastError)
{
    TZelkOutcome outcome;
    outcome.LastError = lastError;
    return outcome;
}

TZelkOutcome TScriptedZelkDevice::NotInProtocol()
{
    TZelkOutcome outcome;
    outcome.LastError = Control::Errors::Refused;
    outcome.Message = QStringLiteral("Ta funkcja nie jest dostępna w protokole drukarki.");
    outcome.NotInProtocol = true;
    return outcome;
}

TZelkOutcome TScriptedZelkDevice::Success(const QVariantMap& outValues)
{
    TZelkOutcome outcome;
    outcome.OutValues = outValues;
    return outcome;
}

TZelkOutcome TScriptedZelkDevice::Raising(const QString& message)
{
    TZelkOutcome outcome;
    outcome.Raise = message;
    return outcome;
}

void TScriptedZelkDevice::Queue(const QString& member, const TZelkOutcome& outcome)
{
    FQueues[Key(member)].push_back(outcome);
}

void TScriptedZelkDevice::QueueModelled(const QString& member)
{
    // The empty optional holds a place in the order, so outcomes queued after it wait for later
    // calls.
    FQueues[Key(member)].push_back(std::nullopt);
}

int TScriptedZelkDevice::Pending(const QString& member) const
{
    const auto found = FQueues.constFind(Key(member));
    return found == FQueues.cend() ? 0 : int(found->size());
}

int TScriptedZelkDevice::CallCount(const QString& member) const
{
    // The parenthesis ends the name, so counting "Display" leaves out "DisplayTextEx(".
    const QString prefix = member + QLatin1Char('(');
    int count = 0;
    for (const TJournalEntry& entry : FJournal)
        if (entry.Call.startsWith(prefix, Qt::CaseInsensitive))
            ++count;
    return count;
}

TZelkOutcome TScriptedZelkDevice::Invoke(const TZelkCall& call, TDeviceSession& /*session*/)
{
    std::optional<TZelkOutcome> outcome;
    bool queued = false;
    auto found = FQueues.find(Key(call.Name));
    // A drained queue stays in the hash, so finding the key is not enough before front().
    if (found != FQueues.end() && !found->empty()) {
        outcome = found->front();
        found->pop_front();
        // A QueueModelled entry is popped but leaves this false, which sends the call to the
        // model.
        queued = outcome.has_value();
    }
    if (!queued)
        outcome = FModel.Answer(call);
    const TZelkOutcome result = outcome.value_or(TZelkOutcome());
    FJournal << TJournalEntry { Control::Values::FormatCall(call.Name, call.Arguments), result.Succeeded() };
    return result;
}
