#include "UI.WindowArrangement.h"

#include <algorithm>

namespace UI::WindowArrangement {

namespace {

// The place and length of part index of a length shared out in equal parts.
std::pair<int, int> Share(int index, int parts, int length)
{
    const int from = index * length / parts;
    return { from, (index + 1) * length / parts - from };
}

} // namespace

QList<QRect> Cascade(const QList<TWindowSizes>& windows, const QSize& area, int step)
{
    const int count = int(windows.size());
    const QSize shared = (area - QSize(step, step) * qMax(0, count - 1)).expandedTo(QSize(0, 0));
    QList<QRect> places;
    for (int i = 0; i < count; ++i)
        places << QRect(
            QPoint(i * step, i * step), windows.at(i).Preferred.boundedTo(shared).expandedTo(windows.at(i).Least));
    return places;
}

QList<QRect> Tile(const QList<QSize>& least, const QSize& area, Qt::Orientation orientation)
{
    const int count = int(least.size());
    if (count == 0)
        return {};
    // Worked out for windows one above another, in lines side by side;
    // windows side by side are the same with the axes swapped.
    const bool swapped = orientation == Qt::Vertical;
    const QSize room = swapped ? area.transposed() : area;
    QSize needed(0, 0);
    for (const QSize& size : least)
        needed = needed.expandedTo(swapped ? size.transposed() : size);
    const auto fits = [&](int lines) {
        const int perLine = (count + lines - 1) / lines;
        return room.width() / lines >= needed.width() && room.height() / perLine >= needed.height();
    };
    int lines = 1;
    while (lines < count && !fits(lines))
        ++lines;
    if (!fits(lines))
        lines = std::clamp(room.width() / qMax(1, needed.width()), 1, count);

    // Where the least sizes need more than the area, every line runs as far
    // beyond it, so that the windows leave no hole between them.
    const int perLine = (count + lines - 1) / lines;
    const QSize length = room.expandedTo(QSize(lines * needed.width(), perLine * needed.height()));
    QList<QRect> places;
    for (int line = 0; line < lines; ++line) {
        // Lines that cannot share evenly: the first ones take a window more.
        const int inLine = count / lines + (line < count % lines ? 1 : 0);
        const auto [left, width] = Share(line, lines, length.width());
        for (int i = 0; i < inLine; ++i) {
            const auto [top, height] = Share(i, inLine, length.height());
            places << (swapped ? QRect(top, left, height, width) : QRect(left, top, width, height));
        }
    }
    return places;
}

QList<QRect> WithScrollBars(
    const std::function<QList<QRect>(const QSize&)>& arrange, const QSize& area, int scrollBarExtent)
{
    // A scroll bar that one side needs takes room from the other side,
    // which may then need one too; a bar once needed stays.
    bool vertical = false;
    bool horizontal = false;
    QSize room = area;
    QList<QRect> places = arrange(room);
    for (int pass = 0; pass < 2; ++pass) {
        QRect bounds;
        for (const QRect& place : places)
            bounds |= place;
        vertical = vertical || bounds.bottom() >= room.height();
        horizontal = horizontal || bounds.right() >= room.width();
        const QSize next = area - QSize(vertical ? scrollBarExtent : 0, horizontal ? scrollBarExtent : 0);
        if (next == room)
            break;
        room = next;
        places = arrange(room);
    }
    return places;
}

} // namespace UI::WindowArrangement
