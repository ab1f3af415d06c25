/*
 * Sends packed one-bit rows through Png::Encode and has Qt's own reader decode the result, which
 * must have the same size and the same black and white pixels. The tests supply bare pixel rows;
 * one helper puts them in the encoder's form and another compares them with the decoded picture.
 */
#include "RenderingEngine.Png.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QRandomGenerator>

namespace Png = RenderingEngine::Png;

namespace {

// Rows as the encoder takes them: a filter byte of 0, then the pixels.
QByteArray FilteredRows(int width, const std::vector<QByteArray>& pixels)
{
    QByteArray rows;
    for (const QByteArray& row : pixels) {
        rows += '\0';
        // A width of 299 takes (299 + 7) / 8 = 38 bytes; the spare bits of the last byte are
        // passed on as they are.
        rows += row.leftJustified((width + 7) / 8, '\xFF', true);
    }
    return rows;
}

void ExpectDecodesTo(const QByteArray& png, int width, const std::vector<QByteArray>& pixels)
{
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    ASSERT_EQ(decoded.size(), QSize(width, int(pixels.size())));
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < width; ++x) {
            // The highest bit is the leftmost pixel: x = 10 is bit 5 of byte 1.
            const bool white = (quint8(pixels[size_t(y)].at(x / 8)) >> (7 - x % 8)) & 1;
            ASSERT_EQ(qGray(decoded.pixel(x, y)), white ? 255 : 0) << x << "," << y;
        }
}

} // namespace

// Noise packs worse than any page: the file still holds every pixel.
TEST(Png, RowsThatPackPoorlyAreWholeToo)
{
    // The fixed seed gives the same noise on each run.
    QRandomGenerator random(58);
    std::vector<QByteArray> pixels;
    for (int y = 0; y < 300; ++y) {
        QByteArray row(38, Qt::Uninitialized);
        for (char& byte : row)
            byte = char(random.bounded(256));
        pixels.push_back(row);
    }
    const QByteArray png
        = Png::Encode(reinterpret_cast<const uchar*>(FilteredRows(299, pixels).constData()), 299, int(pixels.size()));
    ExpectDecodesTo(png, 299, pixels);
}

TEST(Png, OnePixel)
{
    for (const char pixel : { '\x00', '\x80' }) {
        const std::vector<QByteArray> pixels { QByteArray(1, pixel) };
        ExpectDecodesTo(
            Png::Encode(reinterpret_cast<const uchar*>(FilteredRows(1, pixels).constData()), 1, 1), 1, pixels);
    }
}
