#pragma once

#include <QList>

class QWidget;
class TOperationView;

// Rows of labelled controls anchored to the bottom edge of a view, as the
// pharmacy grid views lay out their totals below a grid that fills the rest.
namespace Operations::Views::BottomBands {

// Labels (or check boxes standing in for them) labelsAbove pixels above the
// view's bottom, their controls controlsAbove pixels above it, spread across
// the width; each label as wide as its control and aligned with it.
void LayOutBand(TOperationView& view, int labelsAbove, int controlsAbove, const QList<QWidget*>& controls,
    const QList<QWidget*>& labels);

} // namespace Operations::Views::BottomBands
