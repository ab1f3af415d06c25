#include "Graphics.MonoImage.h"

#include <cstring>

namespace Graphics::MonoImage {

namespace {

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

// Copies up to the end of the target's byte: count pixels of a row, from
// pixel `from` of the source row to pixel `to` of the target row.
inline void CopyWithinByte(const uchar* in, int from, uchar* out, int to, int count, bool inverted)
{
    const int sourceByte = from >> 3;
    const int sourceBit = from & 7;
    // The bits wanted, right-aligned, from one or two source bytes.
    unsigned window = unsigned(in[sourceByte]) << 8;
    if (sourceBit + count > 8)
        window |= in[sourceByte + 1];
    const unsigned low = (1u << count) - 1;
    unsigned bits = (window >> (16 - sourceBit - count)) & low;
    if (inverted)
        bits ^= low;
    const int shift = 8 - (to & 7) - count;
    uchar& target = out[to >> 3];
    target = uchar((target & ~(low << shift)) | (bits << shift));
}

// Copies count pixels of a row: the ends bit by bit, the target's whole
// bytes between them each in one go.
inline void CopyRun(const uchar* in, int from, uchar* out, int to, int count, bool inverted)
{
    if (to & 7) {
        const int take = qMin(8 - (to & 7), count);
        CopyWithinByte(in, from, out, to, take, inverted);
        from += take;
        to += take;
        count -= take;
    }
    const int whole = count >> 3;
    const uchar flip = inverted ? 0xFF : 0;
    const uchar* source = in + (from >> 3);
    uchar* target = out + (to >> 3);
    const int shift = from & 7;
    if (shift == 0) {
        for (int i = 0; i < whole; ++i)
            target[i] = source[i] ^ flip;
    } else {
        // Each target byte from two source bytes, both within the run.
        for (int i = 0; i < whole; ++i)
            target[i] = uchar((source[i] << shift) | (source[i + 1] >> (8 - shift))) ^ flip;
    }
    from += whole * 8;
    to += whole * 8;
    count -= whole * 8;
    if (count > 0)
        CopyWithinByte(in, from, out, to, count, inverted);
}

} // namespace

const QList<QRgb>& InkTable()
{
    static const QList<QRgb> table { qRgb(0, 0, 0), qRgb(255, 255, 255) };
    return table;
}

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

TRows RowsOf(QImage& picture)
{
    if (!IsInkPicture(picture))
        return {};
    return { picture.bits(), picture.bytesPerLine(), picture.width(), picture.height() };
}

QImage View(const TRows& rows)
{
    QImage picture(rows.Bits, rows.Width, rows.Height, rows.Stride, QImage::Format_Mono);
    picture.setColorTable(InkTable());
    return picture;
}

void Blit(const QImage& source, const QRect& sourceRect, QImage& target, int targetX, int targetY, int scaleX,
    int scaleY, bool inverted)
{
    // The target detaches first, in case it is the source itself.
    Blit(source, sourceRect, RowsOf(target), targetX, targetY, scaleX, scaleY, inverted);
}

void Blit(const QImage& source, const QRect& sourceRect, const TRows& target, int targetX, int targetY, int scaleX,
    int scaleY, bool inverted)
{
    if (scaleX < 1 || scaleY < 1 || !IsInkPicture(source) || !target.Bits)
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
    const int x1 = int(qMin<qint64>(right, target.Width));
    const int y1 = int(qMin<qint64>(bottom, target.Height));
    if (x0 >= x1 || y0 >= y1)
        return;
    // Rows by address: a glyph is many short rows.
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    // The source row and how often it has been repeated, counted along
    // instead of divided out for every row.
    int sourceRow = from.y() + int((y0 - top) / scaleY);
    int repeated = int((y0 - top) % scaleY);
    const int sourceX = from.x() + int(x0 - left);
    for (int y = y0; y < y1; ++y) {
        const uchar* in = sourceBits + sourceStride * sourceRow;
        uchar* out = target.Row(y);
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

void FillPaper(const TRows& target, const QRect& area)
{
    const QRect clipped = area.intersected(QRect(0, 0, target.Width, target.Height));
    if (clipped.isEmpty() || !target.Bits)
        return;
    const int x0 = clipped.left();
    const int x1 = clipped.right() + 1;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        uchar* row = target.Row(y);
        for (int x = x0; x < x1;) {
            if ((x & 7) == 0 && x + 8 <= x1) {
                // Whole bytes at once.
                const int bytes = (x1 - x) / 8;
                std::memset(row + (x >> 3), 0xFF, size_t(bytes));
                x += bytes * 8;
            } else {
                SetBit(row, x++, true);
            }
        }
    }
}

} // namespace Graphics::MonoImage
