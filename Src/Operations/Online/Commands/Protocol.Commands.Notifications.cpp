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
    return QByteArray::number(PendingQuery) + "^e//";
}

void ParseNotifications(const QByteArray& answer, qint32& mask, qint32& options)
{
    TReadCursor cursor;
    // The fields are ASCII numbers.
    cursor.Init(QString::fromLatin1(answer));
    cursor.SkipTo(QStringLiteral("^e"));
    mask = Fields::IntOr(cursor.TakeTo(QStringLiteral("/")), 0);
    options = Fields::IntOr(cursor.TakeTo(QStringLiteral("/")), 0);
}

} // namespace Protocol::Commands::Notifications
