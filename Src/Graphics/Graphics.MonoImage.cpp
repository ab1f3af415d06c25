#include "Graphics.MonoImage.h"

namespace Graphics::MonoImage {

namespace {

const QList<QRgb>& InkTable()
{
    static const QList<QRgb> table { qRgb(0, 0, 0), qRgb(255, 255, 255) };
    return table;
}

bool IsInkPicture(const QImage& picture)
{
    return picture.format() == QImage::Format_Mono && picture.colorTable() == InkTable();
}

// Format_Mono keeps the leftmost pixel in the highest bit of each byte.
inline bool BitAt(const uchar* line, int x)
{
    return (line[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void SetBit(uchar* line, int x, bool white)
{
    const uchar mask = uchar(0x80u >> (x & 7));
    if (white)
        line[x >> 3] |= mask;
    else
        line[x >> 3] &= uchar(~mask);
}

} // namespace

QImage NewPage(int width, int height)
{
    QImage page(qMax(width, 0), qMax(height, 0), QImage::Format_Mono);
    page.setColorTable(InkTable());
    page.fill(1);
    return page;
}

QImage ToInk(const QImage& picture)
{
    if (picture.isNull() || IsInkPicture(picture))
        return picture;
    // A dark, opaque pixel is ink; transparent ones count as paper.
    const QImage colour = picture.convertToFormat(QImage::Format_ARGB32);
    QImage ink = NewPage(colour.width(), colour.height());
    for (int y = 0; y < colour.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        uchar* out = ink.scanLine(y);
        for (int x = 0; x < colour.width(); ++x)
            if (qAlpha(in[x]) >= 128 && qGray(in[x]) < 128)
                SetBit(out, x, false);
    }
    return ink;
}

bool IsInk(const QImage& picture, int x, int y)
{
    if (!picture.valid(x, y))
        return false;
    if (!IsInkPicture(picture))
        return qGray(picture.pixel(x, y)) < 128;
    return !BitAt(picture.constScanLine(y), x);
}

void Blit(const QImage& source, const QRect& sourceRect, QImage& target, int targetX, int targetY, int scaleX,
    int scaleY, bool inverted)
{
    if (scaleX < 1 || scaleY < 1 || !IsInkPicture(source) || !IsInkPicture(target))
        return;
    const QRect from = sourceRect.intersected(source.rect());
    if (from.isEmpty())
        return;
    // Where the clipped source rectangle lands, before the target clips it.
    const qint64 left = targetX + qint64(from.x() - sourceRect.x()) * scaleX;
    const qint64 top = targetY + qint64(from.y() - sourceRect.y()) * scaleY;
    const qint64 right = left + qint64(from.width()) * scaleX;
    const qint64 bottom = top + qint64(from.height()) * scaleY;
    const int x0 = int(qMax<qint64>(left, 0));
    const int y0 = int(qMax<qint64>(top, 0));
    const int x1 = int(qMin<qint64>(right, target.width()));
    const int y1 = int(qMin<qint64>(bottom, target.height()));
    for (int y = y0; y < y1; ++y) {
        const uchar* in = source.constScanLine(from.y() + int((y - top) / scaleY));
        uchar* out = target.scanLine(y);
        for (int x = x0; x < x1; ++x)
            SetBit(out, x, BitAt(in, from.x() + int((x - left) / scaleX)) != inverted);
    }
}

} // namespace Graphics::MonoImage
