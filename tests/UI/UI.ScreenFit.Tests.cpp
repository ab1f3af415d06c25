/*
 * Checks KeptOnScreen with window rectangles derived from the primary screen's own geometry, so
 * the expected top-left corners hold whatever size that screen has.
 */
#include "UI.ScreenFit.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

// Places relative to the one screen of the tests' platform: a window partly
// off it moves just back onto its work area, one on no screen has no place.
TEST(ScreenFit, AStoredPlaceIsKeptOnTheScreenItIsOn)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // A second screen could contain the places meant to lie off every screen.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const QRect area = screen->availableGeometry();
    // The off-screen cases start from the full geometry, since a place just outside the work area
    // may still be on the screen.
    const QRect whole = screen->geometry();
    const QSize size(area.width() / 2, area.height() / 2);
    const QPoint inside = area.topLeft() + QPoint(10, 20);
    // Uses left plus width because QRect::right() is one less: with left 0, width 800 and a window
    // 400 wide, the rightmost place is 400.
    const int rightmost = area.left() + area.width() - size.width();
    const int lowest = area.top() + area.height() - size.height();
    const struct
    {
        const char* Name;
        QRect Place;
        std::optional<QPoint> Kept;
    } cases[] = {
        { "inside", QRect(inside, size), inside },
        { "a little off the left", QRect(area.topLeft() + QPoint(-16, 20), size), area.topLeft() + QPoint(0, 20) },
        { "a little off the top", QRect(area.topLeft() + QPoint(10, -30), size), area.topLeft() + QPoint(10, 0) },
        { "off the bottom right", QRect(area.bottomRight() - QPoint(10, 10), size), QPoint(rightmost, lowest) },
        { "larger than the screen", QRect(area.topLeft() - QPoint(5, 5), area.size() * 2), area.topLeft() },
        { "left of every screen", QRect(whole.left() - size.width() - 100, whole.top(), size.width(), size.height()),
            std::nullopt },
        { "below every screen", QRect(whole.left(), whole.bottom() + 100, size.width(), size.height()), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UI::ScreenFit::KeptOnScreen(c.Place), c.Kept) << c.Name;
}
