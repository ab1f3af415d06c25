#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>

// The end of an invoice verification: the invoice's date and time, code,
// unique number, number and amounts.
struct TInvoiceCheckEndParams
{
    TDateTime DateTime = 0;
    QString Code;
    QString UniqueId;
    QString InvoiceNumber;
    QString PTUAmount; // the tax amount
    QString SaleAmount; // the gross amount
};

namespace Protocol::Commands::InvoiceVerification {

// "0$j": a verification starts.
QByteArray BuildInvoiceCheckBeginCommand();
// "1;<PTU>$j<name>CR": one item of the invoice.
QByteArray BuildInvoiceCheckItemCommand(const QString& name, const QString& ptu, int codePage);
// "2;YY;MM;DD;HH;NN$j" and the fields. The texts go out in the code page
// like every text, the amounts with "," as ".".
QByteArray BuildInvoiceCheckEndCommand(const TInvoiceCheckEndParams& params, int codePage);

} // namespace Protocol::Commands::InvoiceVerification
