/*
 * Builds the three discount and markup commands of an open receipt. The tax-group and subtotal
 * ones both finish with BuildDescriptionLine, which decides from the description number whether a
 * text follows.
 */
#include "Protocol.Commands.Discounts.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

using Protocol::Commands::Sales::CommaToDot;
using Protocol::Encoding::EncodeForPrinter;

namespace Protocol::Commands::Discounts {

QByteArray BuildDescriptionLine(int descriptionNo, const QString& text, int codePage)
{
    // Below 16 nothing is added, not even the CR, so a text passed along with such a number is
    // dropped.
    if (descriptionNo < UserDescription)
        return {};
    return EncodeForPrinter(text, codePage) + '\r';
}

QByteArray BuildDiscountInTransactionCommand(int kind, const QString& name, const QString& value, int codePage)
{
    return QByteArray::number(kind) + "$n" + EncodeForPrinter(name, codePage) + '\r'
        + EncodeForPrinter(CommaToDot(value), codePage) + '/';
}

QByteArray BuildDiscountInTaxGroupCommand(int taxRateIdx, int kindIdx, int descriptionNo, const QString& total,
    const QString& value, const QString& description, int codePage)
{
    // kindIdx counts from 0 and is sent from 1, unlike kind in the other two builders, which goes
    // out unchanged. Tax rate 0, kindIdx 1, description 16, total "100,00", value "10" and "Promo"
    // give 0;2;16$L100.00/10/Promo CR.
    return QByteArray::number(taxRateIdx) + ';' + QByteArray::number(kindIdx + 1) + ';'
        + QByteArray::number(descriptionNo) + "$L" + EncodeForPrinter(CommaToDot(total), codePage) + '/'
        + EncodeForPrinter(CommaToDot(value), codePage) + '/'
        + BuildDescriptionLine(descriptionNo, description, codePage);
}

QByteArray BuildSubtotalDiscountCommand(int kind, int descriptionNo, const QString& subtotal, const QString& value,
    const QString& description, int codePage)
{
    return QByteArray::number(kind) + ';' + QByteArray::number(descriptionNo) + "$Y"
        + EncodeForPrinter(CommaToDot(subtotal), codePage) + '/' + EncodeForPrinter(CommaToDot(value), codePage) + '/'
        + BuildDescriptionLine(descriptionNo, description, codePage);
}

} // namespace Protocol::Commands::Discounts
