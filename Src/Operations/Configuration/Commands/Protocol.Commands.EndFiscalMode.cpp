/*
 * Builds the one command that ends fiscal mode, with a date range and report type unless the mode
 * is 0, when those arguments are ignored.
 */
#include "Protocol.Commands.EndFiscalMode.h"

#include "Protocol.Commands.Fields.h"

namespace Protocol::Commands::EndFiscalMode {

namespace {

QByteArray Digits(int value, int width)
{
    // Pads on the left, 5 to "05"; a number already wider than the field is not cut.
    return QByteArray::number(value).rightJustified(width, '0');
}

QByteArray IsoDate(TDateTime date)
{
    const Fields::TDateFields fields = Fields::DecodeDateTime(date);
    return Digits(fields.Year, 4) + '-' + Digits(fields.Month, 2) + '-' + Digits(fields.Day, 2);
}

} // namespace

QByteArray BuildEndFiscalModeCommand(int modeIdx, TDateTime fromDate, TDateTime toDate, int reportTypeIdx)
{
    if (modeIdx == 0)
        return QByteArrayLiteral("1@a");
    return "2@a" + IsoDate(fromDate) + '\r' + IsoDate(toDate) + '\r' + QByteArray::number(reportTypeIdx) + '/';
}

} // namespace Protocol::Commands::EndFiscalMode
