#pragma once

#include <QImage>
#include <QWidget>

// A report picture as tall as the report, for a scroll area: it paints only
// the part that shows, straight from the image, so a report taller than a
// pixmap may be still shows whole.
class TReportPicture : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPicture(QWidget* parent = nullptr);

    const QImage& Image() const { return FImage; }
    // The widget takes the picture's size; a null picture empties it.
    void SetImage(const QImage& image);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FImage;
};
