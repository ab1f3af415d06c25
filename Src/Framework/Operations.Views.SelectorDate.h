#pragma once

#include "Common.Conversions.h"

class TDateTimeSelector;

// The one refusal of a date-time selector whose fields are empty or make no
// valid date (it reports -1): the views that send a date ask here before
// they build anything.
namespace Operations::Views::SelectorDate {

// The selector's value when it holds one; otherwise shows the error "Podana
// data jest niepełna lub nieprawidłowa.", gives the selector the focus and
// answers false, so that nothing is sent.
bool TryTakeDate(TDateTimeSelector& selector, TDateTime& value);

} // namespace Operations::Views::SelectorDate
