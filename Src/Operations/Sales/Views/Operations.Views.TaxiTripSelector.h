#pragma once

class QLabel;
class QWidget;
class TDateTimeSelector;

namespace Operations::Views::TaxiTripSelector {

// A trip's begin or end on the taxi receipt's open and close views: a
// date-and-time selector under its label, at the label's left and 17
// pixels below its top, 180 by 24, holding the current time moved by the
// seconds given. The views' layout moves it along with the label later.
TDateTimeSelector* MakeTripSelector(QWidget* parent, const QLabel* label, int secondsFromNow);

} // namespace Operations::Views::TaxiTripSelector
