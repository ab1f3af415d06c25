/*
 * Checks and corrects window positions against the connected screens. Visibility and the choice of
 * a screen go by the full screen geometry, while the resulting positions are kept to the work
 * area, which leaves out task bars and the like.
 */
#include "UI.ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace UI::ScreenFit {

bool IsOnAnyScreen(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(
        screens.begin(), screens.end(), [&](const QScreen* screen) { return screen->geometry().intersects(rect); });
}

std::optional<QPoint> KeptOnScreen(const QRect& place)
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(place);
        const qint64 area = qint64(common.width()) * common.height();
        // Only a strictly larger overlap replaces the best one, so on a tie the screen listed
        // first wins.
        if (!common.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best)
        return std::nullopt;
    const QRect area = best->availableGeometry();
    // In a work area from 0 to 1920, a window 400 wide at 1800 moves to 1520. One 2000 wide would
    // get -80, and the outer qMax puts it at 0, so the left and top edges stay visible.
    return QPoint(qMax(area.left(), qMin(place.left(), area.left() + area.width() - place.width())),
        qMax(area.top(), qMin(place.top(), area.top() + area.height() - place.height())));
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    // A window larger than the screen keeps its title bar on it.
    const QRect area = screen->availableGeometry();
    window.move(qMax(area.left(), area.left() + (area.width() - window.width()) / 2),
        qMax(area.top(), area.top() + (area.height() - window.height()) / 2));
}

} // namespace UI::ScreenFit
