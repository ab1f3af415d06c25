/*
 * Checks a Code 128 set B encoder from three sides: exact modules and widths, equality of
 * EncodeSetBFromPatterns with EncodeSetB, and a round trip through a barcode reader. Pattern turns
 * a run of modules into text for comparison, while Picture paints the whole symbol for ZbarReader.
 * The last tests cover refused bytes and the empty text.
 */
#include "Graphics.Code128.h"
#include "Graphics.MonoImage.h"
#include "ZbarReader.h"

#include <gtest/gtest.h>

namespace C = Graphics::Code128;

namespace {

// The loop also stops at the symbol's end, so a symbol that is too short yields a shorter string
// and a failed comparison, not a read past Modules. from must not be negative.
QString Pattern(const C::TCode128Symbol& symbol, int from, int count)
{
    QString bits;
    for (int i = from; i < from + count && i < symbol.Width(); ++i)
        bits += symbol.Modules[size_t(i)] ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

// Bars one pixel wide, 40 high, as a scanner would see them printed.
QImage Picture(const C::TCode128Symbol& symbol)
{
    QImage picture = Graphics::MonoImage::NewPage(symbol.Width(), 40);
    for (int x = 0; x < symbol.Width(); ++x)
        if (symbol.Modules[size_t(x)])
            for (int y = 0; y < 40; ++y)
                picture.setPixel(x, y, 0);
    return picture;
}

} // namespace

TEST(Code128, SetBSymbolIsStartDataCheckAndStop)
{
    for (const QByteArray& text : { QByteArray("A"), QByteArray("0123456789"), QByteArray("abc DEF ~\x7f") }) {
        // The + 2 below stands for the start and check characters: "A" gives 11 * 3 + 13 = 46
        // modules.
        const C::TCode128Symbol symbol = C::EncodeSetB(text);
        // Eleven modules per character, thirteen for the stop; digits stay in
        // set B instead of being packed in pairs.
        EXPECT_EQ(symbol.Width(), 11 * (text.size() + 2) + 13) << text.constData();
        EXPECT_EQ(Pattern(symbol, 0, 11), "11010010000") << "start B";
        EXPECT_EQ(Pattern(symbol, symbol.Width() - 13, 13), "1100011101011") << "stop";
    }
    // 'A' is value 33 in set B.
    EXPECT_EQ(Pattern(C::EncodeSetB("A"), 11, 11), "10100011000");
}

// Every character of set B alone, every pair (so every check character) and
// longer texts up to libzint's 60: the bar patterns draw libzint's bars.
TEST(Code128, PatternsGiveLibzintsBars)
{
    std::vector<QByteArray> texts;
    for (int first = 32; first < 128; ++first) {
        texts.push_back(QByteArray(1, char(first)));
        for (int second = 32; second < 128; ++second)
            texts.push_back(QByteArray(1, char(first)) + char(second));
    }
    for (const int length : { 3, 17, 40, 59, 60 }) {
        QByteArray text;
        // 37 shares no factor with 96, so no character repeats within a text, and adding length
        // starts each text elsewhere: length 3 gives codes 35, 72 and 109.
        for (int i = 0; i < length; ++i)
            text += char(32 + (i * 37 + length) % 96);
        texts.push_back(text);
    }
    for (const QByteArray& text : texts)
        ASSERT_EQ(C::EncodeSetBFromPatterns(text).Modules, C::EncodeSetB(text).Modules) << text.toHex().constData();
}

TEST(Code128, ScannerReadsTheTexts)
{
    QByteArray longest;
    for (int i = 0; i < 120; ++i)
        longest += char('!' + i * 11 % 94);
    // The lengths 61, 65 and 120 lie beyond the 60 where the bar comparison stops.
    for (const QByteArray& text : { QByteArray("12345678"), QByteArray("Paragon 2024/05"), QByteArray("x"),
             QByteArray("AB-cd_{ef}|"), longest.left(61), longest.left(65), longest }) {
        const auto decoded = ZbarReader::Decode(Picture(C::EncodeSetB(text)), 16, 3);
        ASSERT_EQ(decoded.size(), 1u) << text.constData();
        EXPECT_EQ(decoded.front().Type, "CODE-128");
        EXPECT_EQ(decoded.front().Data, text);
    }
}

TEST(Code128, BytesOutsideSetBAreRefused)
{
    for (const QByteArray& text :
        { QByteArray("ab\x1f"), QByteArray("\x80"), QByteArray("Za\xbf\xf3\xb3\xe6"), QByteArray("a\0b", 3) }) {
        EXPECT_THROW(C::EncodeSetB(text), EBarcodeInvalid) << text.toHex().constData();
        // The 70 extra characters show that a long text is refused for its bad byte just as a
        // short one is.
        EXPECT_THROW(C::EncodeSetB(text + QByteArray(70, 'x')), EBarcodeInvalid) << text.toHex().constData();
    }
    try {
        // The position counts from one, so index 2 is reported as 3, and the byte is reported
        // unsigned, 0xb3 as 179.
        C::EncodeSetB("ab\xb3");
        FAIL() << "no exception";
    } catch (const EBarcodeInvalid& e) {
        EXPECT_EQ(e.Message(), "Kod kreskowy może zawierać tylko znaki o kodach 32–127 (znak nr 3 ma kod 179).");
    }
}

TEST(Code128, EmptyTextGivesNoSymbol)
{
    // Start, check and stop alone would be 35 modules wide; empty text gives none of them.
    EXPECT_EQ(C::EncodeSetB(QByteArray()).Width(), 0);
}
