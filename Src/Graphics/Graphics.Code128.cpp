/*
 * Turns text into the modules of a Code 128 set B symbol, one bool per module with true for a bar.
 * EncodeSetB checks the bytes, lets zint encode them and copies its row of bits; a text too long
 * for zint is built from the pattern table instead. Both ways return an empty symbol for empty
 * text and throw EBarcodeInvalid for a byte outside 32 to 127.
 */
#include "Graphics.Code128.h"

#include "Common.Format.h"

#include <zint.h>

#include <array>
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
    // Column 10, for example, is bit 2 of byte 1.
    return (symbol.encoded_data[0][column >> 3] >> (column & 7)) & 1;
}

// The widths of bar, space, bar, space, bar, space of each symbol value 0 to
// 105 (103 to 105 the three starts), and of the stop, whose last bar is its
// seventh element.
constexpr std::array<const char*, 107> Patterns
    = { "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
          "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
          "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
          "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
          "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
          "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
          "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
          "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
          "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
          "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112" };

constexpr int StartB = 104;
constexpr int Stop = 106;
constexpr int CheckModulus = 103;

// The value indexes the table unchecked, so it must be 0 to 106. "212222" appends 11011001100.
void AppendPattern(std::vector<bool>& modules, int value)
{
    // Six-element patterns end in a space, so the next can start with a bar again; the seventh
    // element of the stop closes the symbol with a bar.
    bool bar = true;
    for (const char* width = Patterns[size_t(value)]; *width; ++width) {
        modules.insert(modules.end(), size_t(*width - '0'), bar);
        bar = !bar;
    }
}

} // namespace

void CheckSetBText(const QByteArray& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Where char is signed, byte 200 would otherwise read as -56.
        const quint8 byte = quint8(text.at(i));
        if (byte < 32 || byte > 127)
            throw EBarcodeInvalid(Common::Format(
                QStringLiteral("Kod kreskowy może zawierać tylko znaki o kodach 32–127 (znak nr %d ma kod %d)."),
                int(i + 1), int(byte)));
    }
}

TCode128Symbol EncodeSetBFromPatterns(const QByteArray& text)
{
    CheckSetBText(text);
    TCode128Symbol result;
    if (text.isEmpty())
        return result;
    // The two extra characters are the start and the check; the stop has its own length.
    result.Modules.reserve(size_t(text.size() + 2) * CharacterModules + StopModules);
    AppendPattern(result.Modules, StartB);
    qint64 check = StartB;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int value = quint8(text.at(i)) - 32;
        AppendPattern(result.Modules, value);
        // Reducing at each step keeps the sum small without changing the remainder. For "AB"
        // (values 33 and 34) it goes 104, then 137 % 103 = 34, then 34 + 2 * 34 = 102, the check
        // value.
        check = (check + value * (i + 1)) % CheckModulus;
    }
    AppendPattern(result.Modules, int(check));
    AppendPattern(result.Modules, Stop);
    return result;
}

TCode128Symbol EncodeSetB(const QByteArray& text)
{
    CheckSetBText(text);
    TCode128Symbol result;
    if (text.isEmpty())
        return result;
    // The deleter frees the symbol on every return and throw below.
    const std::unique_ptr<zint_symbol, TSymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw EBarcodeInvalid(QStringLiteral("Nie można utworzyć kodu kreskowego."));
    // Keeps zint from packing digit pairs in set C, which the pattern path never does.
    symbol->symbology = BARCODE_CODE128B;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    const int status
        = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
    // libzint stops at 60 symbol characters; the symbology itself sets no
    // limit.
    if (status == ZINT_ERROR_TOO_LONG)
        return EncodeSetBFromPatterns(text);
    // Warnings lie below ZINT_ERROR and are accepted. The too-long status would pass this test as
    // well, so it has to be handled first.
    if (status >= ZINT_ERROR)
        throw EBarcodeInvalid(Common::Format(
            QStringLiteral("Nie można utworzyć kodu kreskowego: %s"), QString::fromUtf8(symbol->errtxt)));
    result.Modules.reserve(size_t(symbol->width));
    for (int column = 0; column < symbol->width; ++column)
        result.Modules.push_back(ModuleAt(*symbol, column));
    return result;
}

} // namespace Graphics::Code128
