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
