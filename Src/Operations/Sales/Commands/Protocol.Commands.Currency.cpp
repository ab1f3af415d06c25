/*
 * Builds the two currency commands, which differ only in their prefix and share the stamp, name
 * and rate made by Pieces. The rate check is separate: the builders do not call it, so the caller
 * has to.
 */
#include "Protocol.Commands.Currency.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Currency {

namespace {

QByteArray Pieces(TDateTime dateTime, const QString& currencyName, const QString& exchangeRate, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(FormatCurrencyStamp(dateTime) + currencyName + QLatin1Char('\r')
            + Sales::CommaToDot(exchangeRate) + QLatin1Char('/'),
        codePage);
}

} // namespace

bool IsValidExchangeRate(const QString& text)
{
    double rate = 0;
    // The comparison runs only after a successful read. "4,30" is read as 4.3 and passes; "0" is a
    // number but fails.
    return Fields::TryReadNumber(Sales::CommaToDot(text), rate) && rate > 0;
}

QString FormatCurrencyStamp(TDateTime dateTime)
{
    // "mm" is the month and "nn" the minutes; swapping them would still give a well-formed but
    // wrong stamp.
    return Sales::FormatDateTime(dateTime, QStringLiteral("yy/mm/dd/hh/nn/"));
}

QByteArray BuildCurrencyChangeCommand(
    TDateTime dateTime, const QString& currencyName, const QString& exchangeRate, int codePage)
{
    return "1^b" + Pieces(dateTime, currencyName, exchangeRate, codePage);
}

QByteArray BuildCurrencyPrintModeCommand(
    int mode, TDateTime dateTime, const QString& currencyName, const QString& exchangeRate, int codePage)
{
    // Mode 1 gives 0;1^b, then the stamp, name and rate.
    return "0;" + QByteArray::number(mode) + "^b" + Pieces(dateTime, currencyName, exchangeRate, codePage);
}

} // namespace Protocol::Commands::Currency
