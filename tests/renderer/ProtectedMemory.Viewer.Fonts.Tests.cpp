/*
 * Checks font selection, the loaded glyph sheets and the drawing of glyphs and lines. Flags choose
 * a sheet and a scale, the sheet gives the cell of a code, and the drawing calls copy that cell to
 * a page, which the tests compare pixel by pixel with the sheet or with a second way of drawing.
 * The sheets live in slots shared by the whole process: LoadFonts must have run before a sheet is
 * read, and a test that frees them has to load them again. The table tests read constants and need
 * no loading.
 */
#include "Graphics.MonoImage.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RenderingEngine.Flags.h"

#include <gtest/gtest.h>

namespace Fonts = ProtectedMemory::Viewer::Fonts;
namespace F = RenderingEngine::Flags;
namespace MI = Graphics::MonoImage;

namespace {

class FontsTest : public testing::Test
{
protected:
    // gtest runs this once per suite, and FontChoice inherits it, so LoadFonts is called
    // repeatedly in one process and has to allow that.
    static void SetUpTestSuite() { Fonts::LoadFonts(); }
};

// Whether the page at (x, y) shows the sheet's pixel of the cell, scaled.
bool ShowsCell(
    const QImage& page, int left, int top, const TGlyphSheet& sheet, quint8 code, int sx, int sy, bool inverted = false)
{
    // The page pixel (x, y) of the scaled glyph belongs to the sheet pixel (x / sx, y / sy): with
    // sx = 2, columns 6 and 7 both show sheet column 3. Pixels outside the page are skipped, so a
    // glyph lying wholly off the page would pass; callers that need proof of drawing also count
    // the ink.
    const QRect cell = sheet.CellRect(code);
    for (int y = 0; y < cell.height() * sy; ++y)
        for (int x = 0; x < cell.width() * sx; ++x) {
            // For an inverted glyph, != swaps ink and paper before the comparison.
            const bool ink = MI::IsInk(sheet.Picture(), cell.left() + x / sx, cell.top() + y / sy) != inverted;
            if (page.valid(left + x, top + y) && MI::IsInk(page, left + x, top + y) != ink)
                return false;
        }
    return true;
}

int InkCount(const QImage& page)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            count += MI::IsInk(page, x, y);
    return count;
}

} // namespace

TEST(FontTable, RowsAsThePrinterDefinesThem)
{
    // ASSERT, because the lines below index up to row 16.
    ASSERT_EQ(Fonts::FontRows.size(), 17u);
    // A row's Index equals its place in the table, so a font value can serve as a row number.
    for (size_t i = 0; i < Fonts::FontRows.size(); ++i)
        EXPECT_EQ(size_t(Fonts::FontRows[i].Index), i);
    EXPECT_STREQ(Fonts::FontRows[0].Sheet, "Font07x19");
    EXPECT_EQ(Fonts::FontRows[2].SheetWidth, 161);
    EXPECT_EQ(Fonts::FontRows[2].SheetHeight, 465);
    EXPECT_STREQ(Fonts::FontRows[9].Sheet, "Font26x42");
    EXPECT_EQ(Fonts::FontRows[9].SheetHeight, 689);
    EXPECT_STREQ(Fonts::FontRows[16].Sheet, "Thin26x42");
    // The set number is joined to the sheet's name with an underscore.
    EXPECT_EQ(Fonts::SheetName(Fonts::Thin13x28, 2), "Thin13x28_2");
    ASSERT_EQ(Fonts::FontChoiceRows.size(), 5u);
}

// One row of the flag table: the flags, the font they must select and the size of its cell after
// scaling.
struct TChoiceCase
{
    quint32 Flags;
    Fonts::TFont Font;
    int Width; // scaled glyph
    int Height;

    // gtest finds this by argument lookup and prints the flags of a failing case; without it the
    // struct would appear as raw bytes.
    friend void PrintTo(const TChoiceCase& c, std::ostream* os) { *os << "flags 0x" << std::hex << c.Flags; }
};

class FontChoice : public FontsTest, public testing::WithParamInterface<TChoiceCase>
{
};

TEST_P(FontChoice, SheetAndScaledCell)
{
    const TChoiceCase& c = GetParam();
    // The index and the sheet are selected by separate calls, so both are checked against the same
    // font. The sheet is taken from set 0.
    EXPECT_EQ(Fonts::SelectFontIndex(c.Flags), c.Font) << std::hex << c.Flags;
    const TGlyphSheet& sheet = Fonts::SelectFont(c.Flags, 0);
    EXPECT_EQ(sheet.Name(), Fonts::SheetName(c.Font, 0));
    EXPECT_EQ(Fonts::GlyphWidth(sheet, c.Flags), c.Width) << std::hex << c.Flags;
    EXPECT_EQ(Fonts::GlyphHeight(sheet, c.Flags), c.Height) << std::hex << c.Flags;
}

// Two groups of flags act here. WideSize, TallFont, SmallFont, ThinFont, WideFamily and Indented
// pick another sheet, while the double and quad flags multiply the cell of the sheet picked. In
// the last case WideFamily with WideSize selects the 26 x 28 sheet, and doubling both ways makes
// it 52 x 56.
INSTANTIATE_TEST_SUITE_P(Flags, FontChoice,
    testing::Values(TChoiceCase { 0, Fonts::Font09x28, 9, 28 }, TChoiceCase { F::TallFont, Fonts::Font18x42, 18, 42 },
        TChoiceCase { F::WideSize, Fonts::Font18x28, 18, 28 }, TChoiceCase { F::SmallFont, Fonts::Font07x19, 7, 19 },
        // 0x800000 before 0x400000 before 0x2000.
        TChoiceCase { F::SmallFont | F::WideSize | F::TallFont, Fonts::Font07x19, 7, 19 },
        TChoiceCase { F::WideSize | F::TallFont, Fonts::Font18x28, 18, 28 },
        TChoiceCase { F::ThinFont, Fonts::Thin09x28, 9, 28 },
        TChoiceCase { F::ThinFont | F::TallFont, Fonts::Thin18x42, 18, 42 },
        TChoiceCase { F::ThinFont | F::WideSize, Fonts::Thin18x28, 18, 28 },
        TChoiceCase { F::ThinFont | F::SmallFont, Fonts::Thin07x19, 7, 19 },
        TChoiceCase { F::WideFamily, Fonts::Font13x28, 13, 28 },
        TChoiceCase { F::WideFamily | F::WideSize, Fonts::Font26x28, 26, 28 },
        TChoiceCase { F::WideFamily | F::TallFont, Fonts::Font26x42, 26, 42 },
        TChoiceCase { F::WideFamily | F::SmallFont, Fonts::Font07x19, 7, 19 },
        TChoiceCase { F::WideFamily | F::ThinFont, Fonts::Thin13x28, 13, 28 },
        TChoiceCase { F::WideFamily | F::ThinFont | F::WideSize, Fonts::Thin26x28, 26, 28 },
        TChoiceCase { F::WideFamily | F::ThinFont | F::TallFont, Fonts::Thin26x42, 26, 42 },
        TChoiceCase { F::WideFamily | F::ThinFont | F::SmallFont, Fonts::Thin07x19, 7, 19 },
        // 0x20000 is tested before 0x80000.
        TChoiceCase { F::WideFamily | F::Indented, Fonts::Font13x28, 13, 28 },
        TChoiceCase { F::Indented, Fonts::Font08x28, 8, 28 },
        TChoiceCase { F::Indented | F::ThinFont, Fonts::Font08x28, 8, 28 },
        TChoiceCase { F::Indented | F::WideSize, Fonts::Font16x28, 16, 28 },
        TChoiceCase { F::Indented | F::TallFont, Fonts::Font16x42, 16, 42 },
        // The thin 7 x 19 even without 0x4000.
        TChoiceCase { F::Indented | F::SmallFont, Fonts::Thin07x19, 7, 19 },
        TChoiceCase { F::DoubleWidth, Fonts::Font09x28, 18, 28 },
        TChoiceCase { F::DoubleHeight, Fonts::Font09x28, 9, 56 },
        TChoiceCase { F::QuadWidth, Fonts::Font09x28, 36, 28 }, TChoiceCase { F::QuadHeight, Fonts::Font09x28, 9, 112 },
        // Quadruple wins over double: four times, never eight.
        TChoiceCase { F::QuadWidth | F::DoubleWidth | F::QuadHeight | F::DoubleHeight, Fonts::Font09x28, 36, 112 },
        TChoiceCase { F::WideFamily | F::WideSize | F::DoubleWidth | F::DoubleHeight, Fonts::Font26x28, 52, 56 }));

TEST_F(FontsTest, EveryLoadedSheetHasItsTableCell)
{
    for (const Fonts::TFontRow& row : Fonts::FontRows)
        for (int set = 0; set < Fonts::SetCount; ++set) {
            // Pictures must have exactly the table's size in each set, since cells are cut from
            // them by position.
            const TGlyphSheet& sheet = Fonts::Sheet(row.Index, set);
            EXPECT_EQ(sheet.Picture().size(), QSize(row.SheetWidth, row.SheetHeight)) << row.Sheet << set;
            EXPECT_EQ(sheet.CellWidth(), row.CellWidth) << row.Sheet;
            EXPECT_EQ(sheet.CellHeight(), row.CellHeight) << row.Sheet;
        }
    EXPECT_EQ(Fonts::UnderlineTile().size(), QSize(8, 8));
}

TEST_F(FontsTest, SideMarksAreOneRailEachFromSetTwo)
{
    const QImage& left = Fonts::LeftMark();
    const QImage& right = Fonts::RightMark();
    // The sizes are asserted first, as the loops below read pixels up to column 13 and row 83.
    ASSERT_EQ(left.size(), QSize(14, 84));
    ASSERT_EQ(right.size(), QSize(14, 84));
    // The left mark keeps columns 0-13 of its block, the right one 4-17, so
    // the rails stand two pixels in from the page's edges.
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 14; ++x) {
            EXPECT_EQ(MI::IsInk(left, x, y), x == 2 || x == 3) << "left " << x << "," << y;
            EXPECT_EQ(MI::IsInk(right, x, y), x == 10 || x == 11) << "right " << x << "," << y;
        }
    // The uncut block is two 9-pixel cells wide and three 28-pixel cells high, 18 x 84. Its rail
    // is in columns 14 and 15; less the 4 columns cut off on the left, that gives columns 10 and
    // 11 of the right mark.
    const QImage block = Fonts::BuildSideMark(Fonts::Sheet(Fonts::Font09x28, 2), Fonts::RightMarkCodes);
    EXPECT_EQ(block.size(), QSize(18, 84));
    EXPECT_TRUE(MI::IsInk(block, 14, 0));
    EXPECT_TRUE(MI::IsInk(block, 15, 83));
}

TEST_F(FontsTest, GlyphEndingOnTheRightEdgeIsDrawnOnePastIsNotYetXAdvances)
{
    const TGlyphSheet& font = Fonts::Sheet(Fonts::Font09x28, 0);
    // Two cells wide: a glyph at x = 9 ends at 9 + 9 = 18, exactly the page width, and is drawn.
    QImage page = MI::NewPage(18, 28);
    int x = 9;
    // The fourth argument is the row just below the glyph, so with 28 a cell 28 rows high starts
    // at row 0.
    Fonts::DrawGlyph('H', x, 0, 28, page, font);
    EXPECT_EQ(x, 18);
    EXPECT_TRUE(ShowsCell(page, 9, 0, font, 'H', 1, 1));
    EXPECT_GT(InkCount(page), 0);

    QImage other = MI::NewPage(18, 28);
    // From x = 10 the glyph would end at 19, one pixel past the page, and is left out whole. x
    // still moves on by 9, so the glyphs after it keep their places.
    x = 10;
    Fonts::DrawGlyph('H', x, 0, 28, other, font);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(InkCount(other), 0);
}

TEST_F(FontsTest, ScaledGlyphsAreBlocksOfTheCellsPixels)
{
    const TGlyphSheet& font = Fonts::Sheet(Fonts::Font07x19, 0);
    // The third case sets both width flags, where quad wins with 4, and the fourth scales each
    // direction by its own factor.
    const struct
    {
        quint32 Flags;
        int Sx, Sy;
    } cases[] = { { F::DoubleWidth | F::DoubleHeight, 2, 2 }, { F::QuadWidth | F::QuadHeight, 4, 4 },
        { F::QuadWidth | F::DoubleWidth, 4, 1 }, { F::DoubleWidth | F::QuadHeight, 2, 4 } };
    for (const auto& c : cases) {
        // The glyph fills the page up to the right and bottom edges and leaves 5 columns on the
        // left and 3 rows above. At 2 x 2 the page is 19 x 41, and the top row is 41 - 38 = 3.
        QImage page = MI::NewPage(7 * c.Sx + 5, 19 * c.Sy + 3);
        int x = 5;
        Fonts::DrawGlyph(0xA3, x, c.Flags, page.height(), page, font);
        EXPECT_EQ(x, 5 + 7 * c.Sx);
        EXPECT_TRUE(ShowsCell(page, 5, 3, font, 0xA3, c.Sx, c.Sy)) << std::hex << c.Flags;
        // Nothing left of the glyph or above it.
        QImage outside = page.copy(0, 0, 5, page.height());
        EXPECT_EQ(InkCount(MI::ToInk(outside)), 0);
    }
}

TEST_F(FontsTest, InverseCoversTheWholeCellBlanksIncluded)
{
    const TGlyphSheet& font = Fonts::Sheet(Fonts::Font09x28, 0);
    QImage page = MI::NewPage(24, 28);
    // Both calls share x, which goes from 0 to 9 and then to 18, so the cells touch without a gap.
    int x = 0;
    Fonts::DrawGlyph(' ', x, F::Inverse, 28, page, font);
    Fonts::DrawGlyph('A', x, F::Inverse, 28, page, font);
    // Two cells, the blank one solid black; right of them the page stays white.
    for (int y = 0; y < 28; ++y)
        for (int px = 0; px < 9; ++px)
            ASSERT_TRUE(MI::IsInk(page, px, y)) << px << "," << y;
    // The last argument makes ShowsCell expect paper where the sheet has ink, and ink where it has
    // paper.
    EXPECT_TRUE(ShowsCell(page, 9, 0, font, 'A', 1, 1, true));
    for (int y = 0; y < 28; ++y)
        for (int px = 18; px < 24; ++px)
            ASSERT_FALSE(MI::IsInk(page, px, y)) << px << "," << y;
}

TEST_F(FontsTest, GlyphsAreClippedLeftOfZeroAndPastTheBottom)
{
    const TGlyphSheet& font = Fonts::Sheet(Fonts::Font09x28, 0);
    QImage page = MI::NewPage(12, 20);
    // Starting at -4, the glyph loses its first four columns; the other five land in page columns
    // 0 to 4, and x ends at 5.
    int x = -4;
    // Baseline 8 rows below the page: only the cell's top 20 rows show.
    Fonts::DrawGlyph('W', x, 0, 28, page, font);
    EXPECT_EQ(x, 5);
    // The same glyph uncut on a page of its own. Page column px must show its column px + 4, and
    // from column 5 on the page must be white.
    QImage reference = MI::NewPage(9, 28);
    font.Draw(reference, 'W', 0, 0);
    for (int y = 0; y < 20; ++y)
        for (int px = 0; px < 12; ++px)
            ASSERT_EQ(MI::IsInk(page, px, y), px < 5 && MI::IsInk(reference, px + 4, y)) << px << "," << y;
    EXPECT_GT(InkCount(page), 0);
}

// The slot's row copy draws what the sheet's pixel copy draws: every code,
// every position within a byte, scaled or not, inverted or not, on the
// page's last rows too.
TEST_F(FontsTest, RowCopyDrawsWhatThePixelCopyDraws)
{
    // Cells narrower than a byte, a little wider than one, and several bytes wide, so a row may
    // lie within one byte or run across up to five.
    for (const Fonts::TFont font : { Fonts::Font07x19, Fonts::Font09x28, Fonts::Font26x42 }) {
        const TGlyphSheet& sheet = Fonts::Sheet(font, 0);
        for (const quint32 flags : { quint32(0), F::Inverse, F::DoubleWidth | F::DoubleHeight,
                 F::QuadWidth | F::Inverse, F::DoubleWidth | F::QuadHeight }) {
            // Eight glyphs starting at offset 7 at most end at 7 + 8 widths, which fits in 8
            // widths + 11. No glyph is therefore dropped at the right edge, which would leave
            // nothing to compare.
            QImage fast = MI::NewPage(8 * Fonts::GlyphWidth(sheet, flags) + 11, Fonts::GlyphHeight(sheet, flags) + 3);
            QImage slow = fast.copy();
            int fastX = 0;
            int slowX = 0;
            for (int code = 0; code < 256; ++code) {
                // Restart at each bit position within a byte, at the bottom.
                if (code % 8 == 0)
                    fastX = slowX = code / 8 % 8;
                // This overload takes a font and a set and uses the slot; the next call takes the
                // sheet itself. The pages are not cleared between groups of eight codes, so later
                // glyphs also have to replace what earlier ones left.
                Fonts::DrawGlyph(quint8(code), fastX, flags, fast.height(), fast, font, 0);
                Fonts::DrawGlyph(quint8(code), slowX, flags, slow.height(), slow, sheet);
                ASSERT_EQ(fastX, slowX);
                // Comparing the whole page after each glyph makes the first wrong code the one
                // reported.
                ASSERT_EQ(fast, slow) << int(font) << " code " << code << " flags " << flags;
            }
        }
    }
    EXPECT_TRUE(Fonts::IsBlankCell(Fonts::Font09x28, 0, ' '));
    EXPECT_FALSE(Fonts::IsBlankCell(Fonts::Font09x28, 0, 'A'));
}

// A line drawn whole is the glyphs drawn one by one: over what was on the
// page, from any bit of a byte, cut at the right edge.
TEST_F(FontsTest, ALineIsItsGlyphsOneByOne)
{
    // The blank after \xe6 ends the escape, which would otherwise take in any hex digits that
    // follow. The escapes are codes above 127, so sign extension of char would show as a wrong
    // glyph.
    const QByteArray text = "Za\xbf\xf3\xb3\xe6 W@#";
    for (const quint32 flags : { quint32(0), F::Inverse | F::DoubleWidth, F::QuadWidth | F::QuadHeight }) {
        const TGlyphSheet& sheet = Fonts::Sheet(Fonts::Font09x28, 0);
        // The ten glyphs end at 5 + 90 = 95 plain and at 5 + 180 = 185 doubled. At quad width the
        // fifth ends at 185 and the sixth would end at 221, past 203, so that case covers the cut.
        QImage line = MI::NewPage(203, Fonts::GlyphHeight(sheet, flags) + 2);
        // Ink under the line, which its cells replace.
        for (int y = 0; y < line.height(); y += 3)
            for (int x = 0; x < line.width(); x += 2)
                line.setPixel(x, y, 0);
        // copy() duplicates the pixels, so the two ways of drawing start from the same ink and
        // cannot affect each other.
        QImage glyphs = line.copy();
        const int startX = 5;
        // The bottom is height - 1 on a page two rows taller than the glyphs, so row 0 and the
        // last row must keep their old ink.
        Fonts::DrawLine(text, startX, flags, line.height() - 1, MI::RowsOf(line), Fonts::Font09x28, 0);
        int x = startX;
        for (const char code : text)
            Fonts::DrawGlyph(quint8(code), x, flags, glyphs.height() - 1, glyphs, sheet);
        EXPECT_EQ(line, glyphs) << std::hex << flags;
    }
}

TEST(FontsLifecycle, FreeEmptiesEverySlotAndLoadFillsThemAgain)
{
    Fonts::LoadFonts();
    // This QImage keeps its pixels after FreeFonts, because QImage shares its data by reference
    // count.
    const QImage before = Fonts::Sheet(Fonts::Thin26x42, 1).Picture();
    Fonts::FreeFonts();
    EXPECT_TRUE(Fonts::Sheet(Fonts::Font09x28, 0).IsNull());
    EXPECT_TRUE(Fonts::Sheet(Fonts::Thin26x42, 2).IsNull());
    EXPECT_TRUE(Fonts::RightMark().isNull());
    EXPECT_TRUE(Fonts::LeftMark().isNull());
    EXPECT_TRUE(Fonts::UnderlineTile().isNull());
    // Needed beyond this test as well: the slots serve the whole process, and a suite that loaded
    // its fonts earlier does not load them again before each test.
    Fonts::LoadFonts();
    EXPECT_EQ(Fonts::Sheet(Fonts::Thin26x42, 1).Picture(), before);
    EXPECT_FALSE(Fonts::LeftMark().isNull());
}
