#pragma once

#include <QByteArray>
#include <QString>

// Discounts and markups inside an open receipt: a named one ("$n"), one on
// the goods of a tax rate ("$L") and one on the subtotal ("$Y").
namespace Protocol::Commands::Discounts {

// Description numbers from this one on send the user's own text.
constexpr int UserDescription = 16;

// The text and CR for a user-defined description; empty for the printer's
// own descriptions.
QByteArray BuildDescriptionLine(int descriptionNo, const QString& text, int codePage);

// kind "$n" name CR value "/".
QByteArray BuildDiscountInTransactionCommand(int kind, const QString& name, const QString& value, int codePage);

// taxRateIdx ";" kindIdx + 1 ";" descriptionNo "$L" total "/" value "/" and
// the description line.
QByteArray BuildDiscountInTaxGroupCommand(int taxRateIdx, int kindIdx, int descriptionNo, const QString& total,
    const QString& value, const QString& description, int codePage);

// kind ";" descriptionNo "$Y" subtotal "/" value "/" and the description
// line.
QByteArray BuildSubtotalDiscountCommand(int kind, int descriptionNo, const QString& subtotal, const QString& value,
    const QString& description, int codePage);

} // namespace Protocol::Commands::Discounts
