#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

// Where the windows of a window area go when the user cascades or tiles
// them. A window never gets less than its least size: where the area is too
// small for that, the places run beyond it and the area scrolls to them,
// rather than windows being pushed back over each other.
namespace UI::WindowArrangement {

struct TWindowSizes
{
    QSize Least;
    QSize Preferred;
};

// Each window one step (its title bar's height) lower and further right than
// the one before, so that every title bar shows: at its preferred size
// within what the area leaves after the steps, and at least its least size.
QList<QRect> Cascade(const QList<TWindowSizes>& windows, const QSize& area, int step);

// The area shared out in lines of windows: with Qt::Horizontal the windows
// lie one above another, with Qt::Vertical side by side. Where one line
// would give a window less than its least size, the windows go into as
// many lines as that takes (rows and columns); where no split gives every
// window its least size, each gets at least that and the places run beyond
// the area. No two places overlap.
QList<QRect> Tile(const QList<QSize>& least, const QSize& area, Qt::Orientation orientation);

// The places an arrangement gives in an area whose scroll bars, each
// scrollBarExtent thick, take their room from it when the places run
// beyond it.
QList<QRect> WithScrollBars(
    const std::function<QList<QRect>(const QSize&)>& arrange, const QSize& area, int scrollBarExtent);

} // namespace UI::WindowArrangement
