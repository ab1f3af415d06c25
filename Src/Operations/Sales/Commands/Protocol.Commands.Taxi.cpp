/*
 * Builds the payloads of a taxi receipt from its parameter structures, with counts and flags
 * before the command letters and the texts after them. Nothing is kept between calls, so trip
 * times and distance given at the opening must be given again at the close. Open and close cut
 * their additional lines to the same limit.
 */
#include "Protocol.Commands.Taxi.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Taxi {

namespace {

using Sales::Flag;
using TextFields::CR;
using TextFields::Slash;

} // namespace

QString FormatTripTime(TDateTime value)
{
    return Sales::FormatDateTime(value, QStringLiteral("yyyy-mm-dd hh:nn"));
}

QByteArray BuildTaxiReceiptOpenCommand(const TTaxiReceiptOpenParams& params, int codePage)
{
    // Every index but 0 counts as off-line.
    const bool online = params.ReceiptTypeIdx == 0;
    const int count = Sales::CountLines(params.AdditionalLines, MaxAdditionalLines);
    // LinesCount is sent as given for both kinds. With "0", two additional lines and no customer,
    // an on-line receipt starts "0;2;0;0;0;1xh".
    QString text = params.LinesCount + QLatin1Char(';') + QString::number(count) + QStringLiteral(";0;")
        + QString::number(params.CustomerIdType) + QLatin1Char(';') + Flag(params.PLInNIP) + QLatin1Char(';')
        + (online ? QStringLiteral("1xh") : QStringLiteral("0xh")) + Sales::LinesText(params.AdditionalLines, count)
        + params.CustomerId + CR + params.RegistrationNumber + CR + params.TaxiNumber + CR;
    // The trip fields belong to the on-line form only; an off-line opening ends after the taxi
    // number.
    if (online)
        text += FormatTripTime(params.TripBegin) + CR + FormatTripTime(params.TripEnd) + CR + params.Distance + CR;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildTaxiReceiptLineCommand(int lineType, const QString& ptu, const QString& price, int codePage)
{
    // The position counts from 1 but the field from 0, so lineType 1 goes out as "0xl".
    return Protocol::Encoding::EncodeForPrinter(
        QString::number(lineType - 1) + QStringLiteral("xl") + ptu + Slash + Sales::CommaToDot(price) + Slash,
        codePage);
}

QByteArray BuildTaxiReceiptCloseCommand(const TTaxiReceiptCloseParams& params, int codePage)
{
    const int count = Sales::CountLines(params.AdditionalLines, MaxAdditionalLines);
    // Distance ends with "/" here, while the opening ends it with CR.
    const QString text = QStringLiteral("1;") + QString::number(count) + QStringLiteral(";0;")
        + QString::number(params.DiscountTypeIdx) + QLatin1Char(';') + Flag(params.NonFiscalPartAvailable)
        + QStringLiteral("xe") + params.Cashier + CR + params.CashDesk + CR + params.SystemNumber + CR
        + Sales::LinesText(params.AdditionalLines, count) + Sales::CommaToDot(params.Cash) + Slash
        + Sales::CommaToDot(params.Total) + Slash + Sales::CommaToDot(params.Discount) + Slash
        + FormatTripTime(params.TripBegin) + CR + FormatTripTime(params.TripEnd) + CR + params.Distance + Slash;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildTaxiReceiptCancelCommand(const TTaxiReceiptCancelParams& params, int codePage)
{
    // TripTime is already text and goes out unchanged, unlike the dates of the close, which pass
    // through FormatTripTime.
    return Protocol::Encoding::EncodeForPrinter(QStringLiteral("0xe") + params.Cashier + CR + params.CashDesk + CR
            + params.SystemNumber + CR + params.TripTime + Slash + params.Distance + Slash,
        codePage);
}

} // namespace Protocol::Commands::Taxi
