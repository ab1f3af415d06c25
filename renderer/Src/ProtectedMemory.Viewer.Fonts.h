#pragma once

#include "Graphics.GlyphSheet.h"
#include "Graphics.MonoImage.h"

#include <QByteArrayView>
#include <QImage>

#include <array>
#include <bitset>
#include <vector>

// The printer's bitmap fonts as the rendering library draws them: 17 glyph
// sheets in each of three sets, the two side-mark strips and the underline
// tile, loaded once and shared by every render; which sheet a record's print
// attributes ask for and how its glyphs are scaled and copied onto the page.
namespace ProtectedMemory::Viewer::Fonts {

enum TFont
{
    Font07x19,
    Font08x28,
    Font09x28,
    Font13x28,
    Font16x28,
    Font18x28,
    Font16x42,
    Font18x42,
    Font26x28,
    Font26x42,
    Thin07x19,
    Thin09x28,
    Thin13x28,
    Thin18x28,
    Thin18x42,
    Thin26x28,
    Thin26x42
};

struct TFontRow
{
    TFont Index;
    const char* Sheet;
    int CellWidth;
    int CellHeight;
    int SheetWidth;
    int SheetHeight;
};

inline constexpr std::array<TFontRow, 17> FontRows = { {
    { Font07x19, "Font07x19", 7, 19, 129, 321 },
    { Font08x28, "Font08x28", 8, 28, 145, 465 },
    { Font09x28, "Font09x28", 9, 28, 161, 465 },
    { Font13x28, "Font13x28", 13, 28, 225, 465 },
    { Font16x28, "Font16x28", 16, 28, 273, 465 },
    { Font18x28, "Font18x28", 18, 28, 305, 465 },
    { Font16x42, "Font16x42", 16, 42, 273, 689 },
    { Font18x42, "Font18x42", 18, 42, 305, 689 },
    { Font26x28, "Font26x28", 26, 28, 433, 465 },
    { Font26x42, "Font26x42", 26, 42, 433, 689 },
    { Thin07x19, "Thin07x19", 7, 19, 129, 321 },
    { Thin09x28, "Thin09x28", 9, 28, 161, 465 },
    { Thin13x28, "Thin13x28", 13, 28, 225, 465 },
    { Thin18x28, "Thin18x28", 18, 28, 305, 465 },
    { Thin18x42, "Thin18x42", 18, 42, 305, 689 },
    { Thin26x28, "Thin26x28", 26, 28, 433, 465 },
    { Thin26x42, "Thin26x42", 26, 42, 433, 689 },
} };

// Set 0 is the text set every text record is drawn with; set 1 is loaded
// beside it; set 2 carries the side-mark pieces.
inline constexpr int SetCount = 3;
inline constexpr int TextSet = 0;

// Sheet choice: the family row by 0x20000 (wide, before 0x80000), 0x4000
// (thin) and 0x80000 (indented); the column by 0x800000 before 0x400000
// before 0x2000.
struct TFontChoiceRow
{
    const char* Family;
    TFont Small; // 0x800000
    TFont WideSize; // 0x400000
    TFont Tall; // 0x2000
    TFont Plain; // none of these
};

inline constexpr std::array<TFontChoiceRow, 5> FontChoiceRows = { {
    { "0x20000", Font07x19, Font26x28, Font26x42, Font13x28 },
    { "0x20000 and 0x4000", Thin07x19, Thin26x28, Thin26x42, Thin13x28 },
    { "0x80000 without 0x20000", Thin07x19, Font16x28, Font16x42, Font08x28 },
    { "none", Font07x19, Font18x28, Font18x42, Font09x28 },
    { "0x4000 only", Thin07x19, Thin18x28, Thin18x42, Thin09x28 },
} };

// The side marks are 14 pixels wide and three glyph rows high.
inline constexpr int MarkWidth = 14;
inline constexpr std::array<quint8, 6> RightMarkCodes = { 0xE4, 0xE5, 0xE2, 0xE3, 0xE0, 0xE1 };
inline constexpr std::array<quint8, 6> LeftMarkCodes = { 0xDE, 0xDF, 0xDC, 0xDD, 0xDA, 0xDB };

// Resource name of a sheet in a set: "Font09x28_2".
QString SheetName(TFont font, int set);

// Loads sets 0, 1 and 2, builds both side marks from set 2's 9 x 28 sheet,
// loads the underline tile and makes the text set's glyph rows; a slot
// already filled is left as it is. A missing picture raises
// EFontResourceInvalid. Nothing is made later: renders only read the fonts.
void LoadFonts();
// Loads the 17 sheets of one set into their empty slots.
void LoadFontSet(int set);
// Empties every slot: the tile, the left mark, the right mark, sets 2, 1, 0.
void FreeFonts();

// A loaded sheet; a null sheet before LoadFonts.
const TGlyphSheet& Sheet(TFont font, int set);
const QImage& RightMark();
const QImage& LeftMark();
const QImage& UnderlineTile();

// The font a record's print attributes ask for (table above).
TFont SelectFontIndex(quint32 flags);
// Its sheet in the set.
const TGlyphSheet& SelectFont(quint32 flags, int set);

// Scaled glyph size: quadruple before double, never both.
int GlyphWidth(const TGlyphSheet& font, quint32 flags);
int GlyphHeight(const TGlyphSheet& font, quint32 flags);

// Copies the glyph of code with its bottom on baselineY, scaled as the flags
// ask and inverted with 0x2. A glyph that would end past the target's right
// edge is not drawn; x advances by the scaled width either way.
void DrawGlyph(quint8 code, int& x, quint32 flags, int baselineY, QImage& target, const TGlyphSheet& font);

// The glyphs of a sheet in the set as rows of bits, 1 for paper, the
// leftmost pixel in bit 31: CellHeight rows per code, code by code. Made by
// LoadFonts for the text set; empty for the other sets and an empty slot,
// whose glyphs are then copied from the sheet.
const std::vector<quint32>& CellRows(TFont font, int set);
// Whether the glyph of the code is all paper; false without glyph rows.
bool IsBlankCell(TFont font, int set, quint8 code);
// The same for every code at once.
const std::bitset<256>& BlankCells(TFont font, int set);
// DrawGlyph with the sheet of the slot: on a picture in the ink convention
// the glyph is drawn from its rows, as DrawLine does.
void DrawGlyph(quint8 code, int& x, quint32 flags, int baselineY, QImage& target, TFont font, int set);
// The glyphs of the text's bytes side by side from x on, as DrawGlyph one
// after another would draw them, those that would pass the right edge left
// out. Each row of the line is put together from the glyph rows, scaled and
// inverted as the flags ask, and written whole; without glyph rows, or from
// left of the rows, the glyphs are copied from the sheet one by one.
void DrawLine(QByteArrayView text, int x, quint32 flags, int baselineY, const Graphics::MonoImage::TRows& target,
    TFont font, int set);

// The 2 x 3 block of glyphs at 1:1: codes[0] and codes[1] on top, then [2]
// and [3], then [4] and [5].
QImage BuildSideMark(const TGlyphSheet& font, const std::array<quint8, 6>& codes);

} // namespace ProtectedMemory::Viewer::Fonts
