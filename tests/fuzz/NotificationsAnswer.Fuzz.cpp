// Feeds arbitrary answers to the notifications' reader: it never raises, and
// a mask other than 0 is the signed decimal number between "^e" and "/".
#include "Protocol.Commands.Notifications.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::Notifications;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    qint32 mask = -7;
    qint32 options = -7;
    ParseNotifications(answer, mask, options);
    const qsizetype marker = answer.indexOf("^e");
    if (marker < 0 && (mask != 0 || options != 0))
        std::abort();
    if (mask != 0) {
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+\\z"));
        const QByteArray field = answer.mid(marker + 2).split('/').value(0);
        if (!number.match(QString::fromLatin1(field)).hasMatch() || field.toInt() != mask)
            std::abort();
    }
    return 0;
}
