#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>

namespace Protocol::Commands::Clock {

// "yy;mm;dd;hh;nn;ss$c" and the cash/cashier trailer.
QByteArray BuildSetClockCommand(TDateTime dateTime, const QString& cashName, const QString& cashierName, int codePage);

// The ignored parameter followed by "#c".
QByteArray BuildReadClockRequest(const QString& ignoredParameter, int codePage);

// Year, month, day, hour and minute after "#C" (";"-separated, two-digit
// year: above 49 in the 1900s); seconds are 0. False, with value 0, for any
// answer that does not give a valid date and time; never raises.
bool ParseClockAnswer(const QString& answer, TDateTime& value);

} // namespace Protocol::Commands::Clock
