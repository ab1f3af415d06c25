/*
 * Creates the date-and-time selectors of the taxi views, placing each from a label that must
 * already exist.
 */
#include "Operations.Views.TaxiTripSelector.h"

#include "Common.Conversions.h"
#include "DateTimeSelector.h"

#include <QDateTime>
#include <QLabel>

namespace Operations::Views::TaxiTripSelector {

namespace {

constexpr int BelowLabel = 17;
constexpr int SelectorWidth = 180;
constexpr int SelectorHeight = 24;

} // namespace

TDateTimeSelector* MakeTripSelector(QWidget* parent, const QLabel* label, int secondsFromNow)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDateTime);
    // A label at (6, 106) puts the selector at (6, 123).
    selector->setGeometry(label->x(), label->y() + BelowLabel, SelectorWidth, SelectorHeight);
    // A negative offset would give a time in the past.
    selector->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime().addSecs(secondsFromNow)));
    return selector;
}

} // namespace Operations::Views::TaxiTripSelector
