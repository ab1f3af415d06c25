/*
 * Turns the monitor settings into a "/"-separated command and an answer back into settings.
 * Writing and reading use the same field order, so a change to one needs the same change in the
 * other. The document ticks travel as one mask, converted by a pair of functions.
 */
#include "Protocol.Commands.ESCPOSMonitor.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"

namespace Protocol::Commands::ESCPOSMonitor {

int DocumentMask(const std::array<bool, 5>& documents)
{
    // "Everything" wins over the single kinds, whatever else is ticked.
    if (documents[EverythingItem])
        return 1;
    int mask = 0;
    // Item i weighs 2 << i, so receipts and non-fiscal printouts give 2 + 8 = 10.
    for (int i = 0; i < EverythingItem; ++i)
        if (documents[size_t(i)])
            mask += 2 << i;
    return mask;
}

std::array<bool, 5> DocumentsOfMask(int mask)
{
    std::array<bool, 5> documents {};
    for (int i = 0; i < EverythingItem; ++i)
        documents[size_t(i)] = (mask & (2 << i)) != 0;
    // Compared as a whole, not as a bit: mask 3 ticks receipts alone, while mask 1 ticks no single
    // kind.
    documents[EverythingItem] = mask == 1;
    return documents;
}

QByteArray BuildSettingsCommand(const TESCPOSSettings& settings)
{
    return "@sep" + QByteArray::number(settings.ModeIdx) + '/' + QByteArray::number(settings.ConfirmationsIdx) + '/'
        + settings.ConfirmationTimeout.toLatin1() + '/' + settings.RetransmissionCount.toLatin1() + '/'
        + settings.DelayAfterConfirmationTimeout.toLatin1() + '/' + settings.DelayBetweenPackets.toLatin1() + '/'
        + QByteArray::number(DocumentMask(settings.Documents)) + '/';
}

QByteArray BuildReadSettingsRequest()
{
    return "?sep";
}

bool ParseSettingsAnswer(const QByteArray& answer, TESCPOSSettings& settings)
{
    // Reset first, so a failed parse leaves no values from an earlier answer.
    settings = TESCPOSSettings();
    TReadCursor cursor;
    cursor.Init(QString::fromLatin1(answer));
    if (!cursor.SkipTo(QStringLiteral("?sep")))
        return false;
    const QString slash = QStringLiteral("/");
    // Each TakeTo moves the cursor on, so these reads must stay in the order of the fields.
    settings.ModeIdx = Fields::IntOr(cursor.TakeTo(slash), -1);
    settings.ConfirmationsIdx = Fields::IntOr(cursor.TakeTo(slash), -1);
    settings.ConfirmationTimeout = cursor.TakeTo(slash);
    settings.RetransmissionCount = cursor.TakeTo(slash);
    settings.DelayAfterConfirmationTimeout = cursor.TakeTo(slash);
    settings.DelayBetweenPackets = cursor.TakeTo(slash);
    settings.Documents = DocumentsOfMask(Fields::IntOr(cursor.TakeTo(slash), 0));
    return true;
}

QByteArray BuildForceCommand(int task, int action)
{
    return QByteArray::number(task) + "!f" + QByteArray::number(action) + '/';
}

int ParseForceAnswer(const QByteArray& answer)
{
    TReadCursor cursor;
    cursor.Init(QString::fromLatin1(answer));
    // The marker starts with task 0, so an answer carrying just "1!f" gives -1.
    if (!cursor.SkipTo(QStringLiteral("0!f")))
        return -1;
    return Fields::IntOr(cursor.TakeTo(QStringLiteral("/")), -1);
}

} // namespace Protocol::Commands::ESCPOSMonitor
