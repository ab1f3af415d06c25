/*
 * Builds the one command for an advance, its settlement and the cancellation of either, told apart
 * only by the leading action number.
 */
#include "Protocol.Commands.Advance.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Advance {

QByteArray BuildAdvanceCommand(int action, const QString& description, const QString& taxRate, const QString& amount,
    const QString& extraCharge, int codePage)
{
    const QChar cr(u'\r');
    // Both amounts end with "/", so an empty extra charge still leaves its closing "/" in place.
    const QString text = QString::number(action) + QLatin1String("@z") + description + cr + taxRate + cr
        + Sales::CommaToDot(amount) + QLatin1Char('/') + Sales::CommaToDot(extraCharge) + QLatin1Char('/');
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::Advance
