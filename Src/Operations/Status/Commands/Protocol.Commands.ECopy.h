#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>

// The electronic copy read into the program one answer per "@EP" request:
// start, continue or repeat the last part, for a range of dates or of
// document numbers.
namespace Protocol::Commands::ECopy {

// "<0 small|1 big>@EP<action>/", then "1/\r<ddmmyyyy>\r<ddmmyyyy>\r1/" by
// dates or "2/\r<from>\r<to>\r1/" by numbers. The numbers go as typed
// (neither trimmed nor checked), in the printer's code page.
QByteArray BuildReadCommand(bool bigPackets, int action, bool byDates, TDateTime fromDate, TDateTime toDate,
    const QString& fromNumber, const QString& toNumber, int codePage);

} // namespace Protocol::Commands::ECopy
