/*
 * Builds the command that opens an invoice: a row of numbers joined with ";", the "$h" code, then
 * texts that each end with CR. The invoice type is split into two questions, on-line and pharmacy,
 * which fill separate numbers; type 3 answers yes to both.
 */
#include "Protocol.Commands.InvoiceOpen.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::InvoiceOpen {

namespace {

using Sales::Flag;

bool IsOnLine(int invoiceTypeIdx)
{
    return invoiceTypeIdx == 1 || invoiceTypeIdx == 3;
}

bool IsPharmacy(int invoiceTypeIdx)
{
    return invoiceTypeIdx == 2 || invoiceTypeIdx == 3;
}

} // namespace

QByteArray BuildInvoiceOpenCommand(const TInvoiceOpenParams& params, int codePage)
{
    // This count is both sent among the numbers and used as the loop's limit below, so the two
    // cannot differ.
    int count = Sales::CountLines(params.AdditionalLines, MaxAdditionalLines);
    if (count == 0)
        count = DefaultAdditionalLines;
    const QStringList numbers {
        Flag(!IsOnLine(params.InvoiceTypeIdx)),
        QString::number(count),
        IsPharmacy(params.InvoiceTypeIdx) ? QStringLiteral("2") : QStringLiteral("1"),
        QString::number(params.DescriptionIdx),
        Flag(params.AddMargin),
        QString::number(params.FormTypeIdx),
        params.AdditionalCopyCount,
        QStringLiteral("0"),
        QStringLiteral("0"),
        Flag(!params.AddPlaceForSigns), // the printer takes it inverted
        Flag(params.PLInNIP),
    };
    const QChar cr(u'\r');
    QString text = numbers.join(QLatin1Char(';')) + QLatin1String("$h") + params.Number + cr;
    // value(i) gives an empty string past the end of the list, so the three default lines need no
    // entries behind them.
    for (int i = 0; i < count; ++i)
        text += params.AdditionalLines.value(i) + cr;
    text += params.NIP + cr;
    if (params.UsePaymentDate)
        text += Sales::FormatDateTime(params.PaymentDate, QStringLiteral("dd-mm-yyyy"));
    // Sent with or without a date; leaving it out would move PaymentType into the date's place.
    text += cr;
    for (const QString* field :
        { &params.PaymentType, &params.Customer, &params.Seller, &params.SystemNumber, &params.Buyer })
        text += *field + cr;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::InvoiceOpen
