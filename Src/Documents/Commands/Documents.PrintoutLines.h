#pragma once

#include "Protocol.Commands.NonFiscalPrintouts.h"

#include <QString>

#include <array>

// What one line of a free-form printout is; files keep the ordinal.
enum TPrintoutLineKind
{
    plkText,
    plkQRCode,
    plkBarcode,
    plkUnderline,
    plkEmpty,
    plkGraphic,
};

// One line of a free-form printout.
struct TPrintoutLine
{
    TPrintoutLineKind Kind = plkText;
    // The printed text; the code data of a QR or barcode line; the graphic
    // index of a graphic line; empty for underline and empty lines.
    QString Text;
    TNonFiscalLineAttrs Attrs;

    bool operator==(const TPrintoutLine&) const = default;
};

// The measures of the printer's fonts as the preview draws them: a fixed
// table of glyph cells, so that a line can be cut to what the printer prints
// without loading a picture. Pixels are preview pixels at zoom 1.
namespace Documents::PrintoutLines {

// One glyph sheet: its resource name, its thin twin and its cell. Wide
// paper (44 columns on 80 mm) has faces of its own; Small has none.
struct TGlyphCell
{
    const char* Sheet;
    const char* ThinSheet;
    int Width;
    int Height;
};

enum TGlyphFace
{
    gfSmall,
    gfPlain,
    gfPlainWide,
    gfLarge,
    gfLargeWide,
    gfBold,
    gfBoldWide,
};

inline constexpr std::array<TGlyphCell, 7> GlyphCells = { {
    { "PF_07X19", "PF_THIN_07X19", 7, 19 },
    { "PF_09X28", "PF_THIN_09X28", 9, 28 },
    { "PF_13X28", "PF_THIN_13X28", 13, 28 },
    { "PF_18X28", "PF_THIN_18X28", 18, 28 },
    { "PF_26X28", "PF_THIN_26X28", 26, 28 },
    { "PF_18X42", "PF_THIN_18X42", 18, 42 },
    { "PF_26X42", "PF_THIN_26X42", 26, 42 },
} };

// Small wins, then Bold (the 42-pixel faces), then Large, else plain.
TGlyphFace GlyphFace(const TNonFiscalLineAttrs& attrs, bool wide);
const TGlyphCell& GlyphCell(const TNonFiscalLineAttrs& attrs, bool wide);

constexpr int MaxLineCharCount = 10000;

// lineCharCount plain cells (at least 1, at most MaxLineCharCount): 576 for
// 64 columns, 572 for 44 wide.
int PaperWidthPixels(int lineCharCount, bool wide);

// 4 with QuadWidth, else 2 with DoubleWidth, else 1; the same for heights.
int WidthFactor(const TNonFiscalLineAttrs& attrs);
int HeightFactor(const TNonFiscalLineAttrs& attrs);

// The cell width of the attributes' face times the width factor.
int TextCellWidth(const TNonFiscalLineAttrs& attrs, bool wide);

// Characters a text line with these attributes holds.
int CharsPerLine(const TNonFiscalLineAttrs& attrs, int lineCharCount, bool wide);

} // namespace Documents::PrintoutLines
