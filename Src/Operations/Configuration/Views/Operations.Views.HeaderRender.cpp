/*
 * Draws one header line into an image. RenderHeaderLine picks a glyph sheet and a scale for each
 * direction from the font attributes, sizes a page from the character count, fits the text to the
 * cells that page holds, encodes it and draws it byte by byte from the left. The alias table, the
 * loaded sheets and THeaderFontIndex share one order, so a font added or moved in one has to
 * change in the others too.
 */
#include "Operations.Views.HeaderRender.h"

#include "Common.Windows1250.h"
#include "Graphics.GlyphSheet.h"
#include "Graphics.MonoImage.h"

#include <algorithm>
#include <array>

namespace Operations::Views::HeaderRender {

namespace {

// The header fonts are the rendering library's set-0 sheets of the same
// geometry, known here under the printer's resource names.
struct THeaderFontAlias
{
    const char* Name;
    const char* Sheet;
};

constexpr std::array<THeaderFontAlias, 4> HeaderFonts { {
    { "FONT_09X28", "Font09x28_0" },
    { "FONT_18X28", "Font18x28_0" },
    { "FONT_13X28", "Font13x28_0" },
    { "FONT_26X28", "Font26x28_0" },
} };

enum THeaderFontIndex
{
    NormalFont = 0,
    BoldFont = 1,
    WideNormalFont = 2,
    WideBoldFont = 3,
};

// Loaded once, in the table's order, and shared read-only by every render.
const std::array<TGlyphSheet, 4>& Sheets()
{
    // The static is filled on the first call, which therefore bears the cost of loading the four
    // sheets; later calls return the same array.
    static const std::array<TGlyphSheet, 4> sheets = [] {
        std::array<TGlyphSheet, 4> loaded;
        for (std::size_t i = 0; i < HeaderFonts.size(); ++i)
            loaded[i] = TGlyphSheet::FromPicture(QString::fromLatin1(HeaderFonts[i].Name),
                Graphics::GlyphSheet::LoadPicture(QString::fromLatin1(HeaderFonts[i].Sheet)));
        return loaded;
    }();
    return sheets;
}

THeaderFontIndex FontIndex(THeaderFontAttrs font, bool wideFont)
{
    const bool bold = font.testFlag(hfaBold);
    if (wideFont)
        return bold ? WideBoldFont : WideNormalFont;
    return bold ? BoldFont : NormalFont;
}

// Quadruple wins over double when both are set.
int ScaleOf(THeaderFontAttrs font, THeaderFontAttr quadruple, THeaderFontAttr twice)
{
    if (font.testFlag(quadruple))
        return 4;
    return font.testFlag(twice) ? 2 : 1;
}

} // namespace

int HeaderLinePixelWidth(int lineCharCount, bool wideFont)
{
    // 64 characters give 64 * 9 = 576 dots in the normal profile and 64 * 13 = 832 in the wide
    // one.
    return std::max(lineCharCount, 1) * (wideFont ? 13 : 9);
}

const TGlyphSheet& SelectHeaderFont(THeaderFontAttrs font, bool wideFont)
{
    return Sheets()[FontIndex(font, wideFont)];
}

QString HeaderFontName(THeaderFontAttrs font, bool wideFont)
{
    return QString::fromLatin1(HeaderFonts[FontIndex(font, wideFont)].Name);
}

QString PadHeaderLineText(const QString& text, int count, THeaderAlign align)
{
    if (count <= 0)
        return {};
    if (text.size() >= count)
        return text.left(count);
    // An odd blank goes to the right when centring: 3 characters in 8 leave 5 blanks, 2 before the
    // text and 3 after it.
    const int missing = count - int(text.size());
    switch (align) {
    case haCenter:
        return QString(missing / 2, u' ') + text + QString(missing - missing / 2, u' ');
    case haRight:
        return QString(missing, u' ') + text;
    default:
        return text + QString(missing, u' ');
    }
}

void RenderHeaderLine(
    QImage& bitmap, const QString& text, THeaderAlign align, THeaderFontAttrs font, int lineCharCount, bool wideFont)
{
    const TGlyphSheet& sheet = SelectHeaderFont(font, wideFont);
    const int scaleX = ScaleOf(font, hfa4xWidth, hfa2xWidth);
    const int scaleY = ScaleOf(font, hfa4xHeight, hfa2xHeight);
    // At least 1, because the page width is divided by it below.
    const int glyphWidth = std::max(sheet.CellWidth() * scaleX, 1);
    const int glyphHeight = sheet.CellHeight() * scaleY;
    const int width = HeaderLinePixelWidth(lineCharCount, wideFont);

    QImage page = Graphics::MonoImage::NewPage(width, glyphHeight);
    // Bigger glyphs leave fewer cells on the same page: 576 dots hold 32 cells of 18 dots, but 16
    // when the width is doubled. Dots left over by the division stay undrawn at the right edge.
    const int count = width / glyphWidth;
    // Padding comes before encoding, so the blanks are drawn as cells too and an inverse line is
    // inverted across them.
    const QByteArray bytes = Common::Windows1250::Encode(PadHeaderLineText(text, count, align));
    const bool inverse = font.testFlag(hfaInverse);
    int x = 0;
    for (const char byte : bytes) {
        // The cast keeps codes above 127, such as accented letters, from turning negative where
        // char is signed.
        sheet.Draw(page, quint8(byte), x, 0, scaleX, scaleY, inverse);
        x += glyphWidth;
    }
    bitmap = page.convertToFormat(QImage::Format_RGB888);
}

} // namespace Operations::Views::HeaderRender
