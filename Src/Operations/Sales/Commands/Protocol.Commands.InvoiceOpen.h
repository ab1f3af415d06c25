#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What opens an invoice: filled by the invoice-open view and by the invoice
// document window.
struct TInvoiceOpenParams
{
    // 0 VAT off-line, 1 VAT on-line, 2 pharmacy VAT off-line, 3 pharmacy VAT
    // on-line; any other value is built like 0.
    int InvoiceTypeIdx = 0;
    QString Number;
    bool AddMargin = false;
    bool AddPlaceForSigns = false;
    QString AdditionalCopyCount; // as typed
    QString Buyer;
    QString NIP;
    QString PaymentType;
    QString Customer; // "Odbiorca"
    QString Seller;
    QString SystemNumber;
    int DescriptionIdx = 0; // "Brak", "Oryginal", "Oryginal i kopia"
    int FormTypeIdx = 0;
    bool PLInNIP = false;
    bool UsePaymentDate = false;
    TDateTime PaymentDate = 0; // its date part only
    QStringList AdditionalLines;
};

namespace Protocol::Commands::InvoiceOpen {

// At most this many additional lines; 3 (empty ones) when none has text.
constexpr int MaxAdditionalLines = 8;
constexpr int DefaultAdditionalLines = 3;

// The "$h" payload. The payment-date field is always there: the date and CR
// when it is used, a lone CR when not. Every text goes out in the code page.
QByteArray BuildInvoiceOpenCommand(const TInvoiceOpenParams& params, int codePage);

} // namespace Protocol::Commands::InvoiceOpen
