#pragma once

#include <QImage>
#include <QRect>

// One-bit pictures as the printer draws them: QImage::Format_Mono whose
// colour index 0 is black (ink) and 1 white. Every picture that the blit
// reads or writes follows this convention.
namespace Graphics::MonoImage {

// A white picture of the given size.
QImage NewPage(int width, int height);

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

} // namespace Graphics::MonoImage
