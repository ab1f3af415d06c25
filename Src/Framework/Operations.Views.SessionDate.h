#pragma once

#include "Common.Conversions.h"

class TDateTimeSelector;

// A date that a view class remembers for the rest of the program run: today
// the first time the view opens, the last chosen date after that.
struct TSessionDate
{
    bool Assigned = false;
    TDateTime Value = 0;
};

namespace Operations::Views::SessionDate {

// In Activate: today (no time) when nothing is remembered yet; the selector
// then shows the remembered date.
void RestoreSessionDate(TSessionDate& sessionDate, TDateTimeSelector* selector);
// In SaveState outside snapshots.
void RememberSessionDate(TSessionDate& sessionDate, const TDateTimeSelector* selector);

} // namespace Operations::Views::SessionDate
