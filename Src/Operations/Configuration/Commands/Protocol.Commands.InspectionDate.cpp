/*
 * Turns an inspection or lock date, with its phone and password texts, into printer commands, and
 * reads the printer's answer back into a TInspectionDateState. The date builders share DateFields,
 * whose two-digit year the parser undoes by adding 2000. Parsing moves one cursor forward through
 * the decoded answer, so the order of the TakeTo calls has to match the order of the fields.
 */
#include "Protocol.Commands.InspectionDate.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::InspectionDate {

namespace {

using Protocol::Encoding::EncodeForPrinter;

QByteArray TwoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

// "yy/mm/dd/": an empty selector (-1) goes as 1899-12-29, "99/12/29/".
QByteArray DateFields(TDateTime date)
{
    const Fields::TDateFields fields = Fields::DecodeDateTime(date);
    // The remainder keeps the year at two digits: 2024-05-07 goes as "24/05/07/".
    return TwoDigits(fields.Year % 100) + '/' + TwoDigits(fields.Month) + '/' + TwoDigits(fields.Day) + '/';
}

} // namespace

QByteArray BuildInspectionDaysCommand(const QString& days, const QString& phone, int codePage)
{
    QByteArray command = "0$o" + EncodeForPrinter(days, codePage) + '/';
    if (!phone.isEmpty())
        command += EncodeForPrinter(phone, codePage) + '\r';
    return command;
}

QByteArray BuildInspectionDateCommand(TDateTime date, const QString& phone, int codePage)
{
    return "1^t" + DateFields(date) + EncodeForPrinter(phone, codePage) + '\r';
}

QByteArray BuildLockDateCommand(TDateTime date, const QString& password, const QString& phone, int codePage)
{
    return "2^t" + DateFields(date) + EncodeForPrinter(password, codePage) + '\r' + EncodeForPrinter(phone, codePage)
        + '\r';
}

QByteArray BuildReadInspectionDateRequest()
{
    return QByteArrayLiteral("11^t");
}

QByteArray BuildReadLockDateRequest()
{
    return QByteArrayLiteral("12^t");
}

bool ParseInspectionDateAnswer(const QByteArray& answer, bool withPassword, TInspectionDateState& state, int codePage)
{
    state = TInspectionDateState();
    TReadCursor cursor;
    cursor.Init(Protocol::Encoding::DecodeFromPrinter(answer, codePage));
    if (!cursor.SkipTo(QStringLiteral("^t")))
        return false;
    int year = -1;
    int month = -1;
    int day = -1;
    state.DateNumbers = Fields::TryParseInt(cursor.TakeTo(QStringLiteral("/")), year);
    // The parse stands before the && so that the cursor passes this field even after an earlier
    // failure; the other way round, "xx/05/07/" would leave the texts behind the date shifted.
    state.DateNumbers = Fields::TryParseInt(cursor.TakeTo(QStringLiteral("/")), month) && state.DateNumbers;
    state.DateNumbers = Fields::TryParseInt(cursor.TakeTo(QStringLiteral("/")), day) && state.DateNumbers;
    if (!state.DateNumbers)
        year = -1;
    // The bound is tested before 2000 is added: 7999 gives 9999, the last year accepted, and a
    // huge number does not reach the sum.
    TDateTime date = 0;
    // A year of -1 or beyond the calendar makes no date either.
    state.DateValid = year >= 0 && year <= 7999 && Common::Conversions::TryEncodeDate(year + 2000, month, day, date);
    if (state.DateValid)
        state.Date = date;
    else
        Common::Conversions::TryEncodeDate(2000, 1, 1, state.Date);
    // Read before the phone, as BuildLockDateCommand writes it; for a lock date answer without
    // withPassword, the password would end up in Phone.
    if (withPassword)
        state.Password = cursor.TakeTo(QStringLiteral("\r"));
    state.Phone = cursor.TakeTo(QStringLiteral("\r"));
    return true;
}

} // namespace Protocol::Commands::InspectionDate
