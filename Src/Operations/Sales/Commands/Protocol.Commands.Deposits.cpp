/*
 * Builds the command for a deposit taken, returned or cancelled, choosing its code from the
 * direction and the amount's sign.
 */
#include "Protocol.Commands.Deposits.h"

#include "Protocol.Commands.ReceiptLine.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Deposits {

QByteArray BuildDepositCommand(
    bool returned, const QString& amount, const QString& number, const QString& quantity, int codePage)
{
    // Amounts are read as the receipt line reads its quantities.
    const bool cancellation = ReceiptLine::IsNegativeQuantity(amount);
    QString value = amount;
    // The sign is already expressed by the code, so it is cut from the text: "-5,00" on a taken
    // deposit gives 7$d5.00/.
    if (const qsizetype minus = value.indexOf(QLatin1Char('-')); cancellation && minus >= 0)
        value.remove(minus, 1);
    const char* kind = returned ? (cancellation ? "11" : "10") : (cancellation ? "7" : "6");
    const QChar cr(u'\r');
    QString text = QLatin1String(kind) + QLatin1String("$d") + Sales::CommaToDot(value) + QLatin1Char('/');
    // A quantity without a number still sends the number's empty line; otherwise the quantity
    // would stand in the number's place.
    if (!number.isEmpty() || !quantity.isEmpty())
        text += number + cr;
    if (!quantity.isEmpty())
        text += quantity + cr;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::Deposits
