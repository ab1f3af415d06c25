#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>

// The printer's answer about its inspection or lock date.
struct TInspectionDateState
{
    bool DateValid = false; // the answer held a real date
    bool DateNumbers = false; // its year, month and day were numbers
    TDateTime Date = 0; // that date, or 2000-01-01 when it was not one
    QString Password; // the lock password (lock date only)
    QString Phone; // the service telephone number the printer shows
};

// The date of the next periodic inspection (as days from today or as a date)
// and the lock date with its password, and their reads. Dates go as
// "yy/mm/dd/" with plain digits.
namespace Protocol::Commands::InspectionDate {

// "0$o", the days, "/", and the phone with CR when there is one.
QByteArray BuildInspectionDaysCommand(const QString& days, const QString& phone, int codePage);
// "1^t", the date, the phone and CR (also for an empty phone).
QByteArray BuildInspectionDateCommand(TDateTime date, const QString& phone, int codePage);
// "2^t", the date, the password and CR, the phone and CR. The password is a
// secret: send it inside a TDeviceSession::TSecretScope.
QByteArray BuildLockDateCommand(TDateTime date, const QString& password, const QString& phone, int codePage);

QByteArray BuildReadInspectionDateRequest();
QByteArray BuildReadLockDateRequest();

// False (state cleared) without "^t". Otherwise year (+2000), month and day
// ended by "/", then with withPassword the password up to CR, then the phone
// up to CR; texts decoded from the code page.
bool ParseInspectionDateAnswer(const QByteArray& answer, bool withPassword, TInspectionDateState& state, int codePage);

} // namespace Protocol::Commands::InspectionDate
