/*
 * Builds the "$e" payload that accepts a transaction, in one of five layouts picked by
 * ProtocolIdx. BuildTransactionEnd1Command hands the parameters to one layout function and encodes
 * the finished text once, at the end. Each layout writes its parameters, then "$e", then the
 * cashier and the other texts, and after them the amounts. The footer helpers serve all layouts,
 * so that the line count before "$e" and the lines after it come from the same rule.
 * SplitTotalDiscount stands apart: it turns a typed discount into the kind and value that the
 * parameters hold.
 */
#include "Protocol.Commands.TransactionEnd1.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::TransactionEnd1 {

namespace {

using Sales::Flag;
using TextFields::CR;
using TextFields::Slash;

using Sales::CommaToDot;

// With SendFooterLines off the count is 0, whatever FooterLines still holds.
int FooterCount(const TTransactionEnd1Params& params, int maximum)
{
    return params.SendFooterLines ? Sales::CountLines(params.FooterLines, maximum) : 0;
}

// The layout must pass the same maximum here as in the count it declares before "$e", or the two
// would disagree.
QString Footer(const TTransactionEnd1Params& params, int maximum)
{
    return Sales::LinesText(params.FooterLines, FooterCount(params, maximum));
}

QString Payment(const TTransactionEnd1Params& params)
{
    return CommaToDot(params.Cash) + Slash + CommaToDot(params.Total) + Slash;
}

// "1, 2, 3, 4", and the plain form of the variants whose extras are unused.
QString BasicText(const TTransactionEnd1Params& params)
{
    // The short form "1;discount$e" has no place for a footer count or an end type, so either of
    // them forces the longer one. Discount "5", a count of 2 and EndType 1 give "1;5;2;1$e".
    const QString cashier = params.CashierCode + CR;
    if (params.SendFooterLines || params.EndType != 0)
        return QLatin1String("1;") + params.Discount + QLatin1Char(';') + QString::number(FooterCount(params, 10))
            + QLatin1Char(';') + QString::number(params.EndType) + QLatin1String("$e") + cashier + Footer(params, 10)
            + Payment(params);
    return QLatin1String("1;") + params.Discount + QLatin1String("$e") + cashier + Payment(params);
}

QString Text234(const TTransactionEnd1Params& params)
{
    // EndType and the footer do not matter in this choice, because BasicText can carry both.
    if (params.DiscountType == 0 && !params.ShortSummary)
        return BasicText(params);
    // Here the discount leaves the parameters, where a 0 stands in its place, and goes out as the
    // last amount with "." for ",".
    return QLatin1String("1;0;") + QString::number(FooterCount(params, 10)) + QLatin1Char(';')
        + QString::number(params.EndType) + QLatin1Char(';') + QString::number(params.DiscountType) + QLatin1Char(';')
        + Flag(params.ShortSummary) + QLatin1String("$e") + params.CashierCode + CR + Footer(params, 10)
        + Payment(params) + CommaToDot(params.Discount) + Slash;
}

QString PharmacyText(const TTransactionEnd1Params& params)
{
    const QString cashier = params.CashierCode + CR;
    // This layout takes at most 3 footer lines, so both Footer calls below use 3 as well.
    const QString count = QString::number(FooterCount(params, 3));
    QString text;
    if (params.PharmacyDocument)
        text = QLatin1String("1;0;") + count + QLatin1String("$e") + cashier + Footer(params, 3);
    else if (params.SendFooterLines)
        // From the view the parameters end with ";" before "$e".
        text = QLatin1String("1;0;") + count + QLatin1String(";$e") + cashier + Footer(params, 3);
    else
        text = QLatin1String("1$e") + cashier;
    text += Payment(params);
    // An empty charge adds nothing, not even its slash, so the payload then ends after Total.
    if (!params.Charge.isEmpty())
        text += CommaToDot(params.Charge) + Slash;
    return text;
}

QString MacedonianText(const TTransactionEnd1Params& params)
{
    if (params.DiscountType == 0 && params.Cash2.isEmpty())
        return BasicText(params);
    // With no footer, EndType 0 and DiscountType 1 the parameters are "1;0;0;0;1". The discount
    // amount is written even for kind 0, which keeps Cash2 at the same position after it.
    QString text = QLatin1String("1;0;") + QString::number(FooterCount(params, 10)) + QLatin1Char(';')
        + QString::number(params.EndType) + QLatin1Char(';') + QString::number(params.DiscountType)
        + QLatin1String("$e") + params.CashierCode + CR + Footer(params, 10) + Payment(params)
        + CommaToDot(params.Discount) + Slash;
    if (!params.Cash2.isEmpty())
        text += CommaToDot(params.Cash2) + Slash;
    return text;
}

QString InvoiceText(const TTransactionEnd1Params& params)
{
    // The block flag wins over the name flag: both set give 0, the name flag alone 1, neither 2.
    // The seller follows the same rule.
    const int buyer = params.BuyerBlock ? 0 : params.BuyerNameBlock ? 1 : 2;
    const int seller = params.SellerBlock ? 0 : params.SellerNameBlock ? 1 : 2;
    // Two independent bits in one number: skipping both the description and the currency gives 3.
    const int flags = (params.SkipDescription ? 1 : 0) + (params.SkipCurrency ? 2 : 0);
    // PayIn, Buyer and Seller each keep their CR when empty, so the texts after them do not move
    // up; the flag only tells whether PayIn holds anything.
    return QLatin1String("1;") + params.Discount + QLatin1Char(';') + QString::number(FooterCount(params, 3))
        + QLatin1String(";0;0;0;") + Flag(!params.PayIn.isEmpty()) + QLatin1Char(';') + QString::number(buyer)
        + QLatin1Char(';') + QString::number(seller) + QLatin1String(";0;0;0;0;0;") + QString::number(flags)
        + QLatin1String("$e") + params.CashierCode + CR + Footer(params, 3) + params.PayIn + CR + params.Buyer + CR
        + params.Seller + CR + Payment(params);
}

} // namespace

QByteArray BuildTransactionEnd1Command(const TTransactionEnd1Params& params, int codePage)
{
    QString text;
    switch (params.ProtocolIdx) {
    case Protocol1234:
        text = BasicText(params);
        break;
    case Protocol234:
        text = Text234(params);
        break;
    case ProtocolPharmacy:
        text = PharmacyText(params);
        break;
    case ProtocolMacedonian:
        text = MacedonianText(params);
        break;
    case ProtocolInvoice:
        text = InvoiceText(params);
        break;
    default:
        return QByteArray();
    }
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

void SplitTotalDiscount(const QString& text, int& discountType, QString& value)
{
    const QString trimmed = Fields::Trim(text);
    const double number = Fields::ReadNumber(CommaToDot(trimmed));
    if (number == 0) {
        discountType = 0;
        value.clear();
        return;
    }
    // The comma was replaced only in the copy read as a number, so "-5,50" gives kind 2 and the
    // value "5,50".
    discountType = number > 0 ? 1 : 2;
    // The second trim removes blanks that stood between the minus sign and the digits.
    value = Fields::Trim(trimmed.startsWith(QLatin1Char('-')) ? trimmed.mid(1) : trimmed);
}

} // namespace Protocol::Commands::TransactionEnd1
