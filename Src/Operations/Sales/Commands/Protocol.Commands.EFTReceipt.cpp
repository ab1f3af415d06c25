/*
 * Builds the command that prints a card payment's receipt: two numbers, the sale or credit code,
 * ten CR-ended texts and the amount.
 */
#include "Protocol.Commands.EFTReceipt.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::EFTReceipt {

QByteArray BuildEFTReceiptCommand(bool credit, const TEFTReceiptParams& params, int codePage)
{
    QString text = QStringLiteral("%1;%2").arg(params.PrintInformations ? 0 : 1).arg(params.PrintingMode);
    text += credit ? QStringLiteral("#h") : QStringLiteral("#g");
    // The order of this list is the order sent. An empty field still sends its CR, which keeps the
    // later ones in position.
    for (const QString* field : { &params.CashDesk, &params.Cashier, &params.Receipt, &params.Customer, &params.TID,
             &params.CardName, &params.CardNumber, &params.Month, &params.Year, &params.AuthorizationCode })
        text += *field + QLatin1Char('\r');
    text += Sales::CommaToDot(params.Amount) + QLatin1Char('/');
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::EFTReceipt
