/*
 * Builds one pharmacy receipt line, choosing the plain or the extended mnemonic by whether a code
 * or description is given. The sign test for the quantity is shared with the ordinary receipt
 * line.
 */
#include "Protocol.Commands.PharmacyReceiptLine.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.ReceiptLine.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::PharmacyReceiptLine {

QByteArray BuildPharmacyReceiptLineCommand(int lineNumber, const QString& name, const QString& quantity,
    const QString& ptu, const QString& price, const QString& amount, const QString& prescription, const QString& fee,
    const QString& code, const QString& description, int codePage)
{
    using Sales::CommaToDot;
    const QLatin1Char cr('\r');
    QString number = QString::number(lineNumber);
    QString sentQuantity = quantity;
    if (ReceiptLine::IsNegativeQuantity(quantity)) {
        number = QStringLiteral("0");
        // Trimming comes first so that mid(1) removes the minus and not a leading blank: " -2,5"
        // is sent as "2.5" under number 0.
        sentQuantity = Fields::Trim(quantity).mid(1);
    }
    const bool extended = !code.isEmpty() || !description.isEmpty();
    QString text = number + (extended ? QLatin1String("^a") : QLatin1String("$a")) + name + cr;
    // The code precedes the quantity, so a description without a code still needs that line to
    // keep the later fields in place.
    if (!code.isEmpty())
        text += code + cr;
    else if (!description.isEmpty())
        text += cr; // the empty code line
    text += CommaToDot(sentQuantity) + cr + prescription + cr + ptu + QLatin1Char('/') + CommaToDot(price)
        + QLatin1Char('/') + CommaToDot(amount) + QLatin1Char('/') + CommaToDot(fee) + QLatin1Char('/');
    if (!description.isEmpty())
        text += description + cr;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::PharmacyReceiptLine
