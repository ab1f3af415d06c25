/*
 * Loads the font sheets from the program's resources and checks them pixel by pixel: the grid, the
 * blank cells, how the three sets of a font relate, and scaled drawing. SheetCases feeds both the
 * expected resource listing and the parameterised CommittedSheet test, so adding or removing a
 * sheet means changing its row there. The cell helpers rely on CellRect, whose own numbers are
 * pinned by a separate test.
 */
#include "Graphics.GlyphSheet.h"
#include "Graphics.MonoImage.h"

#include <gtest/gtest.h>
#include <QDir>

namespace MI = Graphics::MonoImage;

namespace {

struct TSheetCase
{
    // The resource name without its set suffix: the tests append _0, _1 or _2. It also names the
    // test instance, so it must be unique and hold just letters, digits and underscores.
    const char* Name;
    int CellWidth;
    int CellHeight;

    friend void PrintTo(const TSheetCase& c, std::ostream* os) { *os << c.Name; }
};

// The printer's sheets and their cells.
constexpr TSheetCase SheetCases[] = {
    { "Font07x19", 7, 19 },
    { "Font08x28", 8, 28 },
    { "Font09x28", 9, 28 },
    { "Font13x28", 13, 28 },
    { "Font16x28", 16, 28 },
    { "Font18x28", 18, 28 },
    { "Font16x42", 16, 42 },
    { "Font18x42", 18, 42 },
    { "Font26x28", 26, 28 },
    { "Font26x42", 26, 42 },
    { "Thin07x19", 7, 19 },
    { "Thin09x28", 9, 28 },
    { "Thin13x28", 13, 28 },
    { "Thin18x28", 18, 28 },
    { "Thin18x42", 18, 42 },
    { "Thin26x28", 26, 28 },
    { "Thin26x42", 26, 42 },
};

// The space and below, and the bytes whose Windows-1250 character is a
// control (DEL and the five undefined bytes).
bool IsBlankCode(int code)
{
    return code <= 0x20 || code == 0x7F || code == 0x81 || code == 0x83 || code == 0x88 || code == 0x90 || code == 0x98;
}

bool CellIsBlank(const TGlyphSheet& sheet, int code)
{
    const QRect cell = sheet.CellRect(quint8(code));
    // QRect's bottom and right are the last row and column inside the rectangle, hence <= in both
    // loops.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (MI::IsInk(sheet.Picture(), x, y))
                return false;
    return true;
}

bool CellsEqual(const TGlyphSheet& a, const TGlyphSheet& b, int code)
{
    // The rectangle comes from a alone and is used on both pictures, so the two sheets must have
    // equal cell sizes, as the sets of one font do.
    const QRect cell = a.CellRect(quint8(code));
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (MI::IsInk(a.Picture(), x, y) != MI::IsInk(b.Picture(), x, y))
                return false;
    return true;
}

// The side-mark pieces of set 2: a rail two pixels wide down the whole cell,
// in the outer cell of each 2 x 3 block.
QList<int> RailColumns(int code, int cellWidth)
{
    // Columns count from the cell's left edge. In a cell 9 wide the left rail is at 2 and 3 and
    // the right one at 5 and 6. Other codes get an empty list, which the caller reads as a cell
    // without ink.
    if (code == 0xDA || code == 0xDC || code == 0xDE)
        return { 2, 3 };
    if (code == 0xE1 || code == 0xE3 || code == 0xE5)
        return { cellWidth - 4, cellWidth - 3 };
    return {};
}

class CommittedSheet : public testing::TestWithParam<TSheetCase>
{
};

} // namespace

TEST(GlyphSheets, TheProgramCarriesExactlyTheSheetsOfThreeSetsAndTheTile)
{
    QStringList expected { "Underline.png" };
    for (const TSheetCase& sheet : SheetCases)
        for (int set = 0; set < 3; ++set)
            expected << QString("%1_%2.png").arg(sheet.Name).arg(set);
    // The list comparison depends on order and Underline.png was put in first, so the expected
    // names are sorted to match the directory listing. Seventeen sheets in three sets plus the
    // tile make 52 files; an extra file fails as surely as a lacking one.
    expected.sort();
    EXPECT_EQ(QDir(":/fonts").entryList(QDir::Files, QDir::Name), expected);
}

TEST_P(CommittedSheet, GeometryGridBlankCodesAndSets)
{
    const TSheetCase& c = GetParam();
    // The index in this array is the set number, which the comparisons further down rely on.
    const TGlyphSheet sets[] = { TGlyphSheet::Load(QString("%1_0").arg(c.Name)),
        TGlyphSheet::Load(QString("%1_1").arg(c.Name)), TGlyphSheet::Load(QString("%1_2").arg(c.Name)) };
    for (const TGlyphSheet& sheet : sets) {
        SCOPED_TRACE(sheet.Name().toStdString());
        // Sixteen cells and the seventeen one-pixel lines around them: cells of 9 x 28 make a
        // picture of 161 x 465.
        EXPECT_EQ(sheet.Picture().width(), 16 * c.CellWidth + 17);
        EXPECT_EQ(sheet.Picture().height(), 16 * c.CellHeight + 17);
        EXPECT_EQ(sheet.CellWidth(), c.CellWidth);
        EXPECT_EQ(sheet.CellHeight(), c.CellHeight);
        const QImage& picture = sheet.Picture();
        int inkOnGrid = 0;
        // Grid lines lie at multiples of the cell size plus one, so for width 9 at x = 0, 10 and
        // so on to 160, the last column. Crossings are counted twice, which does no harm because
        // the sum has to be zero.
        for (int k = 0; k <= 16; ++k) {
            for (int y = 0; y < picture.height(); ++y)
                inkOnGrid += MI::IsInk(picture, k * (c.CellWidth + 1), y);
            for (int x = 0; x < picture.width(); ++x)
                inkOnGrid += MI::IsInk(picture, x, k * (c.CellHeight + 1));
        }
        EXPECT_EQ(inkOnGrid, 0);
        for (int code = 0; code < 256; ++code) {
            // Checked in one direction: a code outside the list may be blank too without failing
            // here.
            if (IsBlankCode(code)) {
                EXPECT_TRUE(CellIsBlank(sheet, code)) << code;
            }
        }
    }
    // Letters of the text set, Polish ones included, have ink.
    for (const int code : { int('A'), int('g'), int('0'), 0xA3, 0xA5, 0xB9, 0x8C, 0xBF, 0xF3 })
        EXPECT_FALSE(CellIsBlank(sets[0], code)) << code;
    // Set 1 repeats set 0; set 2 differs only in the side-mark pieces.
    for (int code = 0; code < 256; ++code) {
        EXPECT_TRUE(CellsEqual(sets[0], sets[1], code)) << code;
        // Of the twelve codes 0xDA to 0xE5, six carry a rail and six must be empty; the rest have
        // to equal set 0.
        if (code < 0xDA || code > 0xE5) {
            EXPECT_TRUE(CellsEqual(sets[0], sets[2], code)) << code;
            continue;
        }
        const QRect cell = sets[2].CellRect(quint8(code));
        const QList<int> rail = RailColumns(code, c.CellWidth);
        // Both ink and white are compared, so a stray pixel beside the rail fails as well as a gap
        // in it.
        for (int y = 0; y < c.CellHeight; ++y)
            for (int x = 0; x < c.CellWidth; ++x)
                ASSERT_EQ(MI::IsInk(sets[2].Picture(), cell.left() + x, cell.top() + y), rail.contains(x))
                    << code << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, CommittedSheet, testing::ValuesIn(SheetCases),
    [](const testing::TestParamInfo<TSheetCase>& info) { return std::string(info.param.Name); });

TEST(GlyphSheets, ThinSheetsAreDrawnFromAnotherFaceThanTheirBoldTwins)
{
    // Both sheets have 9 x 28 cells, so the pictures agree in size and the difference has to lie
    // in the pixels.
    EXPECT_NE(TGlyphSheet::Load("Thin09x28_0").Picture(), TGlyphSheet::Load("Font09x28_0").Picture());
}

TEST(GlyphSheets, UnderlineTileIsOneDashOnWhite)
{
    const QImage tile = Graphics::GlyphSheet::LoadPicture("Underline");
    ASSERT_EQ(tile.size(), QSize(8, 8));
    // The dash is four pixels wide with two white columns on either side, so tiles laid side by
    // side give four inked and four white pixels in turn.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(MI::IsInk(tile, x, y), (y == 3 || y == 4) && x >= 2 && x <= 5) << x << "," << y;
}

TEST(GlyphSheets, AMissingPictureIsRefusedByName)
{
    try {
        TGlyphSheet::Load("Font99x99_0");
        FAIL() << "no exception";
    } catch (const EFontResourceInvalid& e) {
        EXPECT_EQ(e.Message(), "Brak zasobu czcionki Font99x99_0.");
    }
    // A width of 32 is one short of the 33 that sixteen one-pixel cells and seventeen lines take,
    // so no cell width fits.
    EXPECT_THROW(TGlyphSheet::FromPicture("Tiny", MI::NewPage(32, 40)), EFontResourceInvalid);
}

TEST(GlyphSheets, CellOfACodeFollowsTheGrid)
{
    const TGlyphSheet sheet = TGlyphSheet::Load("Font09x28_0");
    // The high half of the code is the row and the low half the column: 0x41 is row 4, column 1,
    // so x = 1 + 1 * 10 = 11 and y = 1 + 4 * 29 = 117.
    EXPECT_EQ(sheet.CellRect(0x41), QRect(11, 117, 9, 28));
    EXPECT_EQ(sheet.CellRect(0x00), QRect(1, 1, 9, 28));
    EXPECT_EQ(sheet.CellRect(0xFF), QRect(151, 436, 9, 28));
}

TEST(GlyphSheets, DrawReplicatesEachPixelIntoABlock)
{
    const TGlyphSheet sheet = TGlyphSheet::Load("Font07x19_0");
    const QRect cell = sheet.CellRect('W');
    for (const auto& [sx, sy] : { std::pair { 1, 1 }, std::pair { 2, 2 }, std::pair { 4, 1 }, std::pair { 4, 4 } }) {
        // The page has three spare columns on the left and two spare rows on top, which must stay
        // white; the glyph ends exactly at the right and bottom edges.
        QImage page = MI::NewPage(7 * sx + 3, 19 * sy + 2);
        sheet.Draw(page, 'W', 3, 2, sx, sy);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                // Tested first so that the source is not read at a negative offset. At scale 4 x
                // 1, page column 10 maps to glyph column (10 - 3) / 4 = 1.
                const bool inside = x >= 3 && y >= 2;
                const bool expected
                    = inside && MI::IsInk(sheet.Picture(), cell.left() + (x - 3) / sx, cell.top() + (y - 2) / sy);
                ASSERT_EQ(MI::IsInk(page, x, y), expected) << sx << "x" << sy << " at " << x << "," << y;
            }
    }
}
