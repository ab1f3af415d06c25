/*
 * Composes the "^e" requests and splits the answer into its mask and options, once as text and
 * once as numbers built on that text.
 */
#include "Protocol.Commands.Notifications.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"

#include <QString>

namespace Protocol::Commands::Notifications {

QByteArray BuildNotificationsCommand(int function, qint32 mask, qint32 options)
{
    return QByteArray::number(function) + "^e" + QByteArray::number(mask) + '/' + QByteArray::number(options) + '/';
}

QByteArray BuildPendingNotificationsQuery()
{
    // Both fields stay empty here, where BuildNotificationsCommand would write numbers.
    return QByteArray::number(PendingQuery) + "^e//";
}

void ParseNotifications(const QByteArray& answer, qint32& mask, qint32& options)
{
    const TNotificationsAnswer fields = ParseNotificationsAnswer(answer);
    mask = Fields::IntOr(fields.Mask, 0);
    options = Fields::IntOr(fields.Options, 0);
}

TNotificationsAnswer ParseNotificationsAnswer(const QByteArray& answer)
{
    TReadCursor cursor;
    // The fields are ASCII numbers.
    cursor.Init(QString::fromLatin1(answer));
    TNotificationsAnswer fields;
    // The result is kept, not acted on: the fields are taken either way, and Answered tells a
    // missing marker from empty fields.
    fields.Answered = cursor.SkipTo(QStringLiteral("^e"));
    fields.Mask = cursor.TakeTo(QStringLiteral("/"));
    fields.Options = cursor.TakeTo(QStringLiteral("/"));
    return fields;
}

} // namespace Protocol::Commands::Notifications
