/*
 * Checks how one printout line is measured and painted, using exact pixel values. Small helpers
 * build a line from a kind, a text and a set of flags and paint it into a new image. The tests
 * compare sizes and sampled pixels with worked-out numbers, or paint the line twice with one thing
 * changed and look at the columns that differ. The expected values rest on the paper width: 64
 * columns of 9 pixels give 576, 42 give 378, and the wide flag moves plain text to 13-pixel cells.
 * Codes and graphics add a caption in 7 by 19 pixel cells below the picture.
 */
#include "Operations.Views.PrintoutRender.h"

#include "Graphics.MonoImage.h"
#include "ZbarReader.h"

#include <gtest/gtest.h>
#include <QColor>

namespace Render = Operations::Views::PrintoutRender;

namespace {

// Takes pointers to the flag members, so a test case lists only the flags it turns on and the rest
// keep the values of a newly made attribute set.
TNonFiscalLineAttrs Attrs(std::initializer_list<bool TNonFiscalLineAttrs::*> set)
{
    TNonFiscalLineAttrs attrs;
    for (auto field : set)
        attrs.*field = true;
    return attrs;
}

TPrintoutLine RenderLine(TPrintoutLineKind kind, const QString& text, const TNonFiscalLineAttrs& attrs = {})
{
    TPrintoutLine line;
    line.Kind = kind;
    line.Text = text;
    line.Attrs = attrs;
    return line;
}

// The image starts null, so the size and format that the tests read are those set by DrawLine. A
// caret of -1 paints no caret, which gives the caret tests their picture to compare against.
QImage Draw(const TPrintoutLine& line, int columns = 64, bool wide = false, int caret = -1,
    const QImage& graphic = QImage(), const QString& note = QString(), const TPrintoutCodeParams& params = {})
{
    QImage bitmap;
    Render::DrawLine(bitmap, line, columns, wide, caret, graphic, note, params);
    return bitmap;
}

// Matches pure black only; a grey or smoothed pixel counts as not black. qRgb sets full alpha,
// which is also what pixel() reports for an image without an alpha channel.
bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// The columns where two pictures of the same size differ.
QList<int> DifferingColumns(const QImage& a, const QImage& b)
{
    // Columns are added from left to right, so first() and last() give the horizontal extent of
    // the difference. Identical pictures give an empty list, and callers must rule that out before
    // calling first().
    QList<int> columns;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // One differing pixel settles the column; leaving the inner loop here keeps each
                // column in the list once.
                columns.append(x);
                break;
            }
    return columns;
}

} // namespace

TEST(PrintoutRenderSheets, EachAliasedSheetHasTheCellOfTheMeasureTable)
{
    for (const auto& cell : Documents::PrintoutLines::GlyphCells) {
        for (const char* name : { cell.Sheet, cell.ThinSheet }) {
            SCOPED_TRACE(name);
            const TGlyphSheet& sheet = Render::SheetByName(QString::fromLatin1(name));
            EXPECT_EQ(sheet.CellWidth(), cell.Width);
            EXPECT_EQ(sheet.CellHeight(), cell.Height);
            // A sheet is a 16 by 16 grid of cells with a one-pixel line around each cell, shared
            // between neighbours. A 9 by 28 cell therefore needs 16 * 10 + 1 = 161 by 16 * 29 + 1
            // = 465 pixels.
            EXPECT_EQ(sheet.Picture().width(), 16 * (cell.Width + 1) + 1);
            EXPECT_EQ(sheet.Picture().height(), 16 * (cell.Height + 1) + 1);
        }
    }
    const QImage& tile = Render::UnderlineTile();
    // Must stop the test on a wrong size, since the loop below reads all 64 pixels by position.
    ASSERT_EQ(tile.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Graphics::MonoImage::IsInk(tile, x, y), (y == 3 || y == 4) && x >= 2 && x <= 5) << x << "," << y;
}

// The cases set two flags at once to fix which wins: Small beats Bold even on wide paper, and Bold
// beats Large. Font2 swaps in the thin sheet of the same cell size.
TEST(PrintoutRenderSheets, ChoiceFollowsSmallThenBoldThenLarge)
{
    using A = TNonFiscalLineAttrs;
    struct TCase
    {
        TNonFiscalLineAttrs Attrs;
        bool Wide;
        const char* Sheet;
    } cases[] = {
        { Attrs({}), false, "Font09x28_0" },
        { Attrs({}), true, "Font13x28_0" },
        { Attrs({ &A::Small, &A::Bold }), true, "Font07x19_0" },
        { Attrs({ &A::Bold, &A::Large }), false, "Font18x42_0" },
        { Attrs({ &A::Bold }), true, "Font26x42_0" },
        { Attrs({ &A::Large }), false, "Font18x28_0" },
        { Attrs({ &A::Large, &A::Font2 }), true, "Thin26x28_0" },
        { Attrs({ &A::Font2 }), false, "Thin09x28_0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render::GlyphSheet(c.Attrs, c.Wide).Name(), QString::fromLatin1(c.Sheet)) << c.Sheet;
}

TEST(PrintoutRenderMeasures, LineHeightPerKindAndProfile)
{
    using A = TNonFiscalLineAttrs;
    TPrintoutCodeParams noDots;
    noDots.DotsPerLine = 0;
    TPrintoutCodeParams narrow;
    narrow.DotsPerLine = 384;
    // Both images are left unpainted because the expected heights follow from their dimensions
    // alone.
    QImage wideGraphic(1000, 500, QImage::Format_RGB888);
    QImage smallGraphic(100, 50, QImage::Format_RGB888);
    // Text height is the cell height times the height factor: bold 42 * 2 = 84, small 19 * 4 = 76.
    // For codes and graphics the 19 added is one caption row. The barcode's 100 pixels shrink with
    // the paper, 100 * 378 / 384 = 98, and become 144 when the dots per line are 0. A graphic
    // wider than the paper keeps its proportions, so 1000 by 500 becomes 576 by 288, while a
    // smaller one is not enlarged.
    struct TCase
    {
        const char* Name;
        TPrintoutLine Line;
        int Columns;
        bool Wide;
        QImage Graphic;
        TPrintoutCodeParams Params;
        int Height;
    } cases[] = {
        { "plain", RenderLine(plkText, "A"), 64, false, {}, {}, 28 },
        { "bold double height", RenderLine(plkText, "A", Attrs({ &A::Bold, &A::DoubleHeight })), 64, false, {}, {},
            84 },
        { "small quad height", RenderLine(plkText, "A", Attrs({ &A::Small, &A::QuadHeight })), 42, false, {}, {}, 76 },
        { "large wide", RenderLine(plkText, "A", Attrs({ &A::Large })), 44, true, {}, {}, 28 },
        { "underline", RenderLine(plkUnderline, "", Attrs({ &A::Bold })), 64, false, {}, {}, 8 },
        { "empty ignores attributes", RenderLine(plkEmpty, "", Attrs({ &A::Bold, &A::QuadHeight })), 64, false, {}, {},
            28 },
        { "QR blank: 3/5 of the paper", RenderLine(plkQRCode, " "), 64, false, {}, {}, 576 * 3 / 5 + 19 },
        { "QR version 1 at H", RenderLine(plkQRCode, "HELLO"), 64, false, {}, {}, 25 * 4 + 19 },
        { "barcode", RenderLine(plkBarcode, "ABC"), 64, false, {}, {}, 100 + 19 },
        { "barcode on 57 mm", RenderLine(plkBarcode, "ABC"), 42, false, {}, narrow, 98 + 19 },
        { "barcode without dots", RenderLine(plkBarcode, "ABC"), 64, false, {}, noDots, 144 + 19 },
        { "graphic without picture", RenderLine(plkGraphic, "3"), 64, false, {}, {}, 144 + 19 },
        { "graphic narrowed", RenderLine(plkGraphic, "3"), 64, false, wideGraphic, {}, 288 + 19 },
        { "graphic kept", RenderLine(plkGraphic, "3"), 44, false, smallGraphic, {}, 50 + 19 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render::LineHeight(c.Line, c.Columns, c.Wide, c.Graphic, QString(), c.Params), c.Height) << c.Name;
}

TEST(PrintoutRenderMeasures, CaptionRowsGrowAtAnExactMultiple)
{
    // A row holds as many 7-pixel cells as fit whole: 576 / 7 = 82, 572 / 7 = 81 on 44 wide
    // columns, 378 / 7 = 54. The row count is the length divided by that, plus one, so 82
    // characters already give 2 rows, 164 give 3, and an empty text still takes one.
    struct TCase
    {
        int Length;
        int Columns;
        bool Wide;
        int Rows;
    } cases[] = {
        { 0, 64, false, 1 },
        { 81, 64, false, 1 },
        { 82, 64, false, 2 },
        { 164, 64, false, 3 },
        { 80, 44, true, 1 },
        { 81, 44, true, 2 },
        { 54, 42, false, 2 },
    };
    for (const auto& c : cases) {
        const QString text(c.Length, QLatin1Char('x'));
        EXPECT_EQ(Render::CaptionRows(text, c.Columns, c.Wide), c.Rows) << c.Length;
        EXPECT_EQ(Render::CaptionHeight(text, c.Columns, c.Wide), 19 * c.Rows) << c.Length;
    }
    // The prefix and the note belong to graphics only; a QR code's caption is its bare text, even
    // when a note is passed.
    EXPECT_EQ(
        Render::CaptionText(RenderLine(plkGraphic, "3"), " - NIEZAPROGRAMOWANA"), "GRAFIKA 3 - NIEZAPROGRAMOWANA");
    EXPECT_EQ(Render::CaptionText(RenderLine(plkQRCode, "abc"), " - x"), "abc");
}

TEST(PrintoutRenderQR, ModuleSizeFollowsThePrintersDots)
{
    // The scale is in printer dots and is converted to paper pixels with rounding: 4 * 378 / 384 =
    // 3.94 gives 4, and 3 * 396 / 384 = 3.09 gives 3. A scale of 0 or an unknown dot count of 0
    // still yields one pixel per module.
    struct TCase
    {
        int Paper;
        int Dots;
        int Scale;
        int ModulePixels;
    } cases[] = {
        { 576, 576, 4, 4 },
        { 378, 384, 4, 4 },
        { 396, 384, 3, 3 },
        { 576, 576, 0, 1 },
        { 576, 0, 4, 1 },
        // 25 modules of 30 pixels overflow 576: as many as fit.
        { 576, 576, 30, 23 },
    };
    for (const auto& c : cases) {
        TPrintoutCodeParams params;
        params.Codes.QRScale = c.Scale;
        params.DotsPerLine = c.Dots;
        int modules = 0;
        int pixels = 0;
        ASSERT_TRUE(Render::QRLayout("HELLO", params, c.Paper, modules, pixels));
        // The count includes a margin of two modules on each side: the smallest symbol has 21
        // modules, and 21 + 4 = 25.
        EXPECT_EQ(modules, 25);
        EXPECT_EQ(pixels, c.ModulePixels) << c.Paper << " " << c.Dots << " " << c.Scale;
    }
    // Starting from -1 proves that a failed layout of blank text writes 0 to the module count
    // instead of leaving it alone.
    int modules = -1;
    int pixels = -1;
    EXPECT_FALSE(Render::QRLayout("   ", {}, 576, modules, pixels));
    EXPECT_EQ(modules, 0);
}

TEST(PrintoutRenderQR, VersionNineIsTheLargestPerLevel)
{
    // The longest text of one repeated letter per level, found by encoding:
    // it gives version 9 and one more letter gives nothing.
    int previous = 0;
    for (int level = 0; level < 4; ++level) {
        int longest = 0;
        // Tries one letter more than the length known to work, so the loop ends with the last
        // length that still encodes. It relies on a count of 0 for text that is too long.
        while (Render::QRModuleCount(QString(longest + 1, QLatin1Char('q')), level, 0) > 0)
            ++longest;
        EXPECT_GT(longest, 0);
        // A higher level spends more of the symbol on error correction, so the limit must fall
        // from level to level. Level 0 has nothing to compare with.
        if (level > 0) {
            EXPECT_LT(longest, previous) << level;
        }
        previous = longest;
        // Version 9 has 53 modules, and 53 + 4 for the margins is 57.
        EXPECT_EQ(Render::QRModuleCount(QString(longest, QLatin1Char('q')), level, 0), 57) << level;
        TPrintoutCodeParams params;
        params.Codes.QRErrorLevel = level;
        EXPECT_TRUE(Render::QRFits(QString(longest, QLatin1Char('q')), params));
        EXPECT_FALSE(Render::QRFits(QString(longest + 1, QLatin1Char('q')), params));
    }
    // Levels and versions outside the printer's range are clamped.
    EXPECT_EQ(Render::QRModuleCount("a", 9, 0), Render::QRModuleCount("a", 3, 0));
    EXPECT_EQ(Render::QRModuleCount("a", -2, 0), Render::QRModuleCount("a", 0, 0));
    // The third argument is a minimum version: 25 is cut to 9, giving 57 modules, and 4 gives 33 +
    // 4 = 37 although one letter would fit a smaller symbol. Blank text stays at 0 whatever
    // version is asked for.
    EXPECT_EQ(Render::QRModuleCount("a", 0, 25), 57);
    EXPECT_EQ(Render::QRModuleCount("a", 0, 4), 37);
    EXPECT_EQ(Render::QRModuleCount("  ", 0, 4), 0);
    // Mixed mode: digits pack tighter than bytes.
    EXPECT_GT(Render::QRModuleCount(QString(300, QLatin1Char('7')), 0, 0), 0);
    // Blank text counts as fitting although it has no modules, so a module count of 0 alone does
    // not mean the text is too long.
    EXPECT_TRUE(Render::QRFits(" ", {}));
}

TEST(PrintoutRenderDraw, TextIsFittedToTheLine)
{
    using A = TNonFiscalLineAttrs;
    const auto quad = Attrs({ &A::QuadWidth });
    // 16 characters of 36 pixels on 64 columns.
    EXPECT_EQ(
        Draw(RenderLine(plkText, "ABCDEFGHIJKLMNOPQRST", quad)), Draw(RenderLine(plkText, "ABCDEFGHIJKLMNOP", quad)));
    // With 16 cells on the line, ten letters centre at (16 - 10) / 2 = 3 and end in cell 12;
    // aligned right they start at 6. One normal letter on 64 columns lands at 63 / 2 = 31, the odd
    // cell being left on the right.
    struct TCase
    {
        TNonFiscalLineAttrs Attrs;
        QString Text;
        int FirstColumn; // where the ink starts, in cells
        int LastColumn;
    } cases[] = {
        { quad, "MMMMMMMMMM", 0, 9 },
        { Attrs({ &A::QuadWidth, &A::Center }), "MMMMMMMMMM", 3, 12 },
        { Attrs({ &A::QuadWidth, &A::Right }), "MMMMMMMMMM", 6, 15 },
        { Attrs({ &A::Center }), "M", 31, 31 },
    };
    for (const auto& c : cases) {
        const QImage image = Draw(RenderLine(plkText, c.Text, c.Attrs));
        // Subtracting the same line without text leaves only the glyphs' ink, so the background
        // does not count.
        const QList<int> ink = DifferingColumns(image, Draw(RenderLine(plkText, "", c.Attrs)));
        ASSERT_FALSE(ink.isEmpty());
        const int cell = Documents::PrintoutLines::TextCellWidth(c.Attrs, false);
        EXPECT_EQ(ink.first() / cell, c.FirstColumn) << c.Text.toStdString();
        EXPECT_EQ(ink.last() / cell, c.LastColumn) << c.Text.toStdString();
    }
}

TEST(PrintoutRenderDraw, InverseUnderlinePlaceholderAndFrame)
{
    using A = TNonFiscalLineAttrs;
    // An inverse line without text must be black up to the last pixel on both paper widths, not
    // just behind characters.
    for (int columns : { 64, 42 }) {
        const QImage band = Draw(RenderLine(plkText, "", Attrs({ &A::Inverse, &A::DoubleHeight })), columns);
        ASSERT_EQ(band.size(), QSize(Render::PaperWidthPixels(columns, false), 56));
        EXPECT_EQ(band.format(), QImage::Format_RGB888);
        bool allBlack = true;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x)
                allBlack = allBlack && IsBlack(band, x, y);
        EXPECT_TRUE(allBlack) << columns;
    }

    const QImage underline = Draw(RenderLine(plkUnderline, ""));
    EXPECT_EQ(underline.size(), QSize(576, 8));
    // The 8-pixel tile repeats over the full width with ink at offsets 2 to 5, so the last tile,
    // starting at 568, covers 570 to 573.
    for (int x : { 2, 5, 10, 13, 570, 573 })
        EXPECT_TRUE(IsBlack(underline, x, 3) && IsBlack(underline, x, 4)) << x;
    for (int x : { 1, 6, 7, 8, 9, 574 })
        EXPECT_FALSE(IsBlack(underline, x, 3)) << x;
    EXPECT_FALSE(IsBlack(underline, 3, 2));

    // The hatched box of a blank QR code: frame 96..480 by 0..345, hatching
    // every 115 pixels; right and bottom edges and last points are left.
    const QImage box = Draw(RenderLine(plkQRCode, ""));
    // The hatching runs down to the left along lines where x + y is 96 plus a multiple of 115. The
    // point 97,114 lies on the first, with sum 211. The fourth has sum 556: it starts at 480,76,
    // one pixel right of the frame, passes 212,344 and leaves out its end point 211,345.
    struct TPoint
    {
        int X;
        int Y;
        bool Black;
    } boxPoints[] = {
        { 96, 0, true },
        { 479, 0, true },
        { 480, 0, false },
        { 479, 344, true },
        { 96, 345, false },
        { 211, 0, true },
        { 97, 114, true },
        { 480, 76, true },
        { 212, 344, true },
        { 211, 345, false },
        { 95, 10, false },
    };
    for (const auto& p : boxPoints)
        EXPECT_EQ(IsBlack(box, p.X, p.Y), p.Black) << p.X << "," << p.Y;

    // A barcode with a Polish letter gets the box and keeps its caption.
    const QImage polish = Draw(RenderLine(plkBarcode, QStringLiteral("Łódź")));
    EXPECT_TRUE(IsBlack(polish, 96, 0));
    EXPECT_FALSE(DifferingColumns(polish, Draw(RenderLine(plkBarcode, QStringLiteral("     ")))).isEmpty());

    const QImage frame = Draw(RenderLine(plkGraphic, "3"), 64, false, -1, QImage(), " - NIEZAPROGRAMOWANA");
    // Without a picture a graphic gets a frame 384 pixels wide and 144 high. Row 144 already
    // belongs to the caption, and the sampled point inside the frame is not black.
    struct TPoint framePoints[] = {
        { 96, 0, true },
        { 479, 143, true },
        { 480, 0, false },
        { 96, 144, false },
        { 300, 70, false },
    };
    for (const auto& p : framePoints)
        EXPECT_EQ(IsBlack(frame, p.X, p.Y), p.Black) << p.X << "," << p.Y;
}

TEST(PrintoutRenderDraw, GraphicsAreFittedAndCentred)
{
    QImage small(100, 50, QImage::Format_RGB888);
    small.fill(Qt::red);
    QImage large(1152, 200, QImage::Format_RGB888);
    large.fill(Qt::blue);
    // The small picture keeps its size and starts at (576 - 100) / 2 = 238. The large one is
    // halved to 576 by 100, so it fills the full width and ends in row 99.
    struct TCase
    {
        QImage Graphic;
        int Left;
        int Right; // last painted column
        int Bottom; // last painted row
    } cases[] = {
        { small, 238, 337, 49 },
        { large, 0, 575, 99 },
    };
    for (const auto& c : cases) {
        const QImage image = Draw(RenderLine(plkGraphic, "1"), 64, false, -1, c.Graphic);
        const QRgb colour = c.Graphic.pixel(0, 0);
        EXPECT_EQ(image.pixel(c.Left, 0), colour);
        EXPECT_EQ(image.pixel(c.Right, c.Bottom), colour);
        // The neighbouring pixel is read only where it exists; a picture as wide as the paper has
        // none on either side.
        if (c.Left > 0) {
            EXPECT_NE(image.pixel(c.Left - 1, 0), colour);
        }
        if (c.Right < 575) {
            EXPECT_NE(image.pixel(c.Right + 1, 0), colour);
        }
        EXPECT_NE(image.pixel(c.Left, c.Bottom + 1), colour);
    }
}

TEST(PrintoutRenderCaret, CaretAndHitTestPerAlignmentAndKind)
{
    using A = TNonFiscalLineAttrs;
    // Text positions are cell numbers after alignment: four centred characters start at (64 - 4) /
    // 2 = 30, so caret 1 is at 9 * 31. A caret may stand beyond the text, but a hit there returns
    // the text length, and caret 64 is held at pixel 575 instead of 576. A one-row caption is
    // centred, (82 - 5) / 2 = 38 for HELLO, while a longer one starts at the left edge, so caret
    // 85 is cell 85 - 82 = 3 of the second row.
    struct TCase
    {
        const char* Name;
        TPrintoutLine Line;
        QString Note;
        int Caret;
        int CaretX;
        int HitX;
        int HitY;
        int HitColumn;
    } cases[] = {
        { "plain", RenderLine(plkText, "ABCD"), {}, 2, 18, 9 * 2 + 4, 3, 2 },
        { "plain beyond the text", RenderLine(plkText, "ABCD"), {}, 9, 81, 500, 0, 4 },
        { "centre", RenderLine(plkText, "ABCD", Attrs({ &A::Center })), {}, 1, 9 * 31, 9 * 31, 0, 1 },
        { "right", RenderLine(plkText, "ABCD", Attrs({ &A::Right })), {}, 2, 9 * 62, 9 * 62, 0, 2 },
        { "large", RenderLine(plkText, "ABCD", Attrs({ &A::Large })), {}, 3, 54, 40, 0, 2 },
        { "caret stays on paper", RenderLine(plkText, QString(70, 'x')), {}, 64, 575, 0, 0, 0 },
        { "underline", RenderLine(plkUnderline, ""), {}, 0, 0, 100, 0, 0 },
        { "QR one centred row", RenderLine(plkQRCode, "HELLO"), {}, 2, 7 * 40, 7 * 40, 110, 2 },
        { "barcode second row", RenderLine(plkBarcode, QString(90, 'b')), {}, 85, 7 * 3, 7 * 3, 119 + 19 - 1, 85 },
        { "barcode first row", RenderLine(plkBarcode, QString(90, 'b')), {}, 5, 35, 35, 100, 5 },
        // The caret follows the caption with its prefix and note, the hit
        // test only the graphic's index.
        { "graphic", RenderLine(plkGraphic, "3"), " - NIEZAPROGRAMOWANA", 1, 7 * (9 + 26), 7 * 41, 150, 1 },
        { "graphic hit left of the index", RenderLine(plkGraphic, "3"), " - NIEZAPROGRAMOWANA", 0, 7 * (8 + 26), 7 * 35,
            150, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage with = Draw(c.Line, 64, false, c.Caret, QImage(), c.Note);
        const QImage without = Draw(c.Line, 64, false, -1, QImage(), c.Note);
        // The two pictures differ only in the caret, so the first differing column is its left
        // edge.
        const QList<int> columns = DifferingColumns(with, without);
        ASSERT_FALSE(columns.isEmpty());
        EXPECT_EQ(columns.first(), c.CaretX);
        EXPECT_EQ(Render::ColumnAtPoint(c.Line, c.HitX, c.HitY, 64, false, {}), c.HitColumn);
    }
}

TEST(PrintoutRenderCaret, CodeCaretIsOneCaptionRowHigh)
{
    const TPrintoutLine line = RenderLine(plkBarcode, QString(90, 'b'));
    // The bars take 100 pixels and the first caption row 100 to 118. Caret 85 therefore falls in
    // the second row, three cells in at x = 21, and must leave row 118 above it untouched.
    const QImage with = Draw(line, 64, false, 85);
    const QImage without = Draw(line, 64, false, -1);
    // Second caption row: 119 + 19 high, the row from 119 to 137.
    EXPECT_TRUE(IsBlack(with, 21, 119) && IsBlack(with, 22, 137));
    EXPECT_EQ(with.pixel(21, 118), without.pixel(21, 118));
}

TEST(PrintoutRenderCodes, ScannerReadsTheDrawnCodes)
{
    for (int columns : { 64, 42 }) {
        TPrintoutCodeParams params;
        // On 42 columns the paper is 378 pixels for 384 dots, so the codes are also read back
        // where dots and pixels do not match one to one.
        params.DotsPerLine = columns == 64 ? 576 : 384;
        const QString url = QStringLiteral("https://example.com/?id=Abc123");
        const auto qr = ZbarReader::Decode(Draw(RenderLine(plkQRCode, url), columns, false, -1, {}, {}, params));
        // Exactly one symbol must be found before its fields are read; on failure the test ends
        // here and the remaining width is not tried.
        ASSERT_EQ(qr.size(), 1u) << columns;
        EXPECT_EQ(qr[0].Type, "QR-Code");
        EXPECT_EQ(qr[0].Data, url.toUtf8());

        const auto bars
            = ZbarReader::Decode(Draw(RenderLine(plkBarcode, "Code-128 b"), columns, false, -1, {}, {}, params), 16, 3);
        ASSERT_EQ(bars.size(), 1u) << columns;
        EXPECT_EQ(bars[0].Type, "CODE-128");
        EXPECT_EQ(bars[0].Data, QByteArray("Code-128 b"));
    }
}
