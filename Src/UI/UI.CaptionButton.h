#pragma once

#include <QPushButton>

// Buttons whose caption keeps the style's whole button margin free on
// either side, as a button with a short caption has it: Qt's own size of a
// button shares the margin out between the two sides, and a longer caption
// then all but touches the edge.
namespace UI::CaptionButton {

// The width at which the button's caption keeps that margin; for a button
// with a picture (which brings a border of its own), Qt's own width.
int RoomyWidth(const QPushButton& button);

} // namespace UI::CaptionButton

// A push button whose size is that width, for a layout to place.
class TCaptionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TCaptionButton(const QString& caption, QWidget* owner = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
