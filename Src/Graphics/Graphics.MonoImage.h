#pragma once

#include <QImage>
#include <QRect>

// One-bit pictures as the printer draws them: QImage::Format_Mono whose
// colour index 0 is black (ink) and 1 white. Every picture that the blit
// reads or writes follows this convention.
namespace Graphics::MonoImage {

// A picture's rows where they lie, in the convention above: a bit 1 is
// paper, the leftmost pixel of a byte is its highest bit. Rows need not be
// aligned, so that pictures other than QImages of their own can be drawn on.
struct TRows
{
    uchar* Bits = nullptr;
    qsizetype Stride = 0;
    int Width = 0;
    int Height = 0;

    uchar* Row(int y) const { return Bits + Stride * y; }
};

// The convention's colour table: black, white.
const QList<QRgb>& InkTable();

// A white picture of the given size.
QImage NewPage(int width, int height);

// The rows of a picture in the convention, detached first; no rows for any
// other picture.
TRows RowsOf(QImage& picture);

// A picture in the convention over rows that lie elsewhere, which must live
// as long as it does: drawing on it draws on them.
QImage View(const TRows& rows);

// The picture in the convention above: a picture already in it is returned
// as it is, any other is thresholded to black and white.
QImage ToInk(const QImage& picture);

// True when the pixel is ink. Outside the picture: false.
bool IsInk(const QImage& picture, int x, int y);

// Copies the source rectangle to the target at (targetX, targetY), each
// source pixel becoming a scaleX x scaleY block (1 keeps the size). The copy
// replaces what was there, white included; inverted copies white for ink and
// ink for white. Pixels falling outside the target, on any side, are dropped;
// the part of the rectangle outside the source is ignored. Scales below 1 or
// pictures not in the convention draw nothing.
void Blit(const QImage& source, const QRect& sourceRect, QImage& target, int targetX, int targetY, int scaleX = 1,
    int scaleY = 1, bool inverted = false);
void Blit(const QImage& source, const QRect& sourceRect, const TRows& target, int targetX, int targetY, int scaleX = 1,
    int scaleY = 1, bool inverted = false);

// Paints the area white, as far as it lies on the rows.
void FillPaper(const TRows& target, const QRect& area);

} // namespace Graphics::MonoImage
