/*
 * Shows an image at its own size, one pixel to one, and repaints just the exposed part.
 */
#include "Operations.Views.ReportPicture.h"

#include <QPainter>
#include <QPaintEvent>

TReportPicture::TReportPicture(QWidget* parent)
    : QWidget(parent)
{
    resize(0, 0);
}

void TReportPicture::SetImage(const QImage& image)
{
    FImage = image;
    // Qt limits widget sizes to QWIDGETSIZE_MAX, so a larger picture is cut at that edge, not
    // scaled.
    const QSize size = image.isNull() ? QSize(0, 0) : image.size().boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    setFixedSize(size);
    update();
}

QSize TReportPicture::sizeHint() const
{
    return FImage.isNull() ? QSize(0, 0) : FImage.size();
}

void TReportPicture::paintEvent(QPaintEvent* event)
{
    if (FImage.isNull())
        return;
    QPainter painter(this);
    // The same rectangle serves as source and target because the image starts at the widget's
    // origin.
    const QRect part = event->rect() & FImage.rect();
    if (!part.isEmpty())
        painter.drawImage(part.topLeft(), FImage, part);
}
