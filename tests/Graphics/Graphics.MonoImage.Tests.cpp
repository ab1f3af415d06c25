#include "Graphics.MonoImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace MI = Graphics::MonoImage;

namespace {

// A picture drawn as text rows: '#' ink, '.' white.
QImage FromRows(const QStringList& rows)
{
    QImage picture = MI::NewPage(int(rows.first().size()), int(rows.size()));
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows.at(y).size(); ++x)
            if (rows.at(y).at(x) == QLatin1Char('#'))
                picture.setPixel(x, y, 0);
    return picture;
}

QStringList Rows(const QImage& picture)
{
    QStringList rows;
    for (int y = 0; y < picture.height(); ++y) {
        QString row;
        for (int x = 0; x < picture.width(); ++x)
            row += MI::IsInk(picture, x, y) ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

// A 3 x 2 source with a mark in each corner but one, so any flip shows.
const QImage& Source()
{
    static const QImage source = FromRows({ "#.#", "#.." });
    return source;
}

} // namespace

TEST(MonoImage, NewPageIsWhiteWithInkAtIndexZero)
{
    const QImage page = MI::NewPage(10, 3);
    EXPECT_EQ(page.format(), QImage::Format_Mono);
    EXPECT_EQ(page.colorTable(), (QList<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255) }));
    EXPECT_EQ(Rows(page), QStringList(3, ".........."));
}

TEST(MonoImage, ToInkKeepsBlackAsInkWhateverThePalette)
{
    QImage reversed(4, 1, QImage::Format_Mono);
    reversed.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0) });
    reversed.fill(0);
    reversed.setPixel(1, 0, 1);
    const QImage ink = MI::ToInk(reversed);
    EXPECT_EQ(ink.colorTable().value(0), qRgb(0, 0, 0));
    EXPECT_EQ(Rows(ink), QStringList { ".#.." });
}

struct TBlitCase
{
    const char* Name;
    int X, Y, ScaleX, ScaleY;
    bool Inverted;
    QStringList Expected; // on a 7 x 4 page that starts all ink ('#')

    friend void PrintTo(const TBlitCase& c, std::ostream* os) { *os << c.Name; }
};

class MonoImageBlit : public testing::TestWithParam<TBlitCase>
{
};

TEST_P(MonoImageBlit, CopiesScalesInvertsAndClips)
{
    const TBlitCase& c = GetParam();
    QImage page = MI::NewPage(7, 4);
    page.fill(0);
    MI::Blit(Source(), Source().rect(), page, c.X, c.Y, c.ScaleX, c.ScaleY, c.Inverted);
    EXPECT_EQ(Rows(page), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonoImageBlit,
    testing::Values(
        TBlitCase { "OneToOneReplacesWhiteToo", 1, 1, 1, 1, false, { "#######", "##.####", "##..###", "#######" } },
        TBlitCase { "Inverted", 1, 1, 1, 1, true, { "#######", "#.#.###", "#.#####", "#######" } },
        TBlitCase { "DoubleBlocks", 0, 0, 2, 2, false, { "##..###", "##..###", "##....#", "##....#" } },
        TBlitCase { "QuadWidthSingleHeight", 0, 2, 4, 1, false, { "#######", "#######", "####...", "####..." } },
        TBlitCase { "ClippedLeftOfZero", -1, 0, 1, 1, false, { ".######", "..#####", "#######", "#######" } },
        TBlitCase { "ClippedAboveZero", 0, -1, 1, 1, false, { "#..####", "#######", "#######", "#######" } },
        TBlitCase { "ClippedPastRightAndBottom", 5, 3, 1, 1, false, { "#######", "#######", "#######", "######." } },
        TBlitCase { "ScaledAndClippedLeft", -3, 0, 2, 1, false, { ".######", "...####", "#######", "#######" } },
        TBlitCase { "WhollyOutside", 7, 0, 1, 1, false, { "#######", "#######", "#######", "#######" } },
        TBlitCase { "ScaleZeroDrawsNothing", 0, 0, 0, 1, false, { "#######", "#######", "#######", "#######" } }),
    [](const testing::TestParamInfo<TBlitCase>& info) { return std::string(info.param.Name); });

TEST(MonoImage, SourceRectangleReachingPastTheSourceCopiesOnlyWhatIsThere)
{
    QImage page = MI::NewPage(4, 2);
    page.fill(0);
    // Starts one column left of the source: that column is not copied and
    // the source's first column still lands at x = 1.
    MI::Blit(Source(), QRect(-1, 0, 5, 2), page, 0, 0);
    EXPECT_EQ(Rows(page), (QStringList { "##.#", "##.." }));
}

TEST(MonoImage, WideRowsCrossByteBoundaries)
{
    // 20 pixels of alternating ink, copied to an odd offset on a wide page.
    QImage source = MI::NewPage(20, 1);
    for (int x = 0; x < 20; x += 2)
        source.setPixel(x, 0, 0);
    QImage page = MI::NewPage(40, 1);
    MI::Blit(source, source.rect(), page, 13, 0);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(MI::IsInk(page, x, 0), x >= 13 && x < 33 && (x - 13) % 2 == 0) << x;
}

// Unscaled rows move many pixels at a time: every offset of source and
// target within a byte, and runs longer than one word, give what copying
// pixel by pixel gives.
TEST(MonoImageBlitRows, UnscaledRowsMatchAPixelByPixelCopy)
{
    QImage source = MI::NewPage(100, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 100; ++x)
            if ((x * 7 + y * 3) % 5 < 2 || x % 11 == 0)
                source.setPixel(x, y, 0);
    for (const bool inverted : { false, true })
        for (int sourceX = 0; sourceX < 9; ++sourceX)
            for (int targetX = -3; targetX < 9; ++targetX) {
                QImage page = MI::NewPage(120, 3);
                const QRect part(sourceX, 0, 70, 3);
                MI::Blit(source, part, page, targetX, 0, 1, 1, inverted);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 120; ++x) {
                        const int from = x - targetX + sourceX;
                        const bool inside = x >= targetX && x < targetX + 70 && x >= 0;
                        const bool expected = inside ? MI::IsInk(source, from, y) != inverted : false;
                        ASSERT_EQ(MI::IsInk(page, x, y), expected)
                            << inverted << " " << sourceX << " " << targetX << " " << x << "," << y;
                    }
            }
}

// Rows of memory of their own, a byte between each row and the next as in a
// PNG file's image data: drawing keeps to their pixels, and the bytes
// between and the bits right of the last pixel stay as they were.
TEST(MonoImageRows, DrawingOnRowsElsewhereKeepsToTheirPixels)
{
    constexpr int Width = 21;
    constexpr int Height = 4;
    constexpr qsizetype Stride = 4;
    std::vector<uchar> memory(size_t(Stride * Height), 0x5A);
    const MI::TRows rows { memory.data() + 1, Stride, Width, Height };
    for (int y = 0; y < Height; ++y)
        std::memset(rows.Row(y), 0xFF, 3);
    QImage ink = MI::NewPage(30, 4);
    ink.fill(0);
    MI::Blit(ink, ink.rect(), rows, -2, 1);
    MI::FillPaper(rows, QRect(3, 2, 30, 5));
    const QImage page = MI::View(rows);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            ASSERT_EQ(MI::IsInk(page, x, y), y == 1 || (y >= 2 && x < 3)) << x << "," << y;
    for (int y = 0; y < Height; ++y) {
        EXPECT_EQ(memory[size_t(Stride * y)], 0x5A) << y;
        EXPECT_EQ(rows.Row(y)[2] & 0x07, 0x07) << y;
    }
}
