#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

// Where a window may be put so that the user can reach it.
namespace UI::ScreenFit {

// Whether any part of the rectangle lies on one of the screens. A place
// stored while another screen was attached may lie on none.
bool IsOnAnyScreen(const QRect& rect);

// The top left corner for a window stored at that place, moved as little
// as needed to lie within the work area of the screen it is most on (one
// larger than that area keeps its top left corner there); nothing when it
// lies on no screen. A place stored with a window partly off the screen
// would otherwise cut its edge off at every start.
std::optional<QPoint> KeptOnScreen(const QRect& place);

// Moves the window to the middle of the primary screen's work area (the
// window's own screen without one); one larger than that area to its top
// left corner.
void CentreOnScreen(QWidget& window);

} // namespace UI::ScreenFit
