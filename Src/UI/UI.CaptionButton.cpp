/*
 * Widens a push button so that its text keeps a full style margin on both sides, and has
 * TCaptionButton report that width as its preferred and its minimum size.
 */
#include "UI.CaptionButton.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace UI::CaptionButton {

// The base class's sizeHint is called by its qualified name because TCaptionButton::sizeHint calls
// this function, and a virtual call would recurse without end.
int RoomyWidth(const QPushButton& button)
{
    // Qt's own size, also for a caption button.
    const QSize ownSize = button.QPushButton::sizeHint();
    const int own = ownSize.width();
    if (button.text().isEmpty() || !button.icon().isNull())
        return own;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(QPoint(0, 0), ownSize);
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QStyle* style = button.style();
    // The frame is the width the style keeps from the contents. At 80 wide with contents of 74 it
    // is 6; a caption of 70 with a margin of 5 then needs 70 + 10 + 6 = 86.
    const int frame
        = option.rect.width() - style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    const int caption = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
    return std::max(own, caption + 2 * margin + frame);
}

} // namespace UI::CaptionButton

TCaptionButton::TCaptionButton(const QString& caption, QWidget* owner)
    : QPushButton(caption, owner)
{
}

QSize TCaptionButton::sizeHint() const
{
    return QSize(UI::CaptionButton::RoomyWidth(*this), QPushButton::sizeHint().height());
}

QSize TCaptionButton::minimumSizeHint() const
{
    return sizeHint();
}
