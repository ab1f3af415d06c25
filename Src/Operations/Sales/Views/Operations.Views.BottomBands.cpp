/*
 * Places one row of labels and controls relative to the view's current height, then has the view
 * spread them sideways; the vertical positions hold only until the height changes.
 */
#include "Operations.Views.BottomBands.h"

#include "Operations.Views.h"

#include <QWidget>

namespace Operations::Views::BottomBands {

namespace {

constexpr int SpreadMargin = 4;

} // namespace

void LayOutBand(TOperationView& view, int labelsAbove, int controlsAbove, const QList<QWidget*>& controls,
    const QList<QWidget*>& labels)
{
    const int bottom = view.height();
    for (QWidget* label : labels)
        label->move(label->x(), bottom - labelsAbove);
    for (QWidget* control : controls)
        control->move(control->x(), bottom - controlsAbove);
    view.SpreadControls(controls, labels, SpreadMargin);
    // Comes after the spreading, since it copies the controls' final widths.
    for (int i = 0; i < labels.size() && i < controls.size(); ++i)
        labels[i]->resize(controls[i]->width(), labels[i]->height());
}

} // namespace Operations::Views::BottomBands
