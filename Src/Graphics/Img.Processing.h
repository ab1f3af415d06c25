#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <cstdint>

class QIODevice;

// The picture routines of the logo, display and animation operations.
// Colour pictures are QImage::Format_RGB888; 1-bit pictures are
// QImage::Format_Mono with the colour table {black, white}, so a bit of
// value 1 is white and the leftmost pixel sits in the highest bit, exactly
// as the printer's graphic commands carry them. No routine keeps state.
namespace Img::Processing {

constexpr int DitheringAlgorithmCount = 11;
// Pictures declared larger than this are refused before they are decoded.
constexpr int MaxPictureSide = 16000;
constexpr qint64 MaxPictureBytes = 256LL * 1024 * 1024;

struct TImageStatistics
{
    quint8 P2 = 0;
    quint8 P5 = 0;
    quint8 P10 = 0;
    quint8 P25 = 0;
    quint8 P50 = 0;
    quint8 P75 = 0;
    quint8 P90 = 0;
    quint8 P98 = 0;
    quint8 Mean = 0;
    quint32 PixelCount = 0;
    quint32 MidtoneShare = 0; // % of pixels with grey 32 ... 223
    quint32 NonWhiteShare = 0; // % of pixels with grey 0 ... 239
    quint8 NonWhiteP5 = 0;
    quint8 NonWhiteP90 = 0;
};

// The eleven kernel names (Polish, untranslated), the index being the
// algorithm.
QStringList DitheringAlgorithmNames();
// Replaces the items with the names above, translated.
void FillDitheringAlgorithms(QStringList& items);

// Error diffusion of source into a 1-bit dest of the same size with the
// kernel of the algorithm (0 ... 10; any other index leaves dest null).
void DitherToMonochrome(int algorithm, const QImage& source, QImage& dest);

// Brightness 0 ... 512 (256 unchanged), contrast -100 ... 100 (0 unchanged),
// saturation 0 ... 256 (255 and 256 keep the colours). The picture becomes
// RGB888 when it is not.
void AdjustBrightnessContrast(QImage& bitmap, int brightness, int contrast, int saturation);
double ContrastFactor(int contrast);

TImageStatistics ComputeImageStatistics(const QImage& bitmap);
// A brightness and contrast for a legible thermal printout from the
// picture's histogram; false (with 255 and 0) for fewer than 16 pixels.
bool AutoAdjust(const QImage& bitmap, int& brightness, int& contrast);

// number x numerator / denominator with a wide product, halves rounded away
// from zero, as the platform's MulDiv; -1 for a zero denominator.
qint64 MulDiv(qint64 number, qint64 numerator, qint64 denominator);

// Fills dest, already sized by the caller, from source, scaled uniformly by
// the ratio of the widths; dest becomes RGB888.
void ResampleBilinear(const QImage& source, QImage& dest);
// The size shrunk into the maximum, aspect kept; never enlarged, never
// below 1.
QSize FitSize(int width, int height, int maxWidth, int maxHeight);

// Decode a picture onto a white RGB888 canvas (transparency comes out
// white); false, bitmap untouched, when it cannot be decoded, is empty or is
// declared too large.
bool LoadPicture(QImage& bitmap, const QString& fileName);
bool LoadPictureFromStream(QImage& bitmap, QIODevice& stream);
// Written whole or not at all; false on any error.
bool SavePNG(const QImage& bitmap, const QString& fileName);
bool SavePNGToStream(const QImage& bitmap, QIODevice& stream);

int RowBytes(int width);
// The picture in the 1-bit form (thresholded when it is not in it).
QImage ToMonochrome(const QImage& bitmap);
// RowBytes(width) bytes per row, rows top to bottom; bitmap becomes 1-bit.
QByteArray MonochromeToBytes(QImage& bitmap);
// Bitmap becomes 1-bit and inverted; unused bits at the end of a row are 0.
void InvertMonochrome(QImage& bitmap);
// Column by column, one byte per full band of eight rows, bit n set when row
// 8 x band + n is not black.
QByteArray ToColumnBytes(const QImage& bitmap);
// A 1-bit picture filled row by row from bytes; missing bytes are white.
void BytesToMonochrome(int width, int height, const QByteArray& bytes, QImage& bitmap);

} // namespace Img::Processing
