/*
 * Builds the request in one pass, with a selector after the action telling how the two range
 * bounds are written.
 */
#include "Protocol.Commands.ECopy.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::ECopy {

namespace {

// "ddmmyyyy"
QByteArray DayMonthYear(TDateTime value)
{
    // 7 March 2024 becomes "07032024".
    const Fields::TDateFields f = Fields::DecodeDateTime(value);
    return (Fields::TwoDigits(f.Day) + Fields::TwoDigits(f.Month) + Fields::FourDigits(f.Year)).toLatin1();
}

} // namespace

QByteArray BuildReadCommand(bool bigPackets, int action, bool byDates, TDateTime fromDate, TDateTime toDate,
    const QString& fromNumber, const QString& toNumber, int codePage)
{
    using Protocol::Encoding::EncodeForPrinter;
    QByteArray command = QByteArray(bigPackets ? "1" : "0") + "@EP" + QByteArray::number(action) + '/';
    // One pair of bounds is used and the other ignored: by dates, the numbers and the code page
    // have no effect.
    if (byDates)
        command += "1/\r" + DayMonthYear(fromDate) + '\r' + DayMonthYear(toDate) + "\r1/";
    else
        command
            += "2/\r" + EncodeForPrinter(fromNumber, codePage) + '\r' + EncodeForPrinter(toNumber, codePage) + "\r1/";
    return command;
}

} // namespace Protocol::Commands::ECopy
