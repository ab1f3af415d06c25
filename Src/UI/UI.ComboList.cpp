/*
 * Sets the minimum width of a combo box's popup list to its widest row and measures again when the
 * model reports a change.
 */
#include "UI.ComboList.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace UI::ComboList {

namespace {

void ApplyWidth(QComboBox* combo)
{
    QAbstractItemView* view = combo->view();
    int widest = 0;
    for (int row = 0; row < combo->count(); ++row)
        widest = std::max(widest, view->sizeHintForIndex(combo->model()->index(row, combo->modelColumn())).width());
    // Room for the scroll bar a long list shows.
    if (combo->count() > combo->maxVisibleItems())
        widest += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    // Only a minimum, so the list can still be wider; an empty box sets 0 and so lifts an earlier
    // minimum.
    view->setMinimumWidth(widest);
}

} // namespace

void FitListToItems(QComboBox* combo)
{
    if (!combo)
        return;
    ApplyWidth(combo);
    // The connections belong to the model the box has now, so a box given another model needs a
    // new call. With the box as context they end when it is destroyed.
    QAbstractItemModel* model = combo->model();
    const auto refit = [combo] { ApplyWidth(combo); };
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, refit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, refit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, refit);
}

} // namespace UI::ComboList
