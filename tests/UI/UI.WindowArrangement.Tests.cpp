#include "UI.WindowArrangement.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

using namespace UI::WindowArrangement;

QString Places(const QList<QRect>& places)
{
    QStringList texts;
    for (const QRect& place : places)
        texts << QStringLiteral("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
    return texts.join(QStringLiteral("; "));
}

// Tiled windows share the area out in one line where their least sizes
// allow, in rows and columns where one line does not, and run beyond the
// area, still without a hole or an overlap, where no split does.
TEST(WindowArrangement, TileSharesTheAreaInLinesOfWindows)
{
    const QSize small(100, 100);
    const QSize large(200, 200);
    const struct
    {
        const char* Name;
        QList<QSize> Least;
        QSize Area;
        Qt::Orientation Orientation;
        const char* Places;
    } cases[] = {
        { "none", {}, QSize(300, 600), Qt::Horizontal, "" },
        { "one above another", { small, small, small }, QSize(300, 600), Qt::Horizontal,
            "0,0 300x200; 0,200 300x200; 0,400 300x200" },
        { "side by side", { small, small, small }, QSize(600, 300), Qt::Vertical,
            "0,0 200x300; 200,0 200x300; 400,0 200x300" },
        { "too low for one column: two, the first with a window more", { small, small, small }, QSize(300, 250),
            Qt::Horizontal, "0,0 150x125; 0,125 150x125; 150,0 150x250" },
        { "too narrow for one row: two, the first with a window more", { small, small, small }, QSize(250, 300),
            Qt::Vertical, "0,0 125x150; 125,0 125x150; 0,150 250x150" },
        { "the largest least size counts", { small, large, small }, QSize(300, 500), Qt::Horizontal,
            "0,0 300x200; 0,200 300x200; 0,400 300x200" },
        { "no split fits: beyond the area", { large, large, large }, QSize(300, 300), Qt::Horizontal,
            "0,0 300x200; 0,200 300x200; 0,400 300x200" },
        { "no split fits, two columns: the lines run equally far", { large, large, large }, QSize(450, 300),
            Qt::Horizontal, "0,0 225x200; 0,200 225x200; 225,0 225x400" },
        { "shares that do not divide evenly", { small, small, small }, QSize(301, 301), Qt::Horizontal,
            "0,0 301x100; 0,100 301x100; 0,200 301x101" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Places(Tile(c.Least, c.Area, c.Orientation)), QString::fromUtf8(c.Places));
    }
}

// Cascaded windows lie a step apart at their preferred size within what the
// steps leave of the area, at least their least size; where the places run
// beyond the area, its scroll bars take their room from the other side.
TEST(WindowArrangement, CascadeStepsAndScrollBarsTakeTheirRoom)
{
    const QList<TWindowSizes> windows = { { QSize(100, 100), QSize(500, 150) }, { QSize(260, 100), QSize(200, 150) } };
    EXPECT_EQ(Places(Cascade(windows, QSize(300, 300), 20)), QStringLiteral("0,0 280x150; 20,20 260x150"));

    const QList<QSize> least = { QSize(200, 200), QSize(200, 200) };
    const auto tile = [&](const QSize& area) { return Tile(least, area, Qt::Horizontal); };
    EXPECT_EQ(Places(WithScrollBars(tile, QSize(300, 400), 10)), QStringLiteral("0,0 300x200; 0,200 300x200"))
        << "no scroll bar where the places fit";
    EXPECT_EQ(Places(WithScrollBars(tile, QSize(300, 300), 10)), QStringLiteral("0,0 290x200; 0,200 290x200"))
        << "the vertical bar's room taken from the width";
    EXPECT_EQ(Places(WithScrollBars(tile, QSize(205, 300), 10)), QStringLiteral("0,0 200x200; 0,200 200x200"))
        << "then too narrow, both bars";
}

} // namespace
