/*
 * Runs the picture functions on tiny images whose results can be worked out by hand: dithering,
 * brightness and contrast, automatic adjustment, scaling, bit packing, loading and saving. Grey
 * and Flat build the colour inputs, Dithered runs one algorithm and Bits turns its one-bit result
 * into text to compare. Many expected values fix the integer arithmetic down to its rounding, so a
 * change that looks harmless to the eye can still fail here. The tests share no state and need no
 * order.
 */
#include "Img.Processing.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace IP = Img::Processing;

namespace {

// A grey RGB888 picture, rows of grey levels.
QImage Grey(const std::vector<std::vector<int>>& rows)
{
    // The width is taken from the first row, so there must be at least one row and the others must
    // be as long. Levels are expected within 0 to 255.
    QImage picture(int(rows.front().size()), int(rows.size()), QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int g = rows[size_t(y)][size_t(x)];
            picture.setPixel(x, y, qRgb(g, g, g));
        }
    return picture;
}

QImage Flat(int width, int height, int grey)
{
    return Grey(std::vector<std::vector<int>>(size_t(height), std::vector<int>(size_t(width), grey)));
}

// A 1-bit picture as text: '1' white, '0' black, rows split by '/'.
QString Bits(const QImage& mono)
{
    QString text;
    for (int y = 0; y < mono.height(); ++y) {
        if (y > 0)
            text += QLatin1Char('/');
        // Reads palette indexes, not colours, so '1' means white just as long as index 1 is the
        // white entry.
        for (int x = 0; x < mono.width(); ++x)
            text += mono.pixelIndex(x, y) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

QImage Dithered(int algorithm, const QImage& source)
{
    // Starts as a null image, so a call that produces nothing can be recognised by isNull.
    QImage dest;
    IP::DitherToMonochrome(algorithm, source, dest);
    return dest;
}

} // namespace

TEST(ImgProcessingTest, AlgorithmListFollowsTheKernelTable)
{
    // The old entry must be gone afterwards: the function replaces the list and does not append to
    // it.
    QStringList items { QStringLiteral("stale") };
    IP::FillDitheringAlgorithms(items);
    // Stops the test before the at() calls below could reach past a list that is too short.
    ASSERT_EQ(items.size(), IP::DitheringAlgorithmCount);
    EXPECT_EQ(items.at(0), QStringLiteral("Algorytm Floyda-Steinberga"));
    EXPECT_EQ(items.at(8), QStringLiteral("Algorytm Atkinsona"));
    EXPECT_EQ(items.at(10), QStringLiteral("Algorytm Shiau-Fana (5-komórkowy)"));
}

// Two 3 x 2 pictures that tell every kernel from every other: a weight in
// the wrong cell, a wrong divisor or a serpentine scan changes a pixel.
TEST(ImgProcessingTest, EachKernelDiffusesItsOwnWeights)
{
    // Algorithm 0 on the top row: 76 goes black and passes on 76 x 7/16 = 33.25; 112 becomes
    // 145.25, goes white and passes on about -48; 180 falls to about 132 and stays white, giving
    // 011.
    const QImage first = Grey({ { 76, 112, 180 }, { 128, 76, 116 } });
    const QImage second = Grey({ { 84, 128, 172 }, { 132, 80, 168 } });
    struct TCase
    {
        int Algorithm;
        const char* First;
        const char* Second;
    };
    // No two rows share both results. Algorithms 3 and 4, for instance, agree on the first picture
    // and are told apart by the second, so a new kernel needs a pair of its own.
    const TCase cases[] = {
        { 0, "011/100", "011/100" },
        { 1, "001/100", "011/001" },
        { 2, "001/101", "011/101" },
        { 3, "011/000", "011/100" },
        { 4, "011/000", "011/101" },
        { 5, "001/101", "011/001" },
        { 6, "011/001", "011/100" },
        { 7, "010/010", "011/101" },
        { 8, "001/100", "011/101" },
        { 9, "010/101", "011/001" },
        { 10, "010/101", "011/101" },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Bits(Dithered(c.Algorithm, first)), QLatin1String(c.First)) << c.Algorithm;
        EXPECT_EQ(Bits(Dithered(c.Algorithm, second)), QLatin1String(c.Second)) << c.Algorithm;
    }
}

TEST(ImgProcessingTest, DitheringWorkedValues)
{
    struct TCase
    {
        const char* Name;
        int Algorithm;
        QImage Source;
        const char* Expected;
    };
    // The dividing line is 127.5 and a value exactly on it goes black. With 156 as the second
    // pixel, 156 - 27.5 = 128.5 is over the line and goes white.
    const TCase cases[] = {
        // 128 is nearer white; its error -127 x 7/16 leaves 72.4375 next to it.
        { "grey 128", 0, Flat(2, 1, 128), "10" },
        // Sierra Lite hands half of -55 on: 155 - 27.5 = 127.5, a tie, black.
        { "tie", 7, Grey({ { 200, 155 } }), "10" },
        { "just past the tie", 7, Grey({ { 200, 156 } }), "11" },
        // Clamped, not rounded: 255 + 0.4 error stays 255 and throws none.
        { "one row", 8, Flat(5, 1, 255), "11111" },
    };
    for (const TCase& c : cases) {
        const QImage dest = Dithered(c.Algorithm, c.Source);
        EXPECT_EQ(dest.format(), QImage::Format_Mono) << c.Name;
        EXPECT_EQ(Bits(dest), QLatin1String(c.Expected)) << c.Name;
    }
    // Pure white and pure black leave no error to spread, so each algorithm has to return them
    // without a single changed pixel.
    for (int algorithm = 0; algorithm < IP::DitheringAlgorithmCount; ++algorithm) {
        EXPECT_EQ(Bits(Dithered(algorithm, Flat(4, 3, 255))), QStringLiteral("1111/1111/1111")) << algorithm;
        EXPECT_EQ(Bits(Dithered(algorithm, Flat(4, 3, 0))), QStringLiteral("0000/0000/0000")) << algorithm;
    }
    // One past the last kernel number, 10: the destination is left null and no default kernel
    // steps in.
    EXPECT_TRUE(Dithered(11, Flat(2, 2, 0)).isNull());
}

TEST(ImgProcessingTest, BrightnessAndContrastCurve)
{
    struct TCase
    {
        int Brightness;
        int Contrast;
        int Saturation;
        int In;
        int Out;
    };
    // Brightness 256 with contrast 0 is the neutral setting, where 77 stays 77. Contrast -100
    // flattens the curve, so 0 and 255 both come out as 170. With 261 and 56 the greys 60 and 200
    // are pulled apart to 0 and 222.
    const TCase cases[] = {
        { 256, 0, 255, 0, 0 },
        { 256, 0, 255, 77, 77 },
        { 256, 0, 256, 255, 255 },
        { 255, 0, 255, 255, 254 }, // the view's default darkens white by one
        { 256, -100, 255, 0, 170 },
        { 256, -100, 255, 255, 170 },
        { 256, 50, 255, 100, 71 },
        { 261, 56, 255, 60, 0 },
        { 261, 56, 255, 200, 222 },
        { 340, 58, 255, 150, 216 },
        { 0, 0, 255, 200, 1 }, // every level reads curve entry 1
        { 512, 0, 255, 2, 3 },
    };
    for (const TCase& c : cases) {
        // The result is read from the second row to cover the step between scan lines: one RGB888
        // pixel takes 3 bytes, but QImage pads the line to 4.
        QImage picture = Flat(1, 2, c.In);
        IP::AdjustBrightnessContrast(picture, c.Brightness, c.Contrast, c.Saturation);
        EXPECT_EQ(qRed(picture.pixel(0, 1)), c.Out) << c.Brightness << " " << c.Contrast << " " << c.In;
    }
    // Saturation 0 turns a colour to its grey, 255 keeps it.
    QImage red(1, 1, QImage::Format_RGB888);
    red.setPixel(0, 0, qRgb(255, 0, 0));
    // Copied before the next call, which changes its picture in place; the two saturation checks
    // need the same starting colour.
    QImage kept = red;
    IP::AdjustBrightnessContrast(red, 256, 0, 0);
    // The grey is the plain mean of the channels, 255 / 3 = 85, not a luminance weighted by
    // colour.
    EXPECT_EQ(red.pixel(0, 0), qRgb(85, 85, 85));
    IP::AdjustBrightnessContrast(kept, 256, 0, 255);
    EXPECT_EQ(kept.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(ImgProcessingTest, ContrastFactor)
{
    EXPECT_DOUBLE_EQ(IP::ContrastFactor(0), 1.0);
    // Equal steps up and down are reciprocal: 1.4142 x 0.7071 = 1.
    EXPECT_NEAR(IP::ContrastFactor(50), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(IP::ContrastFactor(-50), std::sqrt(0.5), 1e-12);
    // The factor stops growing at 99, so larger contrasts give the same result as 99.
    EXPECT_DOUBLE_EQ(IP::ContrastFactor(100), IP::ContrastFactor(99));
    EXPECT_DOUBLE_EQ(IP::ContrastFactor(250), IP::ContrastFactor(99));
}

TEST(ImgProcessingTest, AutoAdjustBranches)
{
    // Builds a picture ten pixels wide from pairs of grey level and count, laid out in the order
    // given.
    const auto mixed = [](std::vector<std::pair<int, int>> parts) {
        std::vector<int> pixels;
        for (const auto& [grey, count] : parts)
            pixels.insert(pixels.end(), size_t(count), grey);
        // The counts must add up to a multiple of ten. With 95 pixels there would be nine rows,
        // and pixel 90 would index a tenth.
        std::vector<std::vector<int>> rows(pixels.size() / 10);
        for (size_t i = 0; i < pixels.size(); ++i)
            rows[i / 10].push_back(pixels[i]);
        return Grey(rows);
    };
    struct TCase
    {
        const char* Name;
        QImage Picture;
        bool Result;
        int Brightness;
        int Contrast;
    };
    // The return value tells whether the picture could be judged, not whether it was changed: 15
    // pixels give false, while a page with nothing to improve gives true with the same 255 and 0.
    // The pairs 261, 56 and 340, 58 are also applied in the curve test above.
    const TCase cases[] = {
        { "fewer than 16 pixels", Flat(3, 5, 100), false, 255, 0 },
        { "almost white page", mixed({ { 255, 97 }, { 0, 3 } }), true, 255, 0 },
        { "no midtones", mixed({ { 0, 50 }, { 255, 50 } }), true, 255, 0 },
        { "narrow range", mixed({ { 100, 50 }, { 110, 50 } }), true, 255, 0 },
        { "dark picture: whole histogram", mixed({ { 60, 50 }, { 200, 50 } }), true, 261, 56 },
        { "white margin: non-white pixels", mixed({ { 255, 50 }, { 50, 25 }, { 150, 25 } }), true, 340, 58 },
    };
    for (const TCase& c : cases) {
        // Starting from -1 shows that both outputs are written in each case, even when the
        // function returns false.
        int brightness = -1;
        int contrast = -1;
        EXPECT_EQ(IP::AutoAdjust(c.Picture, brightness, contrast), c.Result) << c.Name;
        EXPECT_EQ(brightness, c.Brightness) << c.Name;
        EXPECT_EQ(contrast, c.Contrast) << c.Name;
    }
    const IP::TImageStatistics s = IP::ComputeImageStatistics(mixed({ { 60, 50 }, { 200, 50 } }));
    EXPECT_EQ(s.PixelCount, 100u);
    // (50 x 60 + 50 x 200) / 100 = 130. The fifty pixels at 60 already reach half the picture, so
    // P50 is 60 and not a value between the two levels.
    EXPECT_EQ(s.Mean, 130);
    EXPECT_EQ(s.P50, 60);
    EXPECT_EQ(s.P90, 200);
    EXPECT_EQ(s.MidtoneShare, 100u);
    // A null picture is accepted and counts no pixels.
    EXPECT_EQ(IP::ComputeImageStatistics(QImage()).PixelCount, 0u);
}

TEST(ImgProcessingTest, FitSize)
{
    struct TCase
    {
        int Width, Height, MaxWidth, MaxHeight, FitWidth, FitHeight;
    };
    // The tighter side decides and fractions are dropped. 800 x 600 at width 576 would be 432
    // high, over 256, so the height rules and the width is 800 x 256 / 600 = 341. 1000 x 3 gives
    // 1.728, cut to 1. A picture that already fits, such as 100 x 50, is not enlarged.
    const TCase cases[] = {
        { 1000, 3, 576, 256, 576, 1 }, { 800, 600, 576, 256, 341, 256 }, { 100, 50, 576, 256, 100, 50 },
        { 1000, 500, 576, 256, 512, 256 }, { 512, 256, 384, 200, 384, 192 },
        { 2000, 1, 576, 256, 576, 1 }, // a zero height becomes 1
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IP::FitSize(c.Width, c.Height, c.MaxWidth, c.MaxHeight), QSize(c.FitWidth, c.FitHeight))
            << c.Width << "x" << c.Height;
}

TEST(ImgProcessingTest, ResampleBilinear)
{
    // 4 x 4 to 2 x 2: step 1.5 pixels; (1, 1) averages source (1..2, 1..2).
    QImage source(4, 4, QImage::Format_RGB888);
    // Red depends on both coordinates, green on x alone and blue on y alone, so swapped channels
    // or axes change the result.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(x * 10 + y * 40, 255 - x * 7, y * 3 + 1));
    // The caller allocates the destination, and its size sets the scale.
    QImage dest(2, 2, QImage::Format_RGB888);
    IP::ResampleBilinear(source, dest);
    // The division drops fractions, as the resampler has to: green is 978 / 4 = 244 and blue is 22
    // / 4 = 5, where rounding would give 245 and 6.
    const auto average = [&](int (*channel)(QRgb)) {
        return (channel(source.pixel(1, 1)) + channel(source.pixel(2, 1)) + channel(source.pixel(1, 2))
                   + channel(source.pixel(2, 2)))
            / 4;
    };
    EXPECT_EQ(dest.pixel(0, 0), source.pixel(0, 0));
    EXPECT_EQ(qRed(dest.pixel(1, 1)), average(qRed));
    EXPECT_EQ(qGreen(dest.pixel(1, 1)), average(qGreen));
    EXPECT_EQ(qBlue(dest.pixel(1, 1)), average(qBlue));

    // The step comes from the widths and never reaches the last column: a
    // 3-wide picture kept at 3 reads columns 0, 2/3 and 4/3.
    QImage stripe = Grey({ { 0, 90, 255 } });
    QImage same(3, 1, QImage::Format_RGB888);
    // Positions are counted in 1/32768 of a pixel. The step of 2/3 is cut to 21845; two steps make
    // 43690, which is column 1 plus 10922. The blended sums are cut as well, so 59.998 gives 59
    // and 144.996 gives 144.
    IP::ResampleBilinear(stripe, same);
    EXPECT_EQ(qRed(same.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(same.pixel(1, 0)), 59); // 90 x 21845 / 32768
    EXPECT_EQ(qRed(same.pixel(2, 0)), 144); // (90 x 21846 + 255 x 10922) / 32768

    // Rows past the source read its last row; a single row is fine.
    QImage tall(2, 3, QImage::Format_RGB888);
    // The step is (2 - 1) / 2 = 0.5, so the third row asks for source row 1, which a picture one
    // row high does not have.
    IP::ResampleBilinear(Grey({ { 10, 20 } }), tall);
    EXPECT_EQ(qRed(tall.pixel(0, 2)), 10);
}

TEST(ImgProcessingTest, ByteLayoutsAndPaddingBits)
{
    // 10 x 2: two bytes a row, six unused bits in the second.
    QImage mono;
    // Two rows need four bytes and three are given: the last two pixels, whose byte is absent,
    // come out white.
    IP::BytesToMonochrome(10, 2, QByteArray("\x00\xC0\xFF", 3), mono);
    EXPECT_EQ(Bits(mono), QStringLiteral("0000000011/1111111111"));
    EXPECT_EQ(IP::RowBytes(10), 2);
    EXPECT_EQ(IP::RowBytes(8), 1);
    // Rows to bytes and back.
    QImage copy = mono;
    const QByteArray rows = IP::MonochromeToBytes(copy);
    // Two bytes for each of two rows, packed without the four-byte alignment that QImage keeps in
    // memory.
    EXPECT_EQ(rows.size(), 4);
    EXPECT_EQ(uchar(rows.at(0)), 0x00);
    QImage back;
    IP::BytesToMonochrome(10, 2, rows, back);
    EXPECT_EQ(Bits(back), Bits(mono));

    // Works in place, so mono differs from back and copy from here on.
    IP::InvertMonochrome(mono);
    EXPECT_EQ(Bits(mono), QStringLiteral("1111111100/0000000000"));
    const QByteArray inverted = IP::MonochromeToBytes(mono);
    // Pixels 8 and 9 turned from 1 to 0, so this byte is zero just when the spare bits are cleared
    // after the flip and not left set.
    EXPECT_EQ(uchar(inverted.at(1)), 0x00); // the six padding bits are 0
    EXPECT_EQ(uchar(inverted.at(3)), 0x00);

    // A colour picture is made 1-bit first.
    QImage colour = Grey({ { 0, 255, 200, 10 } });
    // The four pixels become 0, 1, 1, 0. The first pixel is the highest bit and the unused low
    // half is zero, which makes 0x60.
    EXPECT_EQ(IP::MonochromeToBytes(colour), QByteArray("\x60", 1));

    // Columns: a band per eight rows, bit n for row n, incomplete bands left out.
    QImage display = Flat(126, 32, 0);
    // Row 1 of the first band sets bit 1 of byte 0. Row 31 is bit 7 of band 3, so column 125 lands
    // in byte 3 * 126 + 125 = 503, the last of 126 * 32 / 8 = 504.
    display.setPixel(0, 1, qRgb(255, 255, 255));
    display.setPixel(125, 31, qRgb(255, 255, 255));
    const QByteArray columns = IP::ToColumnBytes(display);
    ASSERT_EQ(columns.size(), 504);
    EXPECT_EQ(uchar(columns.at(0)), 0x02);
    EXPECT_EQ(uchar(columns.at(503)), 0x80);
    // Seven rows do not fill a band, so nothing is produced.
    EXPECT_TRUE(IP::ToColumnBytes(Flat(5, 7, 255)).isEmpty());
    EXPECT_TRUE(IP::ToColumnBytes(QImage()).isEmpty());
}

TEST(ImgProcessingTest, LoadingDrawsOnWhiteAndRefusesBadInput)
{
    QImage transparent(3, 2, QImage::Format_ARGB32);
    // Qt's transparent colour is black with zero alpha, so merely dropping the alpha would turn
    // these pixels black instead of white.
    transparent.fill(Qt::transparent);
    transparent.setPixel(1, 1, qRgba(0, 0, 255, 255));
    QByteArray png;
    {
        // The inner block ends the writing buffer before another buffer reads the same array. None
        // of the buffers in this test is opened first; that is left to the functions they are
        // handed to.
        QBuffer buffer(&png);
        ASSERT_TRUE(IP::SavePNGToStream(transparent, buffer));
    }
    QBuffer pngStream(&png);
    QImage loaded;
    ASSERT_TRUE(IP::LoadPictureFromStream(loaded, pngStream));
    EXPECT_EQ(loaded.format(), QImage::Format_RGB888);
    EXPECT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(loaded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(loaded.pixel(1, 1), qRgb(0, 0, 255));

    // A transparent 1 x 1 GIF comes out white.
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                   "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                   "D\x01\x00;",
        43);
    QBuffer gifStream(&gif);
    QImage fromGif;
    ASSERT_TRUE(IP::LoadPictureFromStream(fromGif, gifStream));
    EXPECT_EQ(fromGif.pixel(0, 0), qRgb(255, 255, 255));

    // The written formats, one row high.
    for (const char* format : { "BMP", "JPEG", "TIFF" }) {
        QByteArray data;
        QBuffer out(&data);
        // Written by Qt itself, so just the loader is under test. TIFF comes from a Qt image
        // plugin, and without it this assertion ends the test.
        ASSERT_TRUE(Flat(4, 1, 0).save(&out, format)) << format;
        QBuffer in(&data);
        QImage picture;
        EXPECT_TRUE(IP::LoadPictureFromStream(picture, in)) << format;
        EXPECT_EQ(picture.size(), QSize(4, 1)) << format;
    }

    // A BMP header declaring 20000 x 1 is refused before its pixels are read;
    // so is garbage; the bitmap keeps what it held.
    QByteArray huge("BM", 2);
    huge += QByteArray("\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 16);
    huge += QByteArray("\x20\x4E\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00", 16);
    huge += QByteArray(20, '\0');
    for (const QByteArray& bad : { huge, QByteArray("not a picture") }) {
        QImage kept = Flat(2, 2, 7);
        QByteArray data = bad;
        QBuffer in(&data);
        EXPECT_FALSE(IP::LoadPictureFromStream(kept, in));
        EXPECT_EQ(kept.size(), QSize(2, 2));
    }
    QImage none;
    // A file that cannot be opened gives false and leaves the picture null, with no exception.
    EXPECT_FALSE(IP::LoadPicture(none, QStringLiteral("/nonexistent/picture.png")));
    EXPECT_TRUE(none.isNull());
}

TEST(ImgProcessingTest, SavePNGWritesWholeFileOrNothing)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(IP::SavePNG(Grey({ { 1, 2 }, { 3, 4 } }), name));
    QImage back;
    ASSERT_TRUE(IP::LoadPicture(back, name));
    EXPECT_EQ(back.pixel(1, 1), qRgb(4, 4, 4));
    // Aimed at the file written above: the null picture has to be refused without emptying it,
    // which the last load confirms.
    EXPECT_FALSE(IP::SavePNG(QImage(), name));
    // The folder does not exist and is not created on the way.
    EXPECT_FALSE(IP::SavePNG(Flat(1, 1, 0), folder.filePath(QStringLiteral("missing/picture.png"))));
    ASSERT_TRUE(IP::LoadPicture(back, name)); // the old file is intact
}

TEST(ImgProcessingTest, MulDivRoundsHalvesAwayFromZero)
{
    // 2.5 becomes 3 and -2.5 becomes -3, while 98.4375 goes down to 98. The large case has a
    // product of 4 x 10^18, which still fits 64 bits, and a result beyond 32 bits. A zero
    // denominator gives -1 in place of a division.
    const struct
    {
        qint64 Number;
        qint64 Numerator;
        qint64 Denominator;
        qint64 Result;
    } cases[] = {
        { 5, 1, 2, 3 },
        { -5, 1, 2, -3 },
        { 3, 1, -2, -2 },
        { 4, 378, 384, 4 },
        { 100, 378, 384, 98 },
        { 500, 576, 1000, 288 },
        { 2000000000, 2000000000, 1000000000, 4000000000 },
        { 7, 3, 0, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Img::Processing::MulDiv(c.Number, c.Numerator, c.Denominator), c.Result)
            << c.Number << " " << c.Numerator << " " << c.Denominator;
}
