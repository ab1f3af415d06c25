#include "Graphics.Code128.h"

#include "Common.Format.h"

#include <zint.h>

#include <memory>

namespace Graphics::Code128 {

namespace {

struct TSymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// zint packs each row of the encoded symbol eight modules to a byte, the
// leftmost module in the lowest bit.
bool ModuleAt(const zint_symbol& symbol, int column)
{
    return (symbol.encoded_data[0][column >> 3] >> (column & 7)) & 1;
}

} // namespace

TCode128Symbol EncodeSetB(const QByteArray& text)
{
    TCode128Symbol result;
    if (text.isEmpty())
        return result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint8 byte = quint8(text.at(i));
        if (byte < 32 || byte > 127)
            throw EBarcodeInvalid(Common::Format(
                QStringLiteral("Kod kreskowy może zawierać tylko znaki o kodach 32–127 (znak nr %d ma kod %d)."),
                int(i + 1), int(byte)));
    }
    const std::unique_ptr<zint_symbol, TSymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw EBarcodeInvalid(QStringLiteral("Nie można utworzyć kodu kreskowego."));
    symbol->symbology = BARCODE_CODE128B;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    const int status
        = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
    if (status >= ZINT_ERROR)
        throw EBarcodeInvalid(Common::Format(
            QStringLiteral("Nie można utworzyć kodu kreskowego: %s"), QString::fromUtf8(symbol->errtxt)));
    result.Modules.reserve(size_t(symbol->width));
    for (int column = 0; column < symbol->width; ++column)
        result.Modules.push_back(ModuleAt(*symbol, column));
    return result;
}

} // namespace Graphics::Code128
