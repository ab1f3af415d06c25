/*
 * Works out how many characters fit on a printed line. The attributes choose a glyph face, its
 * cell width is multiplied by the enlargement, and the paper width in pixels is divided by the
 * result.
 */
#include "Documents.PrintoutLines.h"

#include <algorithm>

namespace Documents::PrintoutLines {

TGlyphFace GlyphFace(const TNonFiscalLineAttrs& attrs, bool wide)
{
    if (attrs.Small)
        return gfSmall;
    if (attrs.Bold)
        return wide ? gfBoldWide : gfBold;
    if (attrs.Large)
        return wide ? gfLargeWide : gfLarge;
    return wide ? gfPlainWide : gfPlain;
}

const TGlyphCell& GlyphCell(const TNonFiscalLineAttrs& attrs, bool wide)
{
    // The face's ordinal is the table index, so GlyphCells must keep the order of TGlyphFace.
    return GlyphCells[GlyphFace(attrs, wide)];
}

int PaperWidthPixels(int lineCharCount, bool wide)
{
    // No printer comes near the upper bound; it keeps the product an int.
    return std::clamp(lineCharCount, 1, MaxLineCharCount) * GlyphCells[wide ? gfPlainWide : gfPlain].Width;
}

int WidthFactor(const TNonFiscalLineAttrs& attrs)
{
    return attrs.QuadWidth ? 4 : (attrs.DoubleWidth ? 2 : 1);
}

int HeightFactor(const TNonFiscalLineAttrs& attrs)
{
    return attrs.QuadHeight ? 4 : (attrs.DoubleHeight ? 2 : 1);
}

int TextCellWidth(const TNonFiscalLineAttrs& attrs, bool wide)
{
    return GlyphCell(attrs, wide).Width * WidthFactor(attrs);
}

int CharsPerLine(const TNonFiscalLineAttrs& attrs, int lineCharCount, bool wide)
{
    // Rounds down, so a partly fitting character is not counted: 44 wide columns with Large and
    // DoubleWidth give 572 / 52 = 11.
    return PaperWidthPixels(lineCharCount, wide) / std::max(TextCellWidth(attrs, wide), 1);
}

} // namespace Documents::PrintoutLines
