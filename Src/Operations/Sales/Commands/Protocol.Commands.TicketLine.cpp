/*
 * Builds the sale of one ticket in one of three packets. All of them start with the ticket type
 * and kind and end with the texts from Tail; the switch on CommandType sets the command letters,
 * the parameters before them and the price and concession fields between.
 */
#include "Protocol.Commands.TicketLine.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::TicketLine {

namespace {

using Sales::Flag;
using TextFields::CR;
using TextFields::Semicolon;
using TextFields::Slash;

QString Tail(const TTicketLineParams& p)
{
    // Empty texts still send their CR, so the fields after them keep their positions.
    return p.ValidFrom + CR + p.ValidTo + CR + p.Passenger + CR + p.FromBusStop + CR + p.AwayCourse + CR + p.ToBusStop
        + CR + p.ReturnCourse + CR + p.AdditionalInfo + CR;
}

// The refund flag goes out inverted: "0" when the concession is refunded.
QString Flags(const TTicketLineParams& p)
{
    // Discount type 2 with a charge, no refund and no storno gives "2;1;1;0".
    return QString::number(p.DiscountType) + Semicolon + Flag(p.ChargeEnabled) + Semicolon + Flag(!p.ConcessionRefund)
        + Semicolon + Flag(p.Storno);
}

} // namespace

QByteArray BuildTicketLineCommand(const TTicketLineParams& p, int codePage)
{
    // Only the type is shifted by one: type 0 and kind 2 give "1;2".
    const QString head = QString::number(p.TicketType + 1) + Semicolon + QString::number(p.TicketKind);
    const QString price = Sales::CommaToDot(p.Price);
    const QString amount = Sales::CommaToDot(p.Amount);
    QString text;
    switch (p.CommandType) {
    case 0:
        text = head + QStringLiteral("@L") + p.Name + CR + p.Quantity + Slash + price + Slash + amount + Slash
            + p.TaxRate + Slash + p.ConcessionIndex + Slash;
        break;
    case 1:
        // Discount and ChargeAmount go out as typed; only price and amount had their commas
        // replaced.
        text = head + Semicolon + Flags(p) + QStringLiteral("@L3") + p.Name + CR + p.Quantity + Slash + price + Slash
            + amount + Slash + p.TaxRate + Slash + p.Discount + Slash + p.ConcessionIndex + Slash + p.ChargeAmount
            + Slash;
        break;
    default:
        // This packet leaves out ConcessionIndex and describes the concession by its type, value
        // and names instead.
        text = head + Semicolon + Flags(p) + Semicolon + QString::number(p.ConcessionType) + QStringLiteral("@L4")
            + p.Name + CR + p.Quantity + Slash + price + Slash + amount + Slash + p.TaxRate + Slash + p.Discount + Slash
            + p.ChargeAmount + Slash + QString::number(p.Rounding) + Slash + p.ConcessionValue + Slash
            + p.ConcessionName + CR + p.ConcessionGroupName + CR;
        break;
    }
    return Protocol::Encoding::EncodeForPrinter(text + Tail(p), codePage);
}

} // namespace Protocol::Commands::TicketLine
