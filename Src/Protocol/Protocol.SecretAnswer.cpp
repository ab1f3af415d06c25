#include "Protocol.SecretAnswer.h"

#include "Common.Conversions.h"
#include "Protocol.Encoding.h"

#include <QStringList>

#include <algorithm>

namespace Protocol::SecretAnswer {

QString MaskedMessage(const QString& message, const QByteArray& answer, int codePage)
{
    if (answer.isEmpty())
        return message;
    QStringList quotes { Protocol::Encoding::DecodeFromPrinter(answer, codePage), QString::fromLatin1(answer),
        TConverter::StrToPrintable(answer) };
    // The longest first: a shorter form may be part of a longer one.
    std::sort(quotes.begin(), quotes.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString masked = message;
    for (const QString& quote : quotes)
        masked.replace(quote, QStringLiteral("***"));
    return masked;
}

} // namespace Protocol::SecretAnswer
