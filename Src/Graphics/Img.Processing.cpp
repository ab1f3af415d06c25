/*
 * Loads, saves, scales and corrects pictures, and turns them to black and white by dithering or by
 * a plain threshold. Dithering, correction and resampling work on RGB888 and convert other formats
 * first; one-bit results are Format_Mono with 0 for black and 1 for white. ComputeImageStatistics
 * feeds AutoAdjust, whose brightness and contrast are meant for AdjustBrightnessContrast; the last
 * two share ContrastFactor. The packing functions move one-bit pictures to and from bytes without
 * QImage's row padding.
 */
#include "Img.Processing.h"

#include "Common.WholeFile.h"
#include "Translation.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <numbers>
#include <vector>

#include <jpeglib.h>

namespace Img::Processing {

namespace {

// One kernel: the weights of (x+1,y), (x+2,y), then (x-3 ... x+2) of the two
// rows below, over a common divisor.
struct TKernel
{
    const char* Name;
    std::array<int, 14> Weights;
    int Divisor;
};

// The position in this table is the algorithm number. Weights add up to the divisor, so the whole
// error is passed on, except for the Atkinson kernel, which passes on 6 of 8 parts.
// Floyd-Steinberg splits an error of 16 into 7 to the right and 3, 5 and 1 below.
constexpr std::array<TKernel, DitheringAlgorithmCount> Kernels { {
    { TRANSLATABLE("Algorytm Floyda-Steinberga"), { 7, 0, 0, 0, 3, 5, 1, 0, 0, 0, 0, 0, 0, 0 }, 16 },
    { TRANSLATABLE("Algorytm Jarvis, Judice, Ninke"), { 7, 5, 0, 3, 5, 7, 5, 3, 0, 1, 3, 5, 3, 1 }, 48 },
    { TRANSLATABLE("Algorytm Stuckiego"), { 8, 4, 0, 2, 4, 8, 4, 2, 0, 1, 2, 4, 2, 1 }, 42 },
    { TRANSLATABLE("Algorytm Burkesa"), { 8, 4, 0, 2, 4, 8, 4, 2, 0, 0, 0, 0, 0, 0 }, 32 },
    { TRANSLATABLE("Algorytm Fana"), { 7, 0, 0, 1, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0 }, 16 },
    { TRANSLATABLE("Algorytm Sierra 3"), { 5, 3, 0, 2, 4, 5, 4, 2, 0, 0, 2, 3, 2, 0 }, 32 },
    { TRANSLATABLE("Algorytm Sierra 2"), { 4, 3, 0, 1, 2, 3, 2, 1, 0, 0, 0, 0, 0, 0 }, 16 },
    { TRANSLATABLE("Algorytm Sierra 2-4A (Filter Lite)"), { 2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 }, 4 },
    { TRANSLATABLE("Algorytm Atkinsona"), { 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0 }, 8 },
    { TRANSLATABLE("Algorytm Shiau-Fana (4-komórkowy)"), { 4, 0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0 }, 8 },
    { TRANSLATABLE("Algorytm Shiau-Fana (5-komórkowy)"), { 8, 0, 1, 1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0 }, 16 },
} };

// The buffer row and the cell offset from x + 3 of each weight.
constexpr std::array<int, 14> KernelRow { 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2 };
// Added to x, not to the pixel's own cell x + 3: offset 4 is the right neighbour, offset 0 the
// column three to the left.
constexpr std::array<int, 14> KernelCell { 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5 };

const QList<QRgb>& MonoTable()
{
    static const QList<QRgb> table { qRgb(0, 0, 0), qRgb(255, 255, 255) };
    return table;
}

bool IsMonochrome(const QImage& bitmap)
{
    return bitmap.format() == QImage::Format_Mono && bitmap.colorCount() == 2 && bitmap.color(0) == MonoTable()[0]
        && bitmap.color(1) == MonoTable()[1];
}

// The pixels are left uninitialised, so each caller must write every row's bytes itself.
QImage NewMonochrome(int width, int height)
{
    QImage result(width, height, QImage::Format_Mono);
    result.setColorTable(MonoTable());
    return result;
}

QImage ToRGB888(const QImage& bitmap)
{
    return bitmap.format() == QImage::Format_RGB888 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB888);
}

int Clamp255(int value)
{
    return std::clamp(value, 0, 255);
}

// Pascal's Round: ties to even.
int RoundEven(double value)
{
    return int(std::nearbyint(value));
}

// The first bin from `first` to `last` where the running count reaches
// Round(fraction x population), else last.
quint8 Percentile(const std::array<quint64, 256>& histogram, int last, quint64 population, double fraction)
{
    // A quarter of 10 pixels is 2.5, rounded to 2. A target of 0 is met at once and gives bin 0.
    const double target = std::nearbyint(fraction * double(population));
    quint64 running = 0;
    for (int bin = 0; bin <= last; ++bin) {
        running += histogram[size_t(bin)];
        if (double(running) >= target)
            return quint8(bin);
    }
    return quint8(last);
}

// The picture drawn over white at the top-left corner.
QImage OnWhite(const QImage& picture)
{
    QImage canvas(picture.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, picture);
    }
    return canvas.convertToFormat(QImage::Format_RGB888);
}

bool SizeAcceptable(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    return size.width() <= MaxPictureSide && size.height() <= MaxPictureSide
        && qint64(size.width()) * size.height() * 4 <= MaxPictureBytes;
}

// libjpeg holds this record's address, so its members stay in memory
// across the jump back.
struct TJpegError
{
    // Must stay the first member: JpegFail gets only the address of this manager and casts it to
    // the whole record.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    QImage Image;
};

[[noreturn]] void JpegFail(j_common_ptr info)
{
    // libjpeg requires that error_exit never return, and its default ends the process; the jump
    // goes back to setjmp in DecodeJpeg.
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

// Decodes JPEG bytes with libjpeg itself, for a Qt without a JPEG reader.
QImage DecodeJpeg(const QByteArray& data)
{
    jpeg_decompress_struct info {};
    TJpegError error {};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegFail;
    // Zero on the first pass; an error in a libjpeg call below comes back here with 1, and the
    // decompressor is released.
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(
        &info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // The unsigned sizes are cut to one above the limit, which still fails the test but cannot
    // turn negative as an int.
    if (!SizeAcceptable(QSize(int(std::min<JDIMENSION>(info.image_width, MaxPictureSide + 1)),
            int(std::min<JDIMENSION>(info.image_height, MaxPictureSide + 1))))) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    // Must stand between header and start: reading the header sets a default, and starting fixes
    // the choice.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    error.Image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = error.Image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return error.Image;
}

bool QtReadsJpeg()
{
    static const bool reads = QImageReader::supportedImageFormats().contains("jpeg");
    return reads;
}

} // namespace

QStringList DitheringAlgorithmNames()
{
    QStringList names;
    for (const TKernel& kernel : Kernels)
        names << QString::fromUtf8(kernel.Name);
    return names;
}

void FillDitheringAlgorithms(QStringList& items)
{
    items.clear();
    for (const QString& name : DitheringAlgorithmNames())
        items << Translation::Translate(name);
}

// Error diffusion, left to right and top to bottom: each pixel becomes black or white, and the
// kernel spreads the difference to pixels not yet visited. dest is written only at the end, so it
// may be the source itself; a bad algorithm number or a null source gives a null dest.
void DitherToMonochrome(int algorithm, const QImage& source, QImage& dest)
{
    if (algorithm < 0 || algorithm >= DitheringAlgorithmCount || source.isNull()) {
        dest = QImage();
        return;
    }
    const QImage picture = ToRGB888(source);
    const int width = picture.width();
    const int height = picture.height();

    // The kernel's non-zero taps: buffer row, cell offset from x, weight.
    struct TTap
    {
        int Row;
        int Cell;
        double Weight;
    };
    std::array<TTap, 14> taps {};
    int tapCount = 0;
    const TKernel& kernel = Kernels[size_t(algorithm)];
    for (size_t k = 0; k < kernel.Weights.size(); ++k)
        if (kernel.Weights[k] != 0)
            taps[size_t(tapCount++)] = { KernelRow[k], KernelCell[k], double(kernel.Weights[k]) / kernel.Divisor };

    // Per channel 3 rows of width + 5 cells (the fourth, always zero row of
    // the table is the fresh row below); column x is cell x + 3, and the
    // cells beside the picture swallow the error leaving it.
    const size_t stride = size_t(width) + 5;
    std::vector<double> buffer(3 * 3 * stride, 0.0);
    std::array<std::array<double*, 3>, 3> rows {};
    for (size_t c = 0; c < 3; ++c)
        for (size_t r = 0; r < 3; ++r)
            rows[c][r] = buffer.data() + (c * 3 + r) * stride;

    QImage result = NewMonochrome(width, height);
    for (int y = 0; y < height; ++y) {
        const uchar* in = picture.constScanLine(y);
        uchar* out = result.scanLine(y);
        std::fill(out, out + RowBytes(width), uchar(0));
        for (int x = 0; x < width; ++x) {
            std::array<double, 3> value {};
            double toBlack = 0;
            double toWhite = 0;
            for (size_t c = 0; c < 3; ++c) {
                // Clamping the sum keeps carried error from building up beyond what a pixel can
                // show.
                const double v = std::clamp(double(in[x * 3 + int(c)]) + rows[c][0][x + 3], 0.0, 255.0);
                value[c] = v;
                // Squared distances to black and to white over the three channels: grey 128 gives
                // 49152 against 48387 and becomes white, leaving an error of -127 per channel.
                toBlack += v * v;
                toWhite += (255.0 - v) * (255.0 - v);
            }
            // A tie goes to black.
            const bool white = toBlack > toWhite;
            if (white)
                out[x >> 3] |= uchar(0x80u >> (x & 7));
            const double output = white ? 255.0 : 0.0;
            for (size_t c = 0; c < 3; ++c) {
                // One decision serves the three channels, but each carries its own error: pure red
                // turns black and passes on 255 in red alone.
                const double error = value[c] - output;
                for (int t = 0; t < tapCount; ++t)
                    rows[c][size_t(taps[size_t(t)].Row)][x + taps[size_t(t)].Cell] += error * taps[size_t(t)].Weight;
            }
        }
        // Each channel's rows move up; the old current row, cleared, becomes
        // the last.
        for (size_t c = 0; c < 3; ++c) {
            double* done = rows[c][0];
            std::fill_n(done, stride, 0.0);
            rows[c][0] = rows[c][1];
            rows[c][1] = rows[c][2];
            rows[c][2] = done;
        }
    }
    dest = result;
}

// The slope of the contrast curve: 1 at 0, about 1.41 at 50 and 0.71 at -50. The constant is pi /
// 200, so 100 would reach a right angle, where the inverse cosine factor has no bound; hence the
// limit of 99.
double ContrastFactor(int contrast)
{
    if (contrast >= 100)
        contrast = 99;
    const double angle = double(contrast) * 0.015707963267948967;
    return contrast <= 0 ? std::cos(angle) : 1.0 / std::cos(angle);
}

// Each channel passes through saturation, then brightness, then contrast, all by table. The bitmap
// is changed in place and ends up as RGB888, unless it is null.
void AdjustBrightnessContrast(QImage& bitmap, int brightness, int contrast, int saturation)
{
    if (bitmap.isNull())
        return;
    bitmap = ToRGB888(bitmap);
    const double factor = ContrastFactor(contrast);
    std::array<quint8, 256> curve {};
    // Contrast turns about 170, which stays put: with a factor of 2, 200 becomes 230 and 100
    // becomes 30.
    for (int i = 0; i < 256; ++i)
        curve[size_t(i)] = quint8(Clamp255(RoundEven(factor * (i - 170) + 170)));
    std::array<quint8, 256> levels {};
    // Brightness is a gain in 256ths about level 1: 256 changes nothing, and 512 takes 100 to 199.
    for (int j = 0; j < 256; ++j)
        levels[size_t(j)] = curve[size_t(Clamp255((256 - brightness + brightness * j) / 256))];
    std::array<int, 256> saturated {};
    std::array<int, 256> greyOffset {};
    for (int v = 0; v < 256; ++v) {
        // Saturation 255 gives back v with a grey offset of 0, so colours stay; saturation 0
        // leaves the offset alone, which makes the pixel grey.
        saturated[size_t(v)] = quint16(((v + 1) * saturation) >> 8);
        greyOffset[size_t(v)] = v - saturated[size_t(v)];
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* line = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            uchar* pixel = line + x * 3;
            const int grey = (pixel[0] + pixel[1] + pixel[2]) / 3;
            for (int c = 0; c < 3; ++c)
                pixel[c] = levels[size_t(Clamp255(greyOffset[size_t(grey)] + saturated[pixel[c]]))];
        }
    }
}

TImageStatistics ComputeImageStatistics(const QImage& bitmap)
{
    TImageStatistics result;
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return result;
    const QImage picture = ToRGB888(bitmap);
    std::array<quint64, 256> histogram {};
    quint64 sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = (line[x * 3] + line[x * 3 + 1] + line[x * 3 + 2]) / 3;
            ++histogram[size_t(grey)];
            sum += quint64(grey);
        }
    }
    const quint64 count = quint64(picture.width()) * quint64(picture.height());
    result.PixelCount = quint32(count);
    result.Mean = quint8(sum / count);
    result.P2 = Percentile(histogram, 255, count, 0.02);
    result.P5 = Percentile(histogram, 255, count, 0.05);
    result.P10 = Percentile(histogram, 255, count, 0.10);
    result.P25 = Percentile(histogram, 255, count, 0.25);
    result.P50 = Percentile(histogram, 255, count, 0.50);
    result.P75 = Percentile(histogram, 255, count, 0.75);
    result.P90 = Percentile(histogram, 255, count, 0.90);
    result.P98 = Percentile(histogram, 255, count, 0.98);
    quint64 midtones = 0;
    for (int bin = 32; bin <= 223; ++bin)
        midtones += histogram[size_t(bin)];
    quint64 nonWhite = 0;
    for (int bin = 0; bin <= 239; ++bin)
        nonWhite += histogram[size_t(bin)];
    result.MidtoneShare = quint32(MulDiv(qint64(midtones), 100, qint64(count)));
    result.NonWhiteShare = quint32(MulDiv(qint64(nonWhite), 100, qint64(count)));
    // With no such pixels the target would be 0 and both percentiles would come out as bin 0, so
    // they keep their initial values.
    if (nonWhite > 0) {
        result.NonWhiteP5 = Percentile(histogram, 239, nonWhite, 0.05);
        result.NonWhiteP90 = Percentile(histogram, 239, nonWhite, 0.90);
    }
    return result;
}

// Looks for a line that takes the dark end of the picture to about 0 and the bright end to about
// 217, expressed as brightness and contrast. False means fewer than 16 pixels; pictures with few
// midtones, little content or a narrow range get true with 255 and 0.
bool AutoAdjust(const QImage& bitmap, int& brightness, int& contrast)
{
    brightness = 255;
    contrast = 0;
    const TImageStatistics s = ComputeImageStatistics(bitmap);
    if (s.PixelCount < 16)
        return false;
    if (s.MidtoneShare < 15 || s.NonWhiteShare < 5)
        return true;
    int lo = s.NonWhiteP5;
    int hi = s.NonWhiteP90;
    // Where white covers under 20 percent of the picture, the percentiles of all its pixels serve
    // instead.
    if (100 - int(s.NonWhiteShare) < 20) {
        lo = s.P5;
        hi = s.P90;
    }
    // Too flat to stretch; past this test the divisor below is at least 16.
    if (hi - lo < 16)
        return true;
    double gain = 217.0 / (hi - lo);
    // Raises the gain if the 98th percentile needs more to lie 224 above lo; the test keeps the
    // divisor positive.
    if (s.P98 > lo)
        gain = std::max(gain, 224.0 / (s.P98 - lo));
    gain = std::min(std::max(gain, 0.7), 3.5);
    // Brightness and contrast together map v to roughly gain * v - 170 * (k - 1), and this k puts
    // lo at 0. With lo 40, hi 180 and P98 at 230, gain is 1.55 and k about 1.365.
    const double k = std::max(1.0, 1.0 + gain * lo / 170.0);
    // The inverse of ContrastFactor; k is at least 1, which keeps acos in its domain. The example
    // gives 48.
    contrast = std::min(RoundEven(std::acos(1.0 / k) * 200.0 / std::numbers::pi), 99);
    // Divides by the factor of the rounded contrast, so that the two multiplied give the gain
    // again: 289 in the example.
    const int b = RoundEven(256.0 * gain / ContrastFactor(contrast));
    brightness = b > 0 ? std::min(b, 512) : 0;
    return true;
}

qint64 MulDiv(qint64 number, qint64 numerator, qint64 denominator)
{
    if (denominator == 0)
        return -1;
    // The product of two 32-bit values fits; wider ones are not asked for.
    const __int128 product = __int128(number) * numerator;
    // Adding half the divisor rounds to nearest, halves away from zero, as the sign is put back
    // afterwards: 1 * 100 / 8 gives (200 + 8) / 16 = 13.
    const __int128 magnitude = (product < 0 ? -product : product) * 2 + (denominator < 0 ? -denominator : denominator);
    const __int128 quotient = magnitude / (__int128(denominator < 0 ? -denominator : denominator) * 2);
    const bool negative = (product < 0) != (denominator < 0);
    return qint64(negative ? -quotient : quotient);
}

// The caller chooses the output size through dest, which is replaced by an RGB888 picture of that
// size if it has another format. Positions and weights are fixed-point with 15 fraction bits.
void ResampleBilinear(const QImage& source, QImage& dest)
{
    if (dest.format() != QImage::Format_RGB888)
        dest = QImage(dest.size(), QImage::Format_RGB888);
    if (source.isNull() || dest.isNull() || dest.width() <= 0 || dest.height() <= 0)
        return;
    const QImage picture = ToRGB888(source);
    const int sourceWidth = picture.width();
    const int sourceHeight = picture.height();
    // One step serves both axes, so the vertical scale follows the widths too. From 5 to 8 columns
    // it is 16384, half a source column: column 3 falls at 1.5 and mixes columns 1 and 2 equally.
    const qint64 step = (qint64(sourceWidth - 1) << 15) / dest.width();

    // Source column pairs and weights, once for every destination column.
    std::vector<int> left(size_t(dest.width()));
    std::vector<int> right(size_t(dest.width()));
    std::vector<qint64> columnWeight(size_t(dest.width()));
    for (int q = 0; q < dest.width(); ++q) {
        const qint64 fx = q * step;
        const int ix = std::min(int(fx >> 15), sourceWidth - 1);
        left[size_t(q)] = ix;
        right[size_t(q)] = ix < sourceWidth - 1 ? ix + 1 : ix;
        columnWeight[size_t(q)] = ix < sourceWidth - 1 ? (fx & 32767) : 0;
    }
    for (int r = 0; r < dest.height(); ++r) {
        const qint64 fy = r * step;
        const int iy = std::min(int(fy >> 15), sourceHeight - 1);
        const int below = iy < sourceHeight - 1 ? iy + 1 : iy;
        const qint64 wy = fy & 32767;
        const uchar* top = picture.constScanLine(iy);
        const uchar* bottom = picture.constScanLine(below);
        uchar* out = dest.scanLine(r);
        for (int q = 0; q < dest.width(); ++q) {
            const qint64 wx = columnWeight[size_t(q)];
            const qint64 topRight = (wx * (32768 - wy)) >> 15;
            // Got by subtraction, so the four weights add up to exactly 32768 and an even area
            // keeps its value.
            const qint64 topLeft = (32768 - wy) - topRight;
            const qint64 bottomRight = (wx * wy) >> 15;
            const qint64 bottomLeft = wy - bottomRight;
            const int l = left[size_t(q)] * 3;
            const int rr = right[size_t(q)] * 3;
            for (int c = 0; c < 3; ++c)
                out[q * 3 + c] = uchar((top[l + c] * topLeft + top[rr + c] * topRight + bottom[l + c] * bottomLeft
                                           + bottom[rr + c] * bottomRight)
                    >> 15);
        }
    }
}

// Shrinks with the proportions kept and never enlarges a picture: 800 x 600 in 400 x 400 gives 400
// x 300. A side that would vanish becomes 1.
QSize FitSize(int width, int height, int maxWidth, int maxHeight)
{
    if (width > maxWidth || height > maxHeight) {
        const double scale = std::min(double(maxWidth) / width, double(maxHeight) / height);
        width = int(std::trunc(scale * width));
        height = int(std::trunc(scale * height));
    }
    return { std::max(width, 1), std::max(height, 1) };
}

// On failure bitmap is untouched, as it is assigned only after the last check.
bool LoadPictureFromStream(QImage& bitmap, QIODevice& stream)
{
    try {
        if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
            return false;
        // Remembered because the reader may move the stream, and the fallback must start at the
        // same place.
        const qint64 start = stream.pos();
        QImageReader reader(&stream);
        reader.setDecideFormatFromContent(true);
        QImage decoded;
        if (reader.canRead()) {
            // Tested first so that an oversized picture is refused before it is decoded; a format
            // may declare no size, hence the second test afterwards.
            const QSize declared = reader.size();
            if (declared.isValid() && !SizeAcceptable(declared))
                return false;
            decoded = reader.read();
        } else if (!QtReadsJpeg()) {
            stream.seek(start);
            if (stream.size() > MaxPictureBytes)
                return false;
            const QByteArray data = stream.readAll();
            // JPEG data begin with these three bytes; anything else leaves decoded null and fails
            // below.
            if (data.startsWith("\xFF\xD8\xFF"))
                decoded = DecodeJpeg(data);
        }
        if (decoded.isNull() || !SizeAcceptable(decoded.size()))
            return false;
        bitmap = OnWhite(decoded);
        return true;
    } catch (...) {
        return false;
    }
}

bool LoadPicture(QImage& bitmap, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadPictureFromStream(bitmap, file);
}

bool SavePNGToStream(const QImage& bitmap, QIODevice& stream)
{
    if (bitmap.isNull())
        return false;
    try {
        return bitmap.save(&stream, "PNG");
    } catch (...) {
        return false;
    }
}

bool SavePNG(const QImage& bitmap, const QString& fileName)
{
    try {
        // Only EFileWriteError becomes false; other exceptions go on to the caller.
        Common::WholeFile::Write(fileName, [&](QIODevice& device) { return SavePNGToStream(bitmap, device); });
        return true;
    } catch (const EFileWriteError&) {
        return false;
    }
}

// Bytes that hold a row's pixels, without padding: 9 pixels need 2.
int RowBytes(int width)
{
    return width > 0 ? (width + 7) / 8 : 0;
}

// A fixed threshold with no error passed on: grey 127 becomes black, 128 white. A Format_Mono
// picture with another colour table is converted as well.
QImage ToMonochrome(const QImage& bitmap)
{
    if (bitmap.isNull() || IsMonochrome(bitmap))
        return bitmap;
    const QImage picture = bitmap.convertToFormat(QImage::Format_RGB32);
    QImage result = NewMonochrome(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* out = result.scanLine(y);
        std::fill(out, out + RowBytes(picture.width()), uchar(0));
        for (int x = 0; x < picture.width(); ++x) {
            const int r = qRed(in[x]);
            const int g = qGreen(in[x]);
            const int b = qBlue(in[x]);
            // The nearer of the two colours; a tie is black, as in dithering.
            if (r * r + g * g + b * b > (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b))
                out[x >> 3] |= uchar(0x80u >> (x & 7));
        }
    }
    return result;
}

QByteArray MonochromeToBytes(QImage& bitmap)
{
    bitmap = ToMonochrome(bitmap);
    QByteArray bytes;
    const int rowBytes = RowBytes(bitmap.width());
    bytes.reserve(qsizetype(rowBytes) * bitmap.height());
    // Row by row, to leave out QImage's padding: 9 x 2 pixels give 4 bytes.
    for (int y = 0; y < bitmap.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(bitmap.constScanLine(y)), rowBytes);
    return bytes;
}

void InvertMonochrome(QImage& bitmap)
{
    bitmap = ToMonochrome(bitmap);
    const int rowBytes = RowBytes(bitmap.width());
    const int rest = bitmap.width() % 8;
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* line = bitmap.scanLine(y);
        for (int i = 0; i < rowBytes; ++i)
            line[i] = uchar(~line[i]);
        // Sets the bits past the width to 0 after the flip: for width 10, rest is 2 and the mask
        // 0xC0 keeps the first two bits.
        if (rest != 0)
            line[rowBytes - 1] &= uchar(~(0xFFu >> rest));
    }
}

// Goes column by column and down each column, one byte for every 8 rows, the topmost in bit 0. A
// set bit means a pixel that is not pure black. Rows below the last full 8 are dropped: a height
// of 20 gives 2 bytes a column.
QByteArray ToColumnBytes(const QImage& bitmap)
{
    if (bitmap.isNull() || bitmap.width() <= 0)
        return {};
    const QImage picture = bitmap.convertToFormat(QImage::Format_RGB32);
    const int bands = picture.height() / 8;
    QByteArray bytes;
    bytes.reserve(qsizetype(picture.width()) * bands);
    for (int x = 0; x < picture.width(); ++x)
        for (int band = 0; band < bands; ++band) {
            uchar value = 0;
            for (int n = 0; n < 8; ++n)
                if ((picture.pixel(x, band * 8 + n) & 0xFFFFFFu) != 0)
                    value |= uchar(1u << n);
            bytes.append(char(value));
        }
    return bytes;
}

// The reverse of MonochromeToBytes, reading rows packed without padding. Missing bytes are filled
// with white and surplus ones ignored; a size of zero or less gives a null picture.
void BytesToMonochrome(int width, int height, const QByteArray& bytes, QImage& bitmap)
{
    if (width <= 0 || height <= 0) {
        bitmap = QImage();
        return;
    }
    QImage result = NewMonochrome(width, height);
    const int rowBytes = RowBytes(width);
    qsizetype next = 0;
    for (int y = 0; y < height; ++y) {
        uchar* line = result.scanLine(y);
        for (int i = 0; i < rowBytes; ++i, ++next)
            line[i] = next < bytes.size() ? uchar(bytes.at(next)) : uchar(0xFF);
    }
    bitmap = result;
}

} // namespace Img::Processing
