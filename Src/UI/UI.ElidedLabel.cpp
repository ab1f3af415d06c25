/*
 * Keeps the full text in FWholeText and hands the base label a copy cut to the present width.
 */
#include "UI.ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

TElidedLabel::TElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text makes markup characters show as they stand, which is also how the font metrics
    // measure them.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TElidedLabel::SetWholeText(const QString& text)
{
    FWholeText = text;
    Elide();
    // The size hint depends on the whole text, which can change while the cut text stays the same,
    // so the layout is told explicitly.
    updateGeometry();
}

QSize TElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
        QLabel::minimumSizeHint().height());
}

// Measures the whole text; the cut text would make a once narrowed label ask for no more than its
// narrow width.
QSize TElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(
        fontMetrics().horizontalAdvance(FWholeText) + margins.left() + margins.right(), QLabel::sizeHint().height());
}

void TElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void TElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Elide();
}

void TElidedLabel::Elide()
{
    const QString shown = fontMetrics().elidedText(FWholeText, Qt::ElideRight, qMax(0, contentsRect().width()));
    setText(shown);
    setToolTip(shown == FWholeText ? QString() : FWholeText);
}
