#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QSet>
#include <QString>
#include <QWidget>

// Pictures of windows and frames, kept for a person to look at, with the
// checks that make them tests.
namespace AppTest {

// The colours of a desktop's palette that a grid drawing its own cells
// paints with.
struct TGridLook
{
    QColor Base, Text, Button, ButtonText, Highlight, HighlightedText;
};

inline const TGridLook LightGridLook { Qt::white, Qt::black, QColor(0xF0, 0xF0, 0xF0), Qt::black,
    QColor(0x00, 0x78, 0xD7), Qt::white };
inline const TGridLook DarkGridLook { QColor(0x20, 0x20, 0x20), QColor(0xE0, 0xE0, 0xE0), QColor(0x35, 0x35, 0x35),
    Qt::white, QColor(0x3D, 0x7A, 0xB8), Qt::white };

// The widget's palette with the look's colours.
inline void ApplyGridLook(QWidget& widget, const TGridLook& look)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, look.Base);
    palette.setColor(QPalette::Text, look.Text);
    palette.setColor(QPalette::Button, look.Button);
    palette.setColor(QPalette::ButtonText, look.ButtonText);
    palette.setColor(QPalette::Highlight, look.Highlight);
    palette.setColor(QPalette::HighlightedText, look.HighlightedText);
    widget.setPalette(palette);
}

// How many colours the picture shows inside the area (in device pixels).
inline int DistinctColours(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    const int step = inside.width() * inside.height() > 40000 ? 2 : 1;
    QSet<QRgb> colours;
    for (int y = inside.top(); y <= inside.bottom(); y += step)
        for (int x = inside.left(); x <= inside.right(); x += step)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Grabs the widget, keeps the picture as screenshots/<name>.png beside the
// test program, and checks what it must show: it is as large as the widget,
// it is not one flat colour, and each of the controls is shown within it and
// drawn (not one flat colour where it stands).
inline QImage CheckScreenshot(QWidget& widget, const QString& name, const QList<const QWidget*>& controls)
{
    QCoreApplication::processEvents();
    const QImage image = widget.grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(image.size(), widget.size() * ratio) << name.toStdString();
    EXPECT_GT(DistinctColours(image, image.rect()), 3) << name.toStdString() << ": one flat colour";
    for (const QWidget* control : controls) {
        if (!control) {
            ADD_FAILURE() << name.toStdString() << ": a control is missing";
            continue;
        }
        const std::string label = name.toStdString() + ": " + control->metaObject()->className() + " "
            + control->objectName().toStdString();
        EXPECT_TRUE(control->isVisibleTo(&widget)) << label << " is hidden";
        const QRect area = QRect(control->mapTo(&widget, QPoint(0, 0)), control->size()).intersected(widget.rect());
        EXPECT_FALSE(area.isEmpty()) << label << " lies outside the picture";
        const QRect pixels((area.topLeft() * ratio), (area.size() * ratio).expandedTo(QSize(1, 1)));
        EXPECT_GT(DistinctColours(image, pixels), 1) << label << " is not drawn";
    }
    return image;
}

} // namespace AppTest
