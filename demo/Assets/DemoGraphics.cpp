// Draws the demonstration program's bitmaps: the test logo "ORVANTA.bmp" and
// the twelve printout graphics of the folder "Grafiki" ("00 orvanta.bmp" to
// "11 prezent.bmp"), all in one bit per pixel, several wider than a 576-dot
// printout so that the commands fit them. Shapes only, no fonts: the files
// come out the same on every machine. The build runs it into its output
// folder, where the program finds them.
//
// Usage: DemoGraphics output-folder
#include "Common.WholeFile.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using TDraw = std::function<void(QPainter& painter, int width, int height)>;

// One row of the table in main: where the bitmap goes, how large it is and what paints it. Rows
// that leave out the last member get the plain threshold.
struct TGraphic
{
    // Path below the output folder, in UTF-8, since main decodes it with fromUtf8 and some names
    // hold Polish letters.
    const char* Name;
    int Width;
    int Height;
    // Paints on a canvas already filled with white. Routines that take a style, variant or pose
    // are wrapped in a lambda that fixes it.
    TDraw Draw;
    // Shades are dithered; line art is cut at the middle grey.
    bool Dithered = false;
};

// Round caps and joins let strokes that merely touch close up without notches at the corners.
QPen Stroke(int width)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// "ORVANTA" in strokes, each letter in a box of the given height.
void DrawLogo(QPainter& painter, int width, int height)
{
    // Seven letters and six gaps fit 85 % of the width.
    const qreal h = std::min(height * 0.6, width * 0.85 / (7 * 0.7 + 6 * 0.18));
    // For the 400 x 120 logo the width is the tighter limit: 340 / 5.98 gives h of about 56.9,
    // less than 72. So w is about 39.8, the gap 10.2, the total 340 and the left margin 30.
    const qreal w = h * 0.7;
    const qreal gap = h * 0.18;
    const qreal total = 7 * w + 6 * gap;
    qreal x = (width - total) / 2;
    const qreal top = (height - h) / 2;
    const qreal bottom = top + h;
    painter.setPen(Stroke(int(h / 8)));
    painter.setBrush(Qt::NoBrush);
    // Moves x to the next letter's box. It must run between two letters, as each one is drawn
    // relative to the current x.
    const auto next = [&] { x += w + gap; };
    // O
    painter.drawEllipse(QRectF(x, top, w, h));
    next();
    // R
    {
        // With no brush set, the open outline stays unfilled. The top line ends at 0.6 w, which is
        // the middle of the arc's box, so the bowl starts there at 90 degrees and runs clockwise
        // to half height.
        QPainterPath r;
        r.moveTo(x, bottom);
        r.lineTo(x, top);
        r.lineTo(x + w * 0.6, top);
        r.arcTo(QRectF(x + w * 0.2, top, w * 0.8, h * 0.5), 90, -180);
        r.lineTo(x, top + h * 0.5);
        // A new subpath for the leg, so that no line joins it to the bowl's end.
        r.moveTo(x + w * 0.4, top + h * 0.5);
        r.lineTo(x + w, bottom);
        painter.drawPath(r);
    }
    next();
    // V
    painter.drawPolyline(QPolygonF({ QPointF(x, top), QPointF(x + w / 2, bottom), QPointF(x + w, top) }));
    next();
    // A
    painter.drawPolyline(QPolygonF({ QPointF(x, bottom), QPointF(x + w / 2, top), QPointF(x + w, bottom) }));
    // At 62 % of the height the legs stand at 0.19 w and 0.81 w; the pen's round caps bridge the
    // small rest.
    painter.drawLine(QPointF(x + w * 0.22, top + h * 0.62), QPointF(x + w * 0.78, top + h * 0.62));
    next();
    // N
    painter.drawPolyline(
        QPolygonF({ QPointF(x, bottom), QPointF(x, top), QPointF(x + w, bottom), QPointF(x + w, top) }));
    next();
    // T
    painter.drawLine(QPointF(x, top), QPointF(x + w, top));
    painter.drawLine(QPointF(x + w / 2, top), QPointF(x + w / 2, bottom));
    next();
    // A
    painter.drawPolyline(QPolygonF({ QPointF(x, bottom), QPointF(x + w / 2, top), QPointF(x + w, bottom) }));
    painter.drawLine(QPointF(x + w * 0.22, top + h * 0.62), QPointF(x + w * 0.78, top + h * 0.62));
    // A frame around it all.
    painter.setPen(Stroke(int(height / 30) + 1));
    // At a height of 120 the pen is 5 wide, so half of it reaches 2.5 pixels outside this
    // rectangle and stays within the margin of 4.
    painter.drawRoundedRect(QRectF(4, 4, width - 8, height - 8), height / 6.0, height / 6.0);
}

// A shoe from the side; the style number changes the heel and the laces.
void DrawShoe(QPainter& painter, int width, int height, int style)
{
    const qreal w = width;
    const qreal h = height;
    QPainterPath shoe;
    shoe.moveTo(w * 0.08, h * 0.80);
    shoe.lineTo(w * 0.08, h * 0.25);
    shoe.cubicTo(w * 0.20, h * 0.20, w * 0.32, h * 0.22, w * 0.40, h * 0.35);
    shoe.cubicTo(w * 0.55, h * 0.50, w * 0.80, h * 0.50, w * 0.92, h * 0.62);
    shoe.cubicTo(w * 0.97, h * 0.70, w * 0.95, h * 0.80, w * 0.88, h * 0.80);
    shoe.closeSubpath();
    painter.setPen(Stroke(int(h / 25) + 1));
    // Style 2 is a solid black shoe; the others are outlines.
    painter.setBrush(style == 2 ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    painter.drawPath(shoe);
    painter.setBrush(Qt::black);
    // Halved below, this makes a sole of 0.04 h, or 0.11 h for style 3.
    const qreal heel = style == 3 ? 0.22 : 0.08;
    painter.drawRect(QRectF(w * 0.08, h * 0.80, w * 0.9 * 0.9, h * heel * 0.5));
    painter.setPen(Stroke(int(h / 40) + 1));
    // Laces on the black shoe must be white to show.
    painter.setPen(style == 2 ? QPen(Qt::white, int(h / 40) + 1) : Stroke(int(h / 40) + 1));
    // Styles 1 to 3 get 4 to 6 laces, each set further right and lower to follow the slope of the
    // upper.
    for (int lace = 0; lace < 3 + style; ++lace) {
        const qreal x = w * (0.30 + lace * 0.06);
        painter.drawLine(QPointF(x, h * (0.30 + lace * 0.04)), QPointF(x + w * 0.05, h * (0.36 + lace * 0.04)));
    }
}

// A landscape: a shaded sky, a sun, mountains and a lake.
void DrawPhoto(QPainter& painter, int width, int height, int variant)
{
    const qreal w = width;
    const qreal h = height;
    // Past its end at 0.6 h the gradient keeps its last shade, so the fill can cover the whole
    // canvas.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(90, 90, 90));
    sky.setColorAt(1, QColor(235, 235, 235));
    painter.fillRect(QRectF(0, 0, w, h), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    // The sun moves right with the variant: 0.2, 0.45 and 0.7 of the width.
    painter.drawEllipse(QPointF(w * (0.2 + 0.25 * variant), h * 0.2), h * 0.1, h * 0.1);
    QPainterPath mountains;
    mountains.moveTo(0, h * 0.7);
    const int peaks = 3 + variant;
    for (int peak = 0; peak < peaks; ++peak) {
        const qreal left = w * peak / peaks;
        const qreal step = w / peaks;
        // The remainder gives summits at 0.25, 0.35 or 0.45 h. Variant 0 has them in that order,
        // variant 1 starts at 0.35.
        mountains.lineTo(left + step * 0.5, h * (0.25 + 0.1 * ((peak + variant) % 3)));
        mountains.lineTo(left + step, h * 0.7);
    }
    // The last valley ends at the right edge; the two lower corners close the silhouette.
    mountains.lineTo(w, h);
    mountains.lineTo(0, h);
    mountains.closeSubpath();
    painter.setBrush(QColor(60, 60, 60));
    painter.drawPath(mountains);
    // Painted last, as the lake has to cover the foot of the mountains.
    QLinearGradient lake(0, h * 0.75, 0, h);
    lake.setColorAt(0, QColor(200, 200, 200));
    lake.setColorAt(1, QColor(120, 120, 120));
    painter.fillRect(QRectF(0, h * 0.75, w, h * 0.25), lake);
}

// A singer with a microphone and notes around.
void DrawSinger(QPainter& painter, int width, int height, int pose)
{
    // Sizes and offsets follow the height alone, so the figure keeps its proportions on a wide
    // canvas.
    const qreal h = height;
    const qreal cx = width / 2.0;
    painter.setPen(Stroke(int(h / 30) + 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(cx, h * 0.2), h * 0.1, h * 0.1);
    painter.drawLine(QPointF(cx, h * 0.3), QPointF(cx, h * 0.65));
    painter.drawLine(QPointF(cx, h * 0.65), QPointF(cx - h * 0.12, h * 0.92));
    painter.drawLine(QPointF(cx, h * 0.65), QPointF(cx + h * 0.12, h * 0.92));
    // Each pose lifts both hands by 0.05 h; the microphone uses the same value to stay at the
    // right hand.
    const qreal raise = 0.05 * pose;
    painter.drawLine(QPointF(cx, h * 0.4), QPointF(cx + h * 0.15, h * (0.35 - raise)));
    painter.drawLine(QPointF(cx, h * 0.4), QPointF(cx - h * 0.18, h * (0.45 - raise)));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(cx + h * 0.17, h * (0.31 - raise)), h * 0.03, h * 0.03);
    // Notes on both sides, away from the singer.
    for (int note = 0; note < 2 + pose; ++note) {
        // Even notes go left, odd ones right. The integer division moves each further pair out by
        // 0.12 h: note 4 stands 0.59 h left of the centre.
        const qreal side
            = note % 2 == 0 ? cx - h * 0.35 - h * 0.12 * (note / 2) : cx + h * 0.30 + h * 0.12 * (note / 2);
        const qreal x = side;
        const qreal y = h * (0.15 + 0.2 * ((note / 2) % 3));
        painter.drawEllipse(QPointF(x, y + h * 0.12), h * 0.04, h * 0.03);
        painter.drawLine(QPointF(x + h * 0.04, y + h * 0.12), QPointF(x + h * 0.04, y));
    }
}

// A gift box with a ribbon and a bow.
void DrawPresent(QPainter& painter, int width, int height)
{
    const qreal w = width;
    const qreal h = height;
    painter.setPen(Stroke(int(h / 40) + 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(w * 0.15, h * 0.40, w * 0.70, h * 0.52));
    painter.drawRect(QRectF(w * 0.10, h * 0.28, w * 0.80, h * 0.12));
    painter.setBrush(Qt::black);
    // The ribbon runs from the top of the lid to the bottom of the box, 0.28 h to 0.92 h.
    painter.drawRect(QRectF(w * 0.46, h * 0.28, w * 0.08, h * 0.64));
    painter.setBrush(Qt::NoBrush);
    // The two loops of the bow meet at half the width and rest on the lid.
    painter.drawEllipse(QRectF(w * 0.30, h * 0.10, w * 0.20, h * 0.18));
    painter.drawEllipse(QRectF(w * 0.50, h * 0.10, w * 0.20, h * 0.18));
}

} // namespace

// Returns 2 for a wrong call, 1 when a folder or file cannot be written and 0 when all are done.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: DemoGraphics output-folder\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString graphics = folder + QStringLiteral("/Grafiki");
    // Creates the output folder too if needed, and succeeds when both exist already.
    if (!QDir().mkpath(graphics)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(graphics));
        return 1;
    }
    const TGraphic pictures[] = {
        { "ORVANTA.bmp", 400, 120, DrawLogo },
        { "Grafiki/00 orvanta.bmp", 400, 120, DrawLogo },
        { "Grafiki/01 buty1.bmp", 320, 160, [](QPainter& p, int w, int h) { DrawShoe(p, w, h, 1); } },
        { "Grafiki/02 buty2.bmp", 400, 200, [](QPainter& p, int w, int h) { DrawShoe(p, w, h, 2); } },
        { "Grafiki/03 buty3.bmp", 480, 240, [](QPainter& p, int w, int h) { DrawShoe(p, w, h, 3); } },
        { "Grafiki/04 zdjęcie1.bmp", 576, 300, [](QPainter& p, int w, int h) { DrawPhoto(p, w, h, 0); }, true },
        { "Grafiki/05 zdjęcie2.bmp", 640, 360, [](QPainter& p, int w, int h) { DrawPhoto(p, w, h, 1); }, true },
        { "Grafiki/06 zdjęcie3.bmp", 800, 450, [](QPainter& p, int w, int h) { DrawPhoto(p, w, h, 2); }, true },
        { "Grafiki/07 singer1.bmp", 300, 300, [](QPainter& p, int w, int h) { DrawSinger(p, w, h, 0); } },
        { "Grafiki/08 singer2.bmp", 576, 320, [](QPainter& p, int w, int h) { DrawSinger(p, w, h, 1); } },
        { "Grafiki/09 singer3.bmp", 700, 350, [](QPainter& p, int w, int h) { DrawSinger(p, w, h, 2); } },
        { "Grafiki/10 singer4.bmp", 1024, 400, [](QPainter& p, int w, int h) { DrawSinger(p, w, h, 3); } },
        { "Grafiki/11 prezent.bmp", 360, 300, DrawPresent },
    };
    // The first failure ends the run; bitmaps written before it stay.
    for (const TGraphic& graphic : pictures) {
        QImage canvas(graphic.Width, graphic.Height, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            // The inner block ends the painter before the canvas is converted.
            QPainter painter(&canvas);
            graphic.Draw(painter, graphic.Width, graphic.Height);
        }
        // The drawing is done in full colour because the greys must still be there for the ordered
        // dither to turn into dot patterns.
        const QImage mono
            = canvas.convertToFormat(QImage::Format_Mono, graphic.Dithered ? Qt::OrderedDither : Qt::ThresholdDither);
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(graphic.Name);
        try {
            // The format is named because a device has no file extension to take it from.
            Common::WholeFile::Write(path, [&](QIODevice& device) { return mono.save(&device, "BMP"); });
        } catch (const EFileWriteError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
