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
    // Entry by entry: no copy of the table for every glyph drawn.
    return picture.format() == QImage::Format_Mono && picture.colorCount() == 2 && picture.color(0) == InkTable()[0]
        && picture.color(1) == InkTable()[1];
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

// Copies count pixels of a row, from pixel `from` of the source row to pixel
// `to` of the target row, a target byte at a time.
inline void CopyRun(const uchar* in, int from, uchar* out, int to, int count, bool inverted)
{
    while (count > 0) {
        const int targetBit = to & 7;
        const int take = qMin(8 - targetBit, count);
        const int sourceByte = from >> 3;
        const int sourceBit = from & 7;
        // The bits wanted, right-aligned, from one or two source bytes.
        unsigned window = unsigned(in[sourceByte]) << 8;
        if (sourceBit + take > 8)
            window |= in[sourceByte + 1];
        const unsigned low = (1u << take) - 1;
        unsigned bits = (window >> (16 - sourceBit - take)) & low;
        if (inverted)
            bits ^= low;
        const int shift = 8 - targetBit - take;
        uchar& target = out[to >> 3];
        target = uchar((target & ~(low << shift)) | (bits << shift));
        from += take;
        to += take;
        count -= take;
    }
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
    if (x0 >= x1 || y0 >= y1)
        return;
    // Rows by address: a glyph is many short rows. The target detaches
    // first, in case it is the source itself.
    uchar* targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    // The source row and how often it has been repeated, counted along
    // instead of divided out for every row.
    int sourceRow = from.y() + int((y0 - top) / scaleY);
    int repeated = int((y0 - top) % scaleY);
    const int sourceX = from.x() + int(x0 - left);
    for (int y = y0; y < y1; ++y) {
        const uchar* in = sourceBits + sourceStride * sourceRow;
        uchar* out = targetBits + targetStride * y;
        if (++repeated == scaleY) {
            repeated = 0;
            ++sourceRow;
        }
        if (scaleX == 1) {
            // Unscaled rows move up to a byte at a time.
            CopyRun(in, sourceX, out, x0, x1 - x0, inverted);
            continue;
        }
        for (int x = x0; x < x1; ++x)
            SetBit(out, x, BitAt(in, from.x() + int((x - left) / scaleX)) != inverted);
    }
}

} // namespace Graphics::MonoImage
