/*
 * Builds the three steps of an invoice verification, numbered 0 to 2 before "$j": the start, one
 * command per item, and the end with the invoice's data. Nothing here tracks the steps, so the
 * caller keeps their order.
 */
#include "Protocol.Commands.InvoiceVerification.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::InvoiceVerification {

QByteArray BuildInvoiceCheckBeginCommand()
{
    return QByteArrayLiteral("0$j");
}

QByteArray BuildInvoiceCheckItemCommand(const QString& name, const QString& ptu, int codePage)
{
    // The tax rate stands before "$j" and the name after it, the reverse of the parameters.
    return Protocol::Encoding::EncodeForPrinter(
        QLatin1String("1;") + ptu + QLatin1String("$j") + name + u'\r', codePage);
}

QByteArray BuildInvoiceCheckEndCommand(const TInvoiceCheckEndParams& params, int codePage)
{
    const QChar cr(u'\r');
    // The semicolons in the format make the date and time five separate numbers after the "2".
    const QString text = QLatin1String("2;") + Sales::FormatDateTime(params.DateTime, QStringLiteral("yy;mm;dd;hh;nn"))
        + QLatin1String("$j") + params.Code + cr + params.UniqueId + cr + params.InvoiceNumber + cr
        + Sales::CommaToDot(params.PTUAmount) + QLatin1Char('/') + Sales::CommaToDot(params.SaleAmount)
        + QLatin1Char('/');
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::InvoiceVerification
