#pragma once

// Reads barcodes and QR codes back from a picture with zbar, so the tests
// check what a scanner sees rather than the encoder's own account.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <zbar.h>

#include <memory>
#include <vector>

namespace ZbarReader {

// zbar.h puts its C interface in namespace zbar when compiled as C++.
using namespace zbar;

struct TDecoded
{
    QString Type; // zbar's name: "CODE-128", "QR-Code"
    QByteArray Data;
};

// Every symbol zbar finds in the picture. A white border of `border` pixels
// is added around it, and each pixel becomes scale x scale, since zbar wants
// a quiet zone and more than one pixel per bar.
inline std::vector<TDecoded> Decode(const QImage& picture, int border = 16, int scale = 1)
{
    std::vector<TDecoded> found;
    if (picture.isNull())
        return found;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int width = (grey.width() + 2 * border) * scale;
    const int height = (grey.height() + 2 * border) * scale;
    QByteArray pixels(qsizetype(width) * height, char(255));
    for (int y = 0; y < grey.height() * scale; ++y) {
        const uchar* line = grey.constScanLine(y / scale);
        char* out = pixels.data() + qsizetype(y + border * scale) * width + border * scale;
        for (int x = 0; x < grey.width() * scale; ++x)
            out[x] = char(line[x / scale]);
    }
    const std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> scanner(
        zbar_image_scanner_create(), zbar_image_scanner_destroy);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_X_DENSITY, 1);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_Y_DENSITY, 1);
    const std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> image(zbar_image_create(), zbar_image_destroy);
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
    zbar_image_set_data(image.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    if (zbar_scan_image(scanner.get(), image.get()) <= 0)
        return found;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar_symbol_next(symbol)) {
        found.push_back({ QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(symbol))),
            QByteArray(zbar_symbol_get_data(symbol), qsizetype(zbar_symbol_get_data_length(symbol))) });
    }
    return found;
}

} // namespace ZbarReader
