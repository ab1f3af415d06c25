/*
 * Builds the command that sells one article as a whole receipt and picks the receipt number out of
 * the answer to it. The two functions share no state.
 */
#include "Protocol.Commands.SingleLineReceipt.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::SingleLineReceipt {

QByteArray BuildSingleLineReceiptCommand(int paymentType, const QString& name, const QString& quantity,
    const QString& ptu, const QString& price, const QString& amount, const QString& paymentAmount,
    const QString& paymentDescription, int codePage)
{
    using Sales::CommaToDot;
    // Only the four numeric texts pass through CommaToDot; a comma in the name or the payment
    // description stays.
    const QString text = QString::number(paymentType) + QStringLiteral(">f") + name + QLatin1Char('\r')
        + CommaToDot(quantity) + QLatin1Char('\r') + ptu + QLatin1Char('/') + CommaToDot(price) + QLatin1Char('/')
        + CommaToDot(amount) + QLatin1Char('/') + CommaToDot(paymentAmount) + QLatin1Char('/') + paymentDescription
        + QLatin1Char('\r');
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QString ParseReceiptNumber(const QString& answer)
{
    const qsizetype marker = answer.indexOf(QLatin1String(AnswerMarker));
    if (marker < 0)
        return {};
    // The 2 is the length of AnswerMarker and must change with it.
    const qsizetype start = marker + 2;
    const qsizetype end = answer.indexOf(QLatin1Char('/'), start);
    // An answer ">F123/4" gives "123", and ">F123" gives the same.
    return end < 0 ? answer.mid(start) : answer.mid(start, end - start);
}

} // namespace Protocol::Commands::SingleLineReceipt
