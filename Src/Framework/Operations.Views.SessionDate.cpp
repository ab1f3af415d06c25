/*
 * Passes a remembered date to a selector and back, skipping a null selector. Restoring comes
 * first: only it sets Assigned, and without that the next restore replaces the remembered date by
 * today.
 */
#include "Operations.Views.SessionDate.h"

#include "DateTimeSelector.h"
#include "FormDateTime.h"

#include <QDate>

namespace Operations::Views::SessionDate {

void RestoreSessionDate(TSessionDate& sessionDate, TDateTimeSelector* selector)
{
    if (!sessionDate.Assigned) {
        sessionDate.Value = Common::Conversions::EncodeDate(QDate::currentDate());
        sessionDate.Assigned = true;
    }
    if (selector)
        selector->SetDateTime(sessionDate.Value);
}

void RememberSessionDate(TSessionDate& sessionDate, const TDateTimeSelector* selector)
{
    if (selector)
        sessionDate.Value = selector->DateTime();
}

} // namespace Operations::Views::SessionDate
