#pragma once

#include <QRect>

class QWidget;

// Where a window may be put so that the user can reach it.
namespace UI::ScreenFit {

// Whether any part of the rectangle lies on one of the screens. A place
// stored while another screen was attached may lie on none.
bool IsOnAnyScreen(const QRect& rect);

// Moves the window to the middle of the primary screen's work area (the
// window's own screen without one); one larger than that area to its top
// left corner.
void CentreOnScreen(QWidget& window);

} // namespace UI::ScreenFit
