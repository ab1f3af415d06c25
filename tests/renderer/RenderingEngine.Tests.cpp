/*
 * Builds record streams in memory, renders them and checks the pages by size, by pixels against
 * pictures drawn with the engine's own parts, or by reading their codes back with ZbarReader. Page
 * growth, side marks, picture placing and the parsing of graphic numbers are also called directly.
 * Most expected heights are sums of record heights, a plain text line being 28 rows. The fonts
 * must be loaded before a page is drawn, and the stored-graphic lookup is state that outlives a
 * test, so the shared fixture takes care of both.
 */
#include "RenderingEngine.h"
#include "Common.Exception.h"
#include "Graphics.MonoImage.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RendererTestSupport.h"
#include "RenderingEngine.CodeRecords.h"
#include "RenderingEngine.Flags.h"
#include "ZbarReader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <QBuffer>

#include <cstring>
#include <vector>

namespace E = RenderingEngine;
namespace F = RenderingEngine::Flags;
namespace Fonts = ProtectedMemory::Viewer::Fonts;
namespace MI = Graphics::MonoImage;
using E::TStreamKind;

namespace {

// A record stream, each payload padded with blanks to the record size.
struct TStream
{
    QByteArray Bytes;
    // Set this before adding records: each one is padded or cut with the value it has at that
    // moment.
    int RecordSize = 82;

    TStream& Record(quint32 flags, char widthChar, QByteArray payload)
    {
        // The flags go in low byte first: 0x00000102 is written as 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            Bytes += char((flags >> (8 * i)) & 0xFF);
        Bytes += widthChar;
        // A zero char, not a string: an empty C string would append nothing and shift the payload
        // by one byte. The header is 6 bytes, so a record of size 82 takes 88.
        Bytes += '\0';
        // The last argument cuts a payload that is too long; otherwise the next header would not
        // start where the reader looks for it.
        Bytes += payload.leftJustified(RecordSize, ' ', true);
        return *this;
    }
    TStream& Text(quint32 flags, const QByteArray& text) { return Record(flags, '@', text); }
};

// Renders from a QBuffer, which can be rewound and read twice, unlike the sequential stream used
// further down. The file name matters only to the tests of stored graphics.
QImage Render(
    const QByteArray& bytes, TStreamKind kind = TStreamKind::Memory, int recordSize = 82, const QString& fileName = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return E::RenderStream(buffer, kind, recordSize, fileName);
}

// Height 40 and margin 4, which make a picture of 48 rows. The literal is split after \xbd because
// E and A are hex digits and would be read as part of the escape.
QByteArray BarcodePayload(const QByteArray& text)
{
    return QByteArray("\xbd"
                      "EAN 040 04 ")
        + text;
}

// The header is 19 characters: the tag, a total of seven digits, six blanks and a module size
// three characters wide. An 82-byte record therefore has room for 63 characters of data, and a
// total above the piece's length says that more follows in later records.
QByteArray QRPayload(int total, const QByteArray& piece)
{
    return "QRT" + QByteArray::number(total).rightJustified(7, '0') + QByteArray(6, ' ') + "  3" + piece;
}

// Whether the page's rectangle at (x, y) shows the picture, pixel for pixel.
bool Shows(const QImage& page, int x, int y, const QImage& picture, QRect part = {})
{
    // The part is in the picture's coordinates, while x and y are on the page; a null part stands
    // for the whole picture.
    if (part.isNull())
        part = picture.rect();
    // White has to match as well as ink, so a stray black pixel inside the rectangle fails the
    // check too.
    for (int row = 0; row < part.height(); ++row)
        for (int column = 0; column < part.width(); ++column)
            if (MI::IsInk(page, x + column, y + row) != MI::IsInk(picture, part.x() + column, part.y() + row))
                return false;
    return true;
}

bool HasInk(const QImage& page, const QRect& area)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (MI::IsInk(page, x, y))
                return true;
    return false;
}

// The read position in a PNG held in memory. It only points at the bytes, which must outlive the
// reading.
struct TPngSource
{
    const QByteArray* Bytes;
    qsizetype At = 0;
};

void ReadPngBytes(png_structp reader, png_bytep out, png_size_t count)
{
    // Compares with what is left, so At never passes the end. png_error does not return: it jumps
    // to the setjmp point in PngDifference, and the copy below is not reached.
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(reader));
    if (source->Bytes->size() - source->At < qsizetype(count))
        png_error(reader, "the file ends early");
    std::memcpy(out, source->Bytes->constData() + source->At, count);
    source->At += qsizetype(count);
}

// libpng's reading of a PNG file, its height limit raised to PNG's own:
// empty when the file holds the page's pixels row by row, else what differs.
std::string PngDifference(const QByteArray& png, const QImage& page)
{
    // With no error handlers given, libpng's own one jumps back through png_jmpbuf.
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    TPngSource source { &png };
    const size_t rowBytes = size_t(page.width() + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    std::string difference;
    // The row buffer and the result string are made above this point, so a jump back does not pass
    // over their construction. The branch frees the reader and returns a fresh text.
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        return "libpng refused the file";
    }
    // Has to come before png_read_info, which checks the size in the header against the limits.
    png_set_user_limits(reader, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_read_fn(reader, &source, ReadPngBytes);
    png_read_info(reader, info);
    if (png_get_image_width(reader, info) != png_uint_32(page.width())
        || png_get_image_height(reader, info) != png_uint_32(page.height()) || png_get_bit_depth(reader, info) != 1
        || png_get_color_type(reader, info) != PNG_COLOR_TYPE_GRAY) {
        difference = "not a one-bit grey picture of the page's size";
    } else {
        // Keeps only the bits of the last byte that belong to the page. A width of 299 leaves 3
        // pixels there: the shift is 5 and the mask 0xE0. A width of 384 fills the byte: the outer
        // % 8 turns a shift of 8 into 0, and the mask is 0xFF, where it would otherwise be 0 and
        // check nothing.
        const uchar lastMask = uchar(0xFF << ((8 - page.width() % 8) % 8));
        for (int y = 0; y < page.height() && difference.empty(); ++y) {
            png_read_row(reader, row.data(), nullptr);
            const uchar* expected = page.constScanLine(y);
            // The page's bytes are compared as they lie in memory, so this also holds the page to
            // PNG's order: leftmost pixel in the highest bit, a set bit for white.
            if (std::memcmp(row.data(), expected, rowBytes - 1) != 0
                || ((row[rowBytes - 1] ^ expected[rowBytes - 1]) & lastMask) != 0)
                difference = "row " + std::to_string(y) + " differs";
        }
    }
    png_destroy_read_struct(&reader, &info, nullptr);
    return difference;
}

class RenderingEngineTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { Fonts::LoadFonts(); }
    // The lookups set by the tests capture local variables by reference, so one left in place
    // would be called in a later test after those variables are gone.
    void TearDown() override { E::SetStoredGraphicLookup({}); }
};

// Flags and WidthChar go into the first record and CallerSize is what the caller passes.
// SettledSize is the size the stream is really built with, which the engine has to find out for
// itself.
struct TFirstRecordCase
{
    const char* Name;
    TStreamKind Kind;
    quint32 Flags;
    char WidthChar;
    int CallerSize;
    int SettledSize;
    int PageWidth;

    // GoogleTest finds this by the argument's type and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const TFirstRecordCase& c, std::ostream* os) { *os << c.Name; }
};

class FirstRecord : public RenderingEngineTest, public testing::WithParamInterface<TFirstRecordCase>
{
};

// Two text records of the settled size: a page two lines high shows that the
// second record was found where the settled size puts it.
TEST_P(FirstRecord, SettlesTheRecordSizeAndThePageWidth)
{
    const TFirstRecordCase& c = GetParam();
    TStream stream;
    stream.RecordSize = c.SettledSize;
    stream.Record(c.Flags, c.WidthChar, "PIERWSZY").Record(0, c.WidthChar, "DRUGI");
    const QImage page = Render(stream.Bytes, c.Kind, c.CallerSize);
    EXPECT_EQ(page.width(), c.PageWidth);
    EXPECT_EQ(page.height(), 2 * 28);
}

// At a settled size of 82 the expected widths are the width character's code times 9: '@' is 64
// and gives 576, ',' is 44 and gives 396, '*' is 42 and gives 378. The wide family counts 13
// pixels a character, 64 * 13 = 832, and comes before the 396 flag. The cases that settle on 54 or
// 70 expect 384 whatever the character.
INSTANTIATE_TEST_SUITE_P(Cases, FirstRecord,
    testing::Values(TFirstRecordCase { "FileStar82To54", TStreamKind::File, 0, '*', 82, 54, 384 },
        TFirstRecordCase { "FileIgnoresTheSizeFlags", TStreamKind::File, F::RecordSize82, '*', 82, 54, 384 },
        TFirstRecordCase { "FileAt82Stays", TStreamKind::File, 0, '@', 82, 82, 576 },
        TFirstRecordCase { "FileComma54Stays", TStreamKind::File, 0, ',', 54, 54, 384 },
        TFirstRecordCase { "MemoryStar82To54", TStreamKind::Memory, 0, '*', 82, 54, 384 },
        TFirstRecordCase { "MemoryComma54To82", TStreamKind::Memory, 0, ',', 54, 82, 396 },
        TFirstRecordCase { "MemoryOtherSizeStays", TStreamKind::Memory, 0, '#', 70, 70, 384 },
        TFirstRecordCase { "MemoryFlag54WinsOverTheCaller", TStreamKind::Memory, F::RecordSize54, '@', 82, 54, 384 },
        TFirstRecordCase { "MemoryFlag82", TStreamKind::Memory, F::RecordSize82, '*', 54, 82, 378 },
        TFirstRecordCase { "MemoryAtIs82", TStreamKind::Memory, 0, '@', 54, 82, 576 },
        TFirstRecordCase { "WideFamily", TStreamKind::Memory, F::RecordSize82 | F::WideFamily, '@', 82, 82, 832 },
        TFirstRecordCase { "Width396", TStreamKind::Memory, F::RecordSize82 | F::PageWidth396, '@', 82, 82, 396 },
        TFirstRecordCase { "WideFamilyBefore396", TStreamKind::Memory,
            F::RecordSize82 | F::PageWidth396 | F::WideFamily, '@', 82, 82, 832 }),
    [](const testing::TestParamInfo<TFirstRecordCase>& info) { return std::string(info.param.Name); });

// Height is the number of rows the second record adds to the page, 0 for one that is skipped.
struct THeightCase
{
    const char* Name;
    quint32 Flags;
    int Height;

    friend void PrintTo(const THeightCase& c, std::ostream* os) { *os << c.Name; }
};

class RecordHeight : public RenderingEngineTest, public testing::WithParamInterface<THeightCase>
{
};

// A plain line first, so that every case has a page.
TEST_P(RecordHeight, TakesTheScaledGlyphHeight)
{
    const THeightCase& c = GetParam();
    TStream stream;
    stream.Text(F::RecordSize82, "X").Text(c.Flags, "Zażółć");
    EXPECT_EQ(Render(stream.Bytes).height(), 28 + c.Height);
}

// The scales multiply the font's own height: 42 rows doubled are 84. Quadruple and double together
// stay at 4 * 28 = 112, not 8 * 28. An underline record takes 8 rows although it carries text
// here.
INSTANTIATE_TEST_SUITE_P(Cases, RecordHeight,
    testing::Values(THeightCase { "Plain", 0, 28 }, THeightCase { "Double", F::DoubleHeight, 56 },
        THeightCase { "Quadruple", F::QuadHeight, 112 },
        THeightCase { "QuadrupleWinsOverDouble", F::QuadHeight | F::DoubleHeight, 112 },
        THeightCase { "Small", F::SmallFont, 19 }, THeightCase { "Tall", F::TallFont, 42 },
        THeightCase { "TallDouble", F::TallFont | F::DoubleHeight, 84 }, THeightCase { "Underline", F::Underline, 8 },
        THeightCase { "Skipped", F::Skip, 0 }, THeightCase { "SkipWinsOverUnderline", F::Skip | F::Underline, 0 }),
    [](const testing::TestParamInfo<THeightCase>& info) { return std::string(info.param.Name); });

TEST_F(RenderingEngineTest, UnderlineRowIsFourPixelDashesFromTheIndentToTheEdge)
{
    TStream stream;
    stream.Text(F::RecordSize82 | F::Underline, "").Text(F::Underline | F::Indented, "");
    const QImage page = Render(stream.Bytes);
    ASSERT_EQ(page.size(), QSize(576, 16));
    for (int row = 0; row < 2; ++row)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 576; ++x) {
                // In every 8 by 8 cell the dash covers rows 3 and 4 and columns 2 to 5. The indent
                // of 64 is a multiple of 8, so the indented row keeps the same pattern and its
                // first dash covers columns 66 to 69.
                const bool dash = (y == 3 || y == 4) && x % 8 >= 2 && x % 8 <= 5 && (row == 0 || x >= 64);
                ASSERT_EQ(MI::IsInk(page, x, row * 8 + y), dash) << x << "," << row * 8 + y;
            }
}

TEST_F(RenderingEngineTest, GlyphsAreDrawnFromTheIndentWithTheirBottomsOnTheLine)
{
    TStream stream;
    stream.Text(F::RecordSize82, "AB").Text(F::Indented | F::DoubleWidth, "C");
    const QImage page = Render(stream.Bytes);
    const TGlyphSheet& plain = Fonts::SelectFont(0, 0);
    const TGlyphSheet& indented = Fonts::SelectFont(F::Indented, 0);
    // Only the three glyphs are drawn here, so the comparison also shows that the blanks padding
    // each record leave no ink.
    QImage expected = MI::NewPage(576, 56);
    int x = 0;
    // The same x serves both letters: DrawGlyph moves it on past the glyph. 28 is the bottom of
    // the first line, not its top.
    Fonts::DrawGlyph('A', x, 0, 28, expected, plain);
    Fonts::DrawGlyph('B', x, 0, 28, expected, plain);
    x = 64;
    // Double width leaves the height at 28, so the second line ends at row 56.
    Fonts::DrawGlyph('C', x, F::Indented | F::DoubleWidth, 56, expected, indented);
    EXPECT_TRUE(Shows(page, 0, 0, expected.copy(0, 0, 576, 56)));
}

struct TClipCase
{
    const char* Name;
    quint32 Flags;
    int InkStart; // the indent
    int InkEnd; // the first column right of the last drawn glyph

    friend void PrintTo(const TClipCase& c, std::ostream* os) { *os << c.Name; }
};

class Clipping : public RenderingEngineTest, public testing::WithParamInterface<TClipCase>
{
};

// 54 inverted blanks on a 384-pixel page: the cells that fit are black, the
// glyph that would pass the edge is dropped and the rest of the row stays
// white.
TEST_P(Clipping, GlyphsPastTheRightEdgeAreDroppedAndInversionStopsWithThem)
{
    const TClipCase& c = GetParam();
    TStream stream;
    stream.RecordSize = 54;
    // Read as a file, a first record with ',' and a size of 54 keeps both the size and the
    // 384-pixel page.
    stream.Record(c.Flags | F::Inverse, ',', QByteArray(54, ' '));
    const QImage page = Render(stream.Bytes, TStreamKind::File, 54);
    ASSERT_EQ(page.width(), 384);
    // One row through the middle is enough, as an inverted blank is black over its whole cell.
    for (int x = 0; x < 384; ++x)
        ASSERT_EQ(MI::IsInk(page, x, page.height() / 2), x >= c.InkStart && x < c.InkEnd) << x;
}

// InkEnd is the last whole cell that fits in 384 pixels: 42 * 9 = 378, 21 * 18 = 378, 10 * 36 =
// 360 and 29 * 13 = 377. The indented row is filled right up to 384, so a glyph ending exactly on
// the edge is still drawn.
INSTANTIATE_TEST_SUITE_P(Cases, Clipping,
    testing::Values(TClipCase { "Plain", 0, 0, 378 }, TClipCase { "DoubleWidth", F::DoubleWidth, 0, 378 },
        TClipCase { "QuadrupleWidth", F::QuadWidth, 0, 360 }, TClipCase { "Wide13", F::WideFamily, 0, 377 },
        TClipCase { "Indented", F::Indented, 64, 384 }),
    [](const testing::TestParamInfo<TClipCase>& info) { return std::string(info.param.Name); });

TEST_F(RenderingEngineTest, SideMarksRunOnFromRecordToRecord)
{
    TStream stream;
    // The second record has no marks and must not move the phase: record 3 goes on from row 28,
    // where record 1 stopped.
    stream.Text(F::RecordSize82 | F::SideMarks, "A")
        .Text(0, "bez znacznikow")
        .Text(F::SideMarks | F::DoubleHeight, "B")
        .Text(F::SideMarks | F::Indented, "C");
    const QImage page = Render(stream.Bytes);
    ASSERT_EQ(page.height(), 28 + 28 + 56 + 28);
    const QImage& left = Fonts::LeftMark();
    const QImage& right = Fonts::RightMark();
    ASSERT_EQ(left.height(), 84);
    // The right mark stays at the paper's edge for an indented record as well; only the left one
    // moves in to column 64.
    const int markRight = 576 - Fonts::MarkWidth;
    // Record 1: mark rows 0-27; record 3 goes on at 28-83, record 4 wraps
    // round to 0-27, at the indent.
    EXPECT_TRUE(Shows(page, 0, 0, left, QRect(0, 0, 14, 28)));
    EXPECT_TRUE(Shows(page, markRight, 0, right, QRect(0, 0, 14, 28)));
    EXPECT_TRUE(Shows(page, 0, 56, left, QRect(0, 28, 14, 56)));
    EXPECT_TRUE(Shows(page, markRight, 56, right, QRect(0, 28, 14, 56)));
    EXPECT_TRUE(Shows(page, 64, 112, left, QRect(0, 0, 14, 28)));
    EXPECT_TRUE(Shows(page, markRight, 112, right, QRect(0, 0, 14, 28)));
}

// Marks whose every row differs, so that the phase shows.
QImage NumberedMark(int height)
{
    // Writes each row's number in binary, bit 0 in column 0: row 5 has ink in columns 0 and 2.
    // Seven bits reach 127, enough for the 84 rows used, and row 0 stays blank.
    QImage mark = MI::NewPage(14, height);
    QImage dot = MI::NewPage(1, 1);
    // Filling with 0 makes ink, here as in the other pictures of this file.
    dot.fill(0);
    for (int row = 0; row < height; ++row)
        for (int bit = 0; bit < 7; ++bit)
            if (row & (1 << bit))
                MI::Blit(dot, dot.rect(), mark, bit, row);
    return mark;
}

TEST(SideMarks, PhaseRunsOnAcrossCallsAndWrapsAtTheMarkHeight)
{
    const QImage left = NumberedMark(84);
    // Mirrored, so that a mix-up of left and right would show.
    const QImage right = NumberedMark(84).mirrored(true, false);
    E::TPage rows(100, 200);
    // Nothing here takes its rows through AdvanceLine, which would whiten them, so the test does
    // it.
    rows.ClearRows(0, 200);
    int phase = 0;
    E::DrawSideMarks(0, phase, 0, rows, 19, left, right);
    EXPECT_EQ(phase, 19);
    // Draws rows 19 to 118. The phase goes from 19 to (19 + 100) % 84 = 35, and the mark starts
    // over at page row 19 + 65 = 84.
    E::DrawSideMarks(5, phase, 19, rows, 19 + 100, left, right);
    EXPECT_EQ(phase, 35);
    // Top and bottom are equal: no rows, no ink and the phase unchanged.
    E::DrawSideMarks(0, phase, 150, rows, 150, left, right);
    EXPECT_EQ(phase, 35);
    const QImage page = rows.Picture(200);
    EXPECT_TRUE(Shows(page, 0, 0, left, QRect(0, 0, 14, 19)));
    EXPECT_TRUE(Shows(page, 86, 0, right, QRect(0, 0, 14, 19)));
    EXPECT_TRUE(Shows(page, 5, 19, left, QRect(0, 19, 14, 65)));
    EXPECT_TRUE(Shows(page, 5, 84, left, QRect(0, 0, 14, 35)));
    EXPECT_TRUE(Shows(page, 86, 84, right, QRect(0, 0, 14, 35)));
    EXPECT_FALSE(HasInk(page, QRect(0, 119, 100, 81)));
}

TEST_F(RenderingEngineTest, CodesAreCentredRightOfTheIndentWhichStaysWhite)
{
    // Padded to 82 as in the stream, so that the expected picture is made from the same bytes the
    // engine gets.
    const QImage barcode = E::CodeRecords::DrawBarcodeRecord(BarcodePayload("1234567890").leftJustified(82, ' '));
    const QImage qr = E::CodeRecords::BuildQRCodeBitmap("ABC", 3, 576);
    TStream stream;
    stream.Text(F::RecordSize82 | F::Inverse, QByteArray(82, ' '))
        .Text(0, BarcodePayload("1234567890"))
        .Text(F::Indented, QRPayload(3, "ABC"))
        .Text(F::Indented | F::SideMarks, BarcodePayload("1234567890"));
    const QImage page = Render(stream.Bytes);
    ASSERT_EQ(page.height(), 28 + barcode.height() + qr.height() + barcode.height());
    int y = 28;
    // Without an indent the code is centred on the full 576 pixels; with one, on the 512 to the
    // right of column 64.
    EXPECT_TRUE(Shows(page, (576 - barcode.width()) / 2, y, barcode));
    y += barcode.height();
    EXPECT_TRUE(Shows(page, 64 + (576 - 64 - qr.width()) / 2, y, qr));
    EXPECT_FALSE(HasInk(page, QRect(0, y, 64, qr.height())));
    y += qr.height();
    EXPECT_TRUE(Shows(page, 64 + (576 - 64 - barcode.width()) / 2, y, barcode));
    // Side marks are drawn over the code's rows too.
    EXPECT_TRUE(Shows(page, 64, y, Fonts::LeftMark(), QRect(0, 0, 14, barcode.height())));
    // Cut down to the QR code's rows, so that the barcodes above and below it are not read as
    // well.
    const auto read = ZbarReader::Decode(page.copy(0, 28 + barcode.height(), 576, qr.height()));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().Data, "ABC");
}

TEST_F(RenderingEngineTest, PictureWiderThanTheRoomRightOfTheIndentNeverShowsInTheIndent)
{
    E::TPage rows(200, 10);
    QImage picture = MI::NewPage(190, 5);
    picture.fill(0);
    int y = 2;
    // Columns 37 to 63 of the placed picture fall in the indent and have to be cut off; y moves on
    // by the picture's 5 rows.
    E::PlaceImage(64, picture, rows, y);
    EXPECT_EQ(y, 7);
    const QImage page = rows.Picture(7);
    EXPECT_FALSE(HasInk(page, QRect(0, 2, 64, 5)));
    // x = 64 + (200 - 64 - 190) / 2 = 37, rounded toward zero.
    EXPECT_TRUE(HasInk(page, QRect(64, 2, 136, 5)));
    int unchanged = 7;
    // A null picture takes no rows.
    E::PlaceImage(0, QImage(), rows, unchanged);
    EXPECT_EQ(unchanged, 7);
}

TEST_F(RenderingEngineTest, QRCodeDataContinuesInTheFollowingRecords)
{
    const QByteArray data = QByteArray(60, 'x') + QByteArray(70, 'y');
    TStream stream;
    // 60 of the 130 characters are in this record and 70 in the next. Neither the padding here nor
    // the blanks around the second piece may get into the code.
    stream.Text(F::RecordSize82, QRPayload(data.size(), data.left(60)))
        .Text(F::Skip, "  " + data.mid(60) + "  ")
        .Text(0, "PO KODZIE");
    const QImage page = Render(stream.Bytes);
    const QImage qr = E::CodeRecords::BuildQRCodeBitmap(data, 3, 576);
    ASSERT_EQ(page.height(), qr.height() + 28);
    const auto read = ZbarReader::Decode(page.copy(0, 0, 576, qr.height()));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().Data, data);
}

TEST_F(RenderingEngineTest, ImageRecordsConsumeTheirDataAndDrawNothingFromMemory)
{
    TStream stream;
    // Announces 100 bytes and brings 50; the inverse record below supplies the rest and is not
    // drawn as text. The 28 rows expected are those of the last line alone.
    stream.Text(F::RecordSize82, "IMH0000100" + QByteArray(9, ' ') + QByteArray(50, 'd'))
        .Text(F::Inverse, QByteArray(50, 'd'))
        .Text(0, "PO OBRAZIE");
    EXPECT_EQ(Render(stream.Bytes).height(), 28);
    // Announcing more than the stream holds takes in the rest of it.
    TStream longer;
    // Here the last line is swallowed as image data, and the 28 rows are those of the first.
    longer.Text(F::RecordSize82, "PRZED").Text(0, "IMH9999999" + QByteArray(9, ' ') + "d").Text(0, "NIGDY");
    EXPECT_EQ(Render(longer.Bytes).height(), 28);
}

// The stored-graphic hook sees the graphic index set by the programming
// printout's lines and the document number of the input file's name.
TEST_F(RenderingEngineTest, GraphicIndexFollowsTheProgrammingLinesSkippedAndUnderlinedToo)
{
    struct TCall
    {
        int Index;
        qint64 Number;
    };
    std::vector<TCall> calls;
    // Answers every request with a black picture of 5 rows, so each graphic drawn can be counted
    // in the page's height.
    E::SetStoredGraphicLookup([&](int index, QImage& picture, qint64 number) {
        calls.push_back({ index, number });
        picture = MI::NewPage(10, 5);
        picture.fill(0);
        return true;
    });
    const QByteArray image = "IMH0000001" + QByteArray(9, ' ') + "d";
    TStream stream;
    // The indexes asked for are -1 before any programming line, 3 from the underlined line, 0 from
    // the header line, -1 again after a line that names no graphic, 12 from the \xF7 record itself
    // and 0 for \xBE. Control characters and blanks around a line do not hinder its recognition.
    stream
        .Text(F::RecordSize82, image) // nothing armed yet: -1
        .Text(F::Skip, "  PROGRAMOWANIE GRAFIKI  ")
        .Text(F::Underline, "\x01 GRAFIKI WYDRUKU : 3 \r")
        .Text(0, image)
        .Text(0, "PROGRAMOWANIE")
        .Text(0, "NAG\xA3\xD3WKA GRAFICZNEGO")
        .Text(0, image)
        .Text(0, "PROGRAMOWANIE")
        .Text(0, "cokolwiek")
        .Text(0, image)
        .Text(0, "\xF7 12 GRAFIKA")
        .Text(0, "\xBE");
    const QImage page
        = Render(stream.Bytes, TStreamKind::File, 82, QStringLiteral("/x/00000042_2024-01-02_10-11-12-123.PR"));
    ASSERT_EQ(calls.size(), 6u);
    const int indexes[] = { -1, 3, 0, -1, 12, 0 };
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].Index, indexes[i]) << i;
        EXPECT_EQ(calls[i].Number, 42) << i;
    }
    // Six graphics of 5 rows, one underline and four text lines; the skipped line adds nothing,
    // and the \xF7 record shows its graphic in place of text.
    EXPECT_EQ(page.height(), 6 * 5 + 8 + 4 * 28);

    calls.clear();
    // Rendered from memory without a file name, the lookup is not asked at all and the graphic
    // records take no rows.
    EXPECT_EQ(Render(stream.Bytes).height(), 8 + 4 * 28);
    EXPECT_TRUE(calls.empty());
}

TEST(GraphicNumbers, ProgrammedIndexAndPrintoutNumber)
{
    // The header line counts as graphic 0 even with text in front of it, while a number with a
    // letter behind it gives -1. A printout number must be followed by another word, so "\xF7 7"
    // alone gives -1 as well.
    EXPECT_EQ(E::ParseProgrammedGraphicIndex("GRAFIKI WYDRUKU : 3"), 3);
    EXPECT_EQ(E::ParseProgrammedGraphicIndex("XX NAG\xA3\xD3WKA GRAFICZNEGO"), 0);
    EXPECT_EQ(E::ParseProgrammedGraphicIndex("GRAFIKI WYDRUKU : 3A"), -1);
    EXPECT_EQ(E::ParseProgrammedGraphicIndex(""), -1);
    EXPECT_EQ(E::ParseGraphicPrintoutNumber("  \xF7 7 X  "), 7);
    EXPECT_EQ(E::ParseGraphicPrintoutNumber("\xF7 7"), -1);
    EXPECT_EQ(E::ParseGraphicPrintoutNumber("\xF7 siedem X"), -1);
}

TEST_F(RenderingEngineTest, TheEndOfTheStreamKeepsWhatWasDrawn)
{
    TStream stream;
    stream.Text(F::RecordSize82, "JEDEN").Text(0, "DWA");
    // 40 bytes are less than the 88 of a whole record, so they are dropped. In the next check one
    // missing byte costs the whole second record.
    EXPECT_EQ(Render(stream.Bytes + QByteArray(40, 'x')).height(), 56);
    EXPECT_EQ(Render(stream.Bytes.left(stream.Bytes.size() - 1)).height(), 28);
}

struct TFailureCase
{
    const char* Name;
    QByteArray Bytes;
    int RecordSize;
    const char* Message;

    friend void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.Name; }
};

class Failure : public RenderingEngineTest, public testing::WithParamInterface<TFailureCase>
{
};

TEST_P(Failure, EndsTheRenderWithAMessage)
{
    const TFailureCase& c = GetParam();
    try {
        Render(c.Bytes, TStreamKind::Memory, c.RecordSize);
        // Reached only when the render returns normally.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
    }
}

// HeaderOnly holds 10 bytes, a 6-byte header and 4 of the payload, and so counts as no record at
// all. The streams with a bad size give their length of 7 because a literal that starts with a
// zero byte would otherwise make an empty array. In those two the width characters leave the
// caller's 0 and -3 as they are, to be refused.
INSTANTIATE_TEST_SUITE_P(Cases, Failure,
    testing::Values(TFailureCase { "Empty", {}, 82, "Brak rekordów wydruku." },
        TFailureCase {
            "HeaderOnly", TStream().Text(F::RecordSize82, "X").Bytes.left(10), 82, "Brak rekordów wydruku." },
        TFailureCase {
            "RecordSizeZero", QByteArray("\0\0\0\0,\0X", 7), 0, "Nieprawidłowa długość rekordu wydruku: 0." },
        TFailureCase {
            "NegativeRecordSize", QByteArray("\0\0\0\0#\0X", 7), -3, "Nieprawidłowa długość rekordu wydruku: -3." },
        TFailureCase { "LineWidthZero", TStream().Record(F::RecordSize82, '\0', "X").Bytes, 82,
            "Pierwszy rekord wydruku podaje szerokość wiersza 0." },
        TFailureCase { "LettersInAnImageLength",
            TStream().Text(F::RecordSize82, "IMH00x0001" + QByteArray(20, ' ')).Bytes, 82,
            "Pole \"długość danych obrazu\" rekordu nie jest liczbą: '00x0001'." }),
    [](const testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.Name); });

TEST_F(RenderingEngineTest, PageGrowsInStepsOfAThousandRowsUntilACodeFits)
{
    // The widest page (255 characters of 13 pixels) and a QR code of 89-pixel
    // modules: 37 modules make 3293 rows, more than one step.
    TStream stream;
    // A module size of 999 is far too wide and is brought down to what fits: 3315 / 37 = 89 whole
    // pixels.
    stream.Record(F::RecordSize82 | F::WideFamily, char(0xFF), "QRT0000001      999A").Text(0, "KONIEC");
    const QImage page = Render(stream.Bytes);
    ASSERT_EQ(page.size(), QSize(3315, 3293 + 28));
    // The symbol has 21 modules, which leaves 8 of the 37 as a margin on each side. These ten rows
    // lie just above the lower margin, in the symbol's last row of modules, and show that the code
    // is drawn down to its end.
    EXPECT_TRUE(HasInk(page, QRect(0, 3293 - 8 * 89 - 10, 3315, 10)));
    EXPECT_TRUE(HasInk(page, QRect(0, 3293, 3315, 28)));
}

// The rows taken are made white; growing keeps the rows above y and no more.
TEST(AdvanceLine, RefusesAPageOverTheLimitAndLeavesItAsItWas)
{
    E::TPage page(3315, 1000);
    int y = 0;
    E::AdvanceLine(page, y, 10);
    QImage ink = MI::NewPage(3315, 1);
    ink.fill(0);
    // Row 9 is the last row taken so far; this line must survive the refusal and the growth below.
    MI::Blit(ink, ink.rect(), page.Rows(), 0, 9);
    EXPECT_THROW(E::AdvanceLine(page, y, 700000), EPrintoutRenderError);
    EXPECT_EQ(page.Height(), 1000);
    EXPECT_EQ(y, 10);
    // 10 + 990 fills the page exactly and must not make it grow; the single row after it does.
    E::AdvanceLine(page, y, 990);
    EXPECT_EQ(page.Height(), 1000);
    E::AdvanceLine(page, y, 1);
    EXPECT_EQ(page.Height(), 2000);
    EXPECT_EQ(y, 1001);
    const QImage rows = page.Picture(y);
    EXPECT_FALSE(HasInk(rows, QRect(0, 0, 3315, 9)));
    EXPECT_TRUE(Shows(rows, 0, 9, ink));
    // The 991 rows from 10 to 1000 are all those taken since the ink was drawn, some of them in
    // the grown part.
    EXPECT_FALSE(HasInk(rows, QRect(0, 10, 3315, 991)));
}

// Height is what the page has, Needed the rows it must hold, and Grown the height expected back.
struct TGrowthCase
{
    const char* Name;
    int Width;
    int Height;
    qint64 Needed;
    int Grown;

    friend void PrintTo(const TGrowthCase& c, std::ostream* os) { *os << c.Name; }
};

class Growth : public testing::TestWithParam<TGrowthCase>
{
};

// By at least its own height in whole thousands, so a long printout is
// copied a few times only; never past the picture limit (3315 pixels a row
// take 416 bytes: 645277 rows).
TEST_P(Growth, ByItsOwnHeightInThousandsUpToTheLimit)
{
    const TGrowthCase& c = GetParam();
    EXPECT_EQ(E::GrownHeight(c.Width, c.Height, c.Needed), c.Grown);
}

// The expected growth is the larger of the page's own height and the rows lacking, rounded up to
// thousands: 1500 grows by 2000 to 3500, and 4000 with 12500 needed lacks 8500 and grows by 9000
// to 13000. At 400000 doubling would pass the limit, so the result is the limit itself.
INSTANTIATE_TEST_SUITE_P(Cases, Growth,
    testing::Values(TGrowthCase { "EmptyPage", 576, 0, 1, 1000 }, TGrowthCase { "OneRowPast", 576, 1000, 1001, 2000 },
        TGrowthCase { "Doubles", 576, 2000, 2001, 4000 },
        TGrowthCase { "ATallPictureGrowsToCoverIt", 576, 4000, 12500, 13000 },
        TGrowthCase { "OwnHeightRoundedUp", 576, 1500, 1501, 3500 },
        TGrowthCase { "StopsAtTheLimit", 3315, 400000, 400001, 645277 },
        TGrowthCase { "UpToTheLimitExactly", 3315, 645000, 645277, 645277 }),
    [](const testing::TestParamInfo<TGrowthCase>& info) { return std::string(info.param.Name); });

TEST(Growth, NeedingMoreThanTheLimitIsRefused)
{
    // One row more than the limit throws; the height is not quietly cut to 645277.
    EXPECT_THROW(E::GrownHeight(3315, 645000, 645278), EPrintoutRenderError);
}

// Tall lines of quadruple height (168 rows) on the widest page: 3841 of them
// pass 256 MiB. The graphic record at the top shows whether drawing began: its
// lookup is asked only while drawing.
TEST_F(RenderingEngineTest, APageOverTheLimitIsRefusedBeforeDrawing)
{
    int lookups = 0;
    // Returning false means no graphic was found, so the record takes no rows and only the call is
    // counted.
    E::SetStoredGraphicLookup([&](int, QImage&, qint64) {
        ++lookups;
        return false;
    });
    const auto tallLines = [](int count) {
        TStream stream;
        stream.Record(F::RecordSize82 | F::WideFamily, char(0xFF), "\xBE");
        for (int i = 0; i < count; ++i)
            stream.Record(F::TallFont | F::QuadHeight, char(0xFF), "WYSOKI WIERSZ");
        return stream.Bytes;
    };
    const QString fileName = QStringLiteral("/x/00000042_2024-01-02_10-11-12-123.PR");
    try {
        // 3841 * 168 = 645288 rows, just over the limit of 645277; 3840 lines would make 645120
        // and fit.
        Render(tallLines(3841), TStreamKind::File, 82, fileName);
        FAIL() << "no exception";
    } catch (const EPrintoutRenderError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Obraz wydruku przekracza 256 MiB."));
    }
    // The height is added up before anything is drawn, so the graphic at the top was never asked
    // for.
    EXPECT_EQ(lookups, 0);
    // The refusal keeps its message through the memory entry point, and a
    // short page of the same lines is drawn.
    try {
        E::RenderRecordBytes(tallLines(3841), 82);
        FAIL() << "no exception";
    } catch (const EPrintoutRenderError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Obraz wydruku przekracza 256 MiB."));
    }
    EXPECT_EQ(Render(tallLines(3), TStreamKind::File, 82, fileName).size(), QSize(3315, 3 * 4 * 42));
    // One call in all, though the stream is gone through for its height first and then for
    // drawing.
    EXPECT_EQ(lookups, 1);
}

// A stream that cannot be read twice is drawn in one pass, to the same page.
TEST_F(RenderingEngineTest, ASequentialStreamGivesTheSamePage)
{
    TStream stream;
    stream.Text(F::RecordSize82, "PARAGON").Text(F::Underline, "").Text(0, BarcodePayload("123456"));
    for (int i = 0; i < 60; ++i)
        stream.Text(F::DoubleHeight, "WIERSZ " + QByteArray::number(i));
    RendererTest::TSequentialStream sequential(stream.Bytes);
    const QImage page = E::RenderStream(sequential, TStreamKind::Memory, 82, {});
    EXPECT_EQ(page, Render(stream.Bytes));
    // 3444 rows, so the page drawn in one pass also has to grow on the way and still come out
    // equal.
    EXPECT_EQ(page.height(), 28 + 8 + 48 + 60 * 56);
}

// Past a million rows, where libpng stops by default: a page the engine
// takes is encoded, the same way for RenderPNG and for files.
TEST_F(RenderingEngineTest, APageOfMoreThanAMillionRowsIsEncoded)
{
    TStream stream;
    stream.RecordSize = 54;
    const quint32 tall = F::TallFont | F::QuadHeight | F::QuadWidth;
    stream.Text(F::RecordSize54 | tall, "POCZATEK");
    // With the first and last lines this makes 6000 records of 168 rows, 1008000 in all. At 48
    // bytes a row that is still well under the picture limit.
    for (int i = 2; i < 6000; ++i)
        stream.Text(tall, "");
    stream.Text(tall, "KONIEC");
    const QImage page = Render(stream.Bytes);
    ASSERT_EQ(page.size(), QSize(384, 6000 * 4 * 42));
    // Ink in the last 168 rows shows that the final record was reached.
    EXPECT_TRUE(HasInk(page, QRect(0, page.height() - 168, 384, 168)));
    const QByteArray png = E::RenderRecordBytes(stream.Bytes, 54);
    EXPECT_EQ(PngDifference(png, page), "");
    EXPECT_EQ(E::EncodePng(page), png);
}

TEST_F(RenderingEngineTest, RenderRecordBytesEncodesThePageAsPng)
{
    TStream stream;
    stream.Text(F::RecordSize82, "PARAGON").Text(F::Inverse, "SUMA");
    const QByteArray png = E::RenderRecordBytes(stream.Bytes, 82);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    // Compared by ink rather than with ==, because the decoded picture need not have the page's
    // pixel format.
    EXPECT_TRUE(Shows(decoded, 0, 0, Render(stream.Bytes)));
    TStream skipped;
    skipped.Text(F::RecordSize82 | F::Skip, "NIC");
    // A page without rows gives no bytes at all, not a PNG of height 0.
    EXPECT_TRUE(E::RenderRecordBytes(skipped.Bytes, 82).isEmpty());
}

} // namespace
