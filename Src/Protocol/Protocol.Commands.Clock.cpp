/*
 * Builds the commands that set and read the printer's clock, and decodes the clock answer into a
 * date and time. Decoding stops at the first field that is missing or not a number.
 */
#include "Protocol.Commands.Clock.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.Encoding.h"

using namespace Protocol::Commands::Fields;

namespace Protocol::Commands::Clock {

QByteArray BuildSetClockCommand(TDateTime dateTime, const QString& cashName, const QString& cashierName, int codePage)
{
    const TDateFields f = DecodeDateTime(dateTime);
    // The century is dropped: 2024 goes out as "24".
    const QString fields = TwoDigits(f.Year % 100) + u';' + TwoDigits(f.Month) + u';' + TwoDigits(f.Day) + u';'
        + TwoDigits(f.Hour) + u';' + TwoDigits(f.Minute) + u';' + TwoDigits(f.Second);
    return fields.toLatin1() + "$c" + Reports::BuildCashCashierLines(cashName, cashierName, codePage);
}

QByteArray BuildReadClockRequest(const QString& ignoredParameter, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(ignoredParameter, codePage) + "#c";
}

bool ParseClockAnswer(const QString& answer, TDateTime& value)
{
    value = 0;
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("#C")))
        return false;
    // Filled in the order year, month, day, hour, minute; the encoding below relies on these
    // positions.
    int fields[5] = {};
    for (int& field : fields)
        if (!TryParseInt(Trim(cursor.TakeTo(QStringLiteral(";"))), field))
            return false;
    // The printer sends a two-digit year.
    const int year = fields[0] > 49 ? 1900 + fields[0] : 2000 + fields[0];
    // The pivot puts 49 in 2049 and 50 in 1950. Impossible dates, such as month 13, are refused
    // here, not in the loop above.
    return TryEncodeDateTime(year, fields[1], fields[2], fields[3], fields[4], 0, value);
}

} // namespace Protocol::Commands::Clock
