/*
 * Tests the printing of a page image from the layout up to the saved file. The PageLayout tests
 * let PrintBitmapOnPages draw on a canvas that only records, so frames, cuts and page changes are
 * compared as numbers. The PrinterTest cases write real files into a temporary folder; PDFs are
 * read back through PdfReader and pictures through QImage. The dialogs are answered by hooks,
 * which are shared by the whole program, as is the settings file, so the fixture clears them
 * around each test. Most expected numbers follow from the page of 4961 x 7016 units, the margin of
 * 94 and the scale of 2.9527559.
 */
#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Common.UserFolders.h"
#include "Common.Windows1250.h"
#include "FileSizeLimit.h"
#include "Graphics.MonoImage.h"
#include "Library.Common.h"
#include "Library.Dialogs.h"
#include "PdfReader.h"
#include "ProgressInfo.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "ProtectedMemory.Viewer.Printer.h"
#include "RenderingEngine.Flags.h"
#include "RenderingEngine.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace P = ProtectedMemory::Viewer::Printer;
namespace MI = Graphics::MonoImage;
namespace F = RenderingEngine::Flags;

namespace {

constexpr int M = P::Margin;

// A page with ink on every row, or with the listed rows left blank.
QImage Printout(int width, int height, const std::vector<std::pair<int, int>>& blankRows = {})
{
    // A new page is blank and pixel value 0 is ink, so the whole page is inked first and the blank
    // rows are copied over it. Both ends of a range are included: { 2200, 2209 } clears ten rows.
    QImage page = MI::NewPage(width, height);
    page.fill(0);
    QImage white = MI::NewPage(width, 1);
    for (const auto& [from, to] : blankRows)
        for (int y = from; y <= to; ++y)
            MI::Blit(white, white.rect(), page, 0, y);
    return page;
}

// Records what the layout draws.
class TRecordingCanvas : public P::TPageCanvas
{
public:
    struct TFrame
    {
        // In page units, while Rows counts the rows of the picture before scaling.
        int Left, Top, Right, Bottom;
        bool TopOpen, BottomOpen;
        int Rows;
        // Counted from 1, as it stood when the frame was drawn.
        int Page;
    };

    explicit TRecordingCanvas(int titleHeight = 0)
        : FTitleHeight(titleHeight)
    {
    }

    int PageWidth() const override { return P::PdfPageWidth; }
    int PageHeight() const override { return P::PdfPageHeight; }
    int TitleHeight() const override { return FTitleHeight; }
    void DrawTitle(int x, int y, const QString& title) override { Titles.push_back({ QPoint(x, y), title }); }
    void DrawFrame(
        int left, int top, int right, int bottom, bool topOpen, bool bottomOpen, const QImage& picture) override
    {
        // The picture's height shows how many rows the layout gave to this piece; the pixels
        // themselves are not kept.
        Frames.push_back({ left, top, right, bottom, topOpen, bottomOpen, picture.height(), Pages });
        // Never past the page, never into a margin.
        EXPECT_GE(top, M);
        // These checks run for every frame of every layout test, so a test that looks only at rows
        // or pages still fails when a frame goes below 7016 - 94 = 6922.
        EXPECT_LE(bottom, P::PdfPageHeight - M);
    }
    void NewPage() override { ++Pages; }

    std::vector<TFrame> Frames;
    std::vector<std::pair<QPoint, QString>> Titles;
    // The first page is there before any call of NewPage, so the count starts at 1.
    int Pages = 1;

private:
    int FTitleHeight;
};

// Rows a column holds for a piece: Trunc((7016 - 188) / 2.9527559).
constexpr int ColumnRows = 2312;

TEST(PageLayout, Printout576DotsWideTakesTwoColumnsWithEqualGaps)
{
    TRecordingCanvas canvas;
    P::PrintBitmapOnPages(canvas, {}, Printout(576, 772));
    ASSERT_EQ(canvas.Frames.size(), 1u);
    const auto& frame = canvas.Frames[0];
    // W = Trunc(576 x 2.9527559) + 188 = 1888; gap (4961 - 2 x 1888) div 3 = 395.
    EXPECT_EQ(frame.Left, 395);
    EXPECT_EQ(frame.Right, 395 + 1888);
    EXPECT_EQ(frame.Top, M);
    // A frame closed at both ends keeps a margin inside above and below its picture: 94 + 2279 +
    // 188 = 2561.
    EXPECT_EQ(frame.Bottom, M + int(772 * P::Scale) + 2 * M);
    EXPECT_FALSE(frame.TopOpen);
    EXPECT_FALSE(frame.BottomOpen);
    EXPECT_EQ(canvas.Pages, 1);
}

TEST(PageLayout, TallPrintoutIsCutAtBlankRowsAndGoesOnInTheNextColumn)
{
    TRecordingCanvas canvas;
    P::PrintBitmapOnPages(canvas, {}, Printout(576, 3000, { { 2200, 2209 } }));
    ASSERT_EQ(canvas.Frames.size(), 2u);
    const auto& first = canvas.Frames[0];
    const auto& rest = canvas.Frames[1];
    // Half-way up the blank band: (2199 + 2209) div 2.
    EXPECT_EQ(first.Rows, 2204);
    EXPECT_EQ(first.Top, M);
    // A piece with an open end gets no inner margins added to its height: 94 + 6507 = 6601.
    EXPECT_EQ(first.Bottom, M + int(2204 * P::Scale));
    EXPECT_FALSE(first.TopOpen);
    EXPECT_TRUE(first.BottomOpen);
    EXPECT_EQ(rest.Rows, 3000 - 2204);
    // The second column starts one gap after the first one ends, at 2678.
    EXPECT_EQ(rest.Left, 395 + 1888 + 395);
    EXPECT_EQ(rest.Top, M);
    EXPECT_TRUE(rest.TopOpen);
    EXPECT_FALSE(rest.BottomOpen);
    EXPECT_EQ(canvas.Pages, 1);
}

TEST(PageLayout, WithoutABlankRowThePieceIsCutAtTheColumnHeight)
{
    TRecordingCanvas canvas;
    P::PrintBitmapOnPages(canvas, {}, Printout(576, 3000));
    ASSERT_EQ(canvas.Frames.size(), 2u);
    // All 2312 rows are used, and the other 688 go to the second column.
    EXPECT_EQ(canvas.Frames[0].Rows, ColumnRows);
    EXPECT_EQ(canvas.Frames[1].Rows, 3000 - ColumnRows);
}

TEST(PageLayout, TitleStandsAboveTheFirstFrameOnly)
{
    TRecordingCanvas canvas(100);
    P::PrintBitmapOnPages(canvas, QStringLiteral("Tytuł"), Printout(576, 3000));
    ASSERT_EQ(canvas.Titles.size(), 1u);
    EXPECT_EQ(canvas.Titles[0].first, QPoint(395, M));
    ASSERT_EQ(canvas.Frames.size(), 2u);
    // The frame starts one and a half title heights below the margin, here 100 x 1.5 = 150.
    EXPECT_EQ(canvas.Frames[0].Top, M + 150);
    // The title's line and a half come off the first piece's rows.
    EXPECT_EQ(canvas.Frames[0].Rows, int((P::PdfPageHeight - 2 * M - 150) / P::Scale));
}

TEST(PageLayout, LongPrintoutFillsTwoColumnsAPage)
{
    TRecordingCanvas canvas;
    P::PrintBitmapOnPages(canvas, {}, Printout(576, 20000));
    // Eight full columns hold 8 x 2312 = 18496 rows and the ninth holds the last 1504, so the
    // fifth page has one column only.
    ASSERT_EQ(canvas.Frames.size(), 9u);
    EXPECT_EQ(canvas.Pages, 5);
    int rows = 0;
    for (size_t i = 0; i < canvas.Frames.size(); ++i) {
        const auto& frame = canvas.Frames[i];
        EXPECT_EQ(frame.Page, int(i / 2) + 1) << i;
        EXPECT_EQ(frame.Left, i % 2 == 0 ? 395 : 2678) << i;
        // Only the very first piece is closed at the top and only the very last at the bottom; a
        // change of page makes no difference.
        EXPECT_EQ(frame.TopOpen, i != 0) << i;
        EXPECT_EQ(frame.BottomOpen, i != 8) << i;
        rows += frame.Rows;
    }
    // No row is lost or printed twice at the cuts.
    EXPECT_EQ(rows, 20000);
}

// A printout that fits an empty column only without its bottom margin was
// moved from column to column for ever; it is split instead, here into one
// piece that holds it all.
TEST(PageLayout, PrintoutTallerThanAColumnLessItsMarginEnds)
{
    TRecordingCanvas canvas;
    const int rows = 2300; // 6791 + 188 units: over 7016 - 94
    P::PrintBitmapOnPages(canvas, {}, Printout(576, rows));
    ASSERT_EQ(canvas.Frames.size(), 1u);
    // 2300 rows are fewer than the 2312 a split piece may hold, so the first piece takes them all
    // and nothing is left for a second.
    EXPECT_EQ(canvas.Frames[0].Rows, rows);
    EXPECT_FALSE(canvas.Frames[0].TopOpen);
    EXPECT_FALSE(canvas.Frames[0].BottomOpen);
}

// A cut that would leave no row repeated the same piece for ever; the piece
// is kept whole instead.
TEST(PageLayout, CutUnderOneRowKeepsThePieceWhole)
{
    TRecordingCanvas canvas;
    // With row 1 as the only blank row the cut would fall at (0 + 1) div 2 = 0, a piece of no
    // rows, and the layout would never advance.
    P::PrintBitmapOnPages(canvas, {}, Printout(576, 3000, { { 1, 1 } }));
    ASSERT_EQ(canvas.Frames.size(), 2u);
    EXPECT_EQ(canvas.Frames[0].Rows, ColumnRows);
}

TEST(PageLayout, PrintoutWiderThanThePageStartsAtItsLeftEdge)
{
    TRecordingCanvas canvas;
    P::PrintBitmapOnPages(canvas, {}, Printout(2000, 3000));
    ASSERT_EQ(canvas.Frames.size(), 2u);
    // 2000 dots make 5905 units, more than the page's 4961. The left edge is held at 0 instead of
    // going negative, and with one column a page the second piece needs a new page.
    EXPECT_EQ(canvas.Frames[0].Left, 0);
    EXPECT_EQ(canvas.Frames[1].Left, 0);
    EXPECT_EQ(canvas.Frames[1].Page, 2);
}

struct TCutCase
{
    const char* Name;
    int Width;
    int Height;
    // Each listed row gets a single dot at InkColumn; the rest of the piece stays blank.
    std::vector<int> InkRows;
    int InkColumn;
    // The number of rows to keep from the top, equal to Height when the piece is not cut.
    int Expected;

    // GoogleTest finds this function by the argument's type and shows the name in a failure
    // instead of the struct's bytes.
    friend void PrintTo(const TCutCase& c, std::ostream* os) { *os << c.Name; }
};

class CutAtBlankRows : public testing::TestWithParam<TCutCase>
{
};

// The result is the last ink row above the lowest blank band plus the band's last row, div 2. For
// ink in rows 0 to 9 and 20 to 29 that is (9 + 19) div 2 = 14. Without such a band, or with no ink
// above it, the full height comes back.
TEST_P(CutAtBlankRows, CutsHalfWayUpTheLowestBlankRows)
{
    const TCutCase& c = GetParam();
    QImage piece = MI::NewPage(c.Width, c.Height);
    QImage dot = MI::NewPage(1, 1);
    dot.fill(0);
    for (const int row : c.InkRows)
        MI::Blit(dot, dot.rect(), piece, c.InkColumn, row);
    EXPECT_EQ(P::CutAtBlankRows(piece), c.Expected);
}

std::vector<int> Rows(int from, int to)
{
    // Both ends are included, and a range whose end lies before its start gives an empty list.
    std::vector<int> rows;
    for (int row = from; row <= to; ++row)
        rows.push_back(row);
    return rows;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Only columns 15 to width - 15 count as ink, both included, so at width 100 a dot in column 85
// counts and one in column 86 does not. At width 29 the range is empty and the piece stays whole.
// A band at the bottom is halved too: (9 + 14) div 2 = 11.
INSTANTIATE_TEST_SUITE_P(Cases, CutAtBlankRows,
    testing::Values(TCutCase { "InkBlankInk", 100, 30, Join(Rows(0, 9), Rows(20, 29)), 50, 14 },
        TCutCase { "BlankAtTheBottom", 100, 15, Rows(0, 9), 50, 11 },
        TCutCase { "NoBlankRow", 100, 30, Rows(0, 29), 50, 30 },
        TCutCase { "BlankRowsReachTheTop", 100, 10, Rows(5, 9), 50, 10 },
        TCutCase { "InkInTheLeftMarkColumns", 100, 10, Rows(0, 9), 14, 10 },
        TCutCase { "InkAtColumn15Counts", 100, 12, Join(Rows(0, 4), Rows(8, 11)), 15, 5 },
        TCutCase { "InkAtWidthLess15Counts", 100, 12, Join(Rows(0, 4), Rows(8, 11)), 85, 5 },
        TCutCase { "InkInTheRightMarkColumns", 100, 12, Join(Rows(0, 4), Rows(8, 11)), 86, 12 },
        TCutCase { "NarrowerThan30", 29, 12, Join(Rows(0, 4), Rows(8, 11)), 14, 12 },
        TCutCase { "CutUnderOneRowKeeps", 100, 10, Join(Rows(0, 0), Rows(2, 9)), 50, 10 }),
    [](const testing::TestParamInfo<TCutCase>& info) { return std::string(info.param.Name); });

// The settings folder, the dialog hook, the question hook and a folder for
// the files, fresh for each test.
class PrinterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        // The file lies outside the temporary folder and would bring in the folder and type an
        // earlier test or run had chosen.
        QFile::remove(P::SaveDialogSettingsFile());
    }
    void TearDown() override
    {
        P::SetSaveDialogHook({});
        Library::Dialogs::SetConfirmHook({});
        QFile::remove(P::SaveDialogSettingsFile());
        // Holds for each test, also after a save that threw: the progress window must be gone and
        // the cursor given back.
        EXPECT_EQ(ProgressInfo::ProgressInfoForm(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    QString File(const QString& name) const { return FFolder.filePath(name); }

    // A member, so each test has its own folder, removed with its files when the fixture is
    // destroyed.
    QTemporaryDir FFolder;
};

TEST_F(PrinterTest, PdfIsAnA4PageOfSixHundredUnitsAnInchWithTheFramedPicture)
{
    const QString name = File(QStringLiteral("wydruk.pdf"));
    P::SaveAsPdf(Printout(576, 772), name, {});
    const auto pages = PdfReader::Read(name);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].MediaBox, QRectF(0, 0, 4961, 7016));
    const int bottom = M + int(772 * P::Scale) + 2 * M;
    // The order matters, since the lists are compared element by element: top, right, bottom and
    // left, each stroked as a line of its own.
    const std::vector<QLineF> frame = { QLineF(395, M, 2283, M), QLineF(2283, M, 2283, bottom),
        QLineF(2283, bottom, 395, bottom), QLineF(395, bottom, 395, M) };
    EXPECT_EQ(pages[0].Lines, frame);
    ASSERT_EQ(pages[0].Pictures.size(), 1u);
    const QRectF picture = pages[0].Pictures[0];
    // The sizes come from multiplying two decimals printed in the file, so they are compared with
    // a small tolerance. The picture lies one margin inside the frame, at 395 + 94 = 489 across
    // and 188 down.
    EXPECT_NEAR(picture.x(), 395 + M, 0.01);
    EXPECT_NEAR(picture.y(), 2 * M, 0.01);
    EXPECT_NEAR(picture.width(), int(576 * P::Scale), 0.01);
    EXPECT_NEAR(picture.height(), int(772 * P::Scale), 0.01);
}

TEST_F(PrinterTest, PdfOfALongPrintoutHasColumnsAndPagesWithOpenFrameEnds)
{
    const QString name = File(QStringLiteral("dlugi.pdf"));
    P::SaveAsPdf(Printout(576, 20000), name, {});
    const auto pages = PdfReader::Read(name);
    ASSERT_EQ(pages.size(), 5u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].MediaBox, QRectF(0, 0, 4961, 7016)) << i;
        // Nine pieces over five pages: two on each of the first four and one on the last.
        EXPECT_EQ(pages[i].Pictures.size(), i < 4 ? 2u : 1u) << i;
    }
    // The first piece is closed at the top only; a middle piece is open at
    // both ends, two side lines; the last is closed at the bottom.
    EXPECT_EQ(PdfReader::HorizontalLinesAt(pages[0], M), 1);
    EXPECT_EQ(pages[0].Lines.size(), 3u + 2u);
    EXPECT_EQ(pages[2].Lines.size(), 4u);
    EXPECT_EQ(pages[4].Lines.size(), 3u);
    // Both pieces of the first page end at 94 + 6826 = 6920, and an open end draws no line there.
    EXPECT_EQ(PdfReader::HorizontalLinesAt(pages[0], M + int(ColumnRows * P::Scale)), 0);
}

// Sends the two layouts that need special care through the real PDF writer: 2300 rows stay one
// picture, and 3000 rows with row 1 blank become pictures of 2312 and 688 rows.
TEST_F(PrinterTest, PdfOfBothMendedLayoutsEnds)
{
    const QString band = File(QStringLiteral("pas.pdf"));
    P::SaveAsPdf(Printout(576, 2300), band, {});
    const auto bandPages = PdfReader::Read(band);
    ASSERT_EQ(bandPages.size(), 1u);
    EXPECT_EQ(bandPages[0].Pictures.size(), 1u);
    const QString cut = File(QStringLiteral("ciecie.pdf"));
    P::SaveAsPdf(Printout(576, 3000, { { 1, 1 } }), cut, {});
    const auto cutPages = PdfReader::Read(cut);
    ASSERT_EQ(cutPages.size(), 1u);
    EXPECT_EQ(cutPages[0].Pictures.size(), 2u);
}

TEST_F(PrinterTest, TitleFontIsNoWiderThanItsLimit)
{
    QImage device(100, 100, QImage::Format_RGB32);
    // Font metrics follow the device's resolution, so it is set before a font is fitted. At about
    // 72 dots an inch one point is about one unit.
    device.setDotsPerMeterX(int(72 / 0.0254));
    device.setDotsPerMeterY(int(72 / 0.0254));
    const QString title = QStringLiteral("Raport fiskalny dobowy nr 42");
    const QFont font = P::FitTitleFont(title, &device);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    const int limit = int(P::TitleMaxDots * P::Scale);
    EXPECT_LE(QFontMetrics(font, &device).horizontalAdvance(title), limit);
    // One point more must be too wide, which shows that the largest fitting whole size was chosen
    // and not just a small one.
    QFont bigger = font;
    bigger.setPointSize(font.pointSize() + 1);
    EXPECT_GT(QFontMetrics(bigger, &device).horizontalAdvance(title), limit);
    // An empty title has no width to fit and gets 10 points.
    EXPECT_EQ(P::FitTitleFont({}, &device).pointSize(), 10);
}

struct TExtensionCase
{
    const char* Name;
    // The bytes the written file must begin with, which show the writer used whatever the name
    // says.
    const char* Magic; // nullptr: nothing is written
    const char* Format; // what QImage reads it as, if a picture

    friend void PrintTo(const TExtensionCase& c, std::ostream* os) { *os << c.Name; }
};

// TEST_P needs a fixture that also carries a parameter; this one adds it to PrinterTest and so
// keeps its folder and clean-up.
class Extension : public PrinterTest, public testing::WithParamInterface<TExtensionCase>
{
};

TEST_P(Extension, ChoosesTheWriter)
{
    const TExtensionCase& c = GetParam();
    const QImage page = Printout(384, 60, { { 10, 49 } });
    const QString name = File(QString::fromUtf8(c.Name));
    P::SavePrintout(page, nullptr, name, {});
    QFile file(name);
    if (!c.Magic) {
        // An unknown extension, or none, is passed over quietly: no file and no exception.
        EXPECT_FALSE(file.exists());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(c.Magic));
    if (c.Format) {
        QImage read;
        ASSERT_TRUE(read.loadFromData(bytes, c.Format));
        EXPECT_EQ(read.size(), page.size());
        // Row 5 is ink and row 30 lies in the blank band 10 to 49, so a picture saved with its
        // colours swapped fails here.
        EXPECT_TRUE(MI::IsInk(read, 100, 5));
        EXPECT_FALSE(MI::IsInk(read, 100, 30));
    }
    // A null Format makes an empty QByteArray, which is not equal to "BMP", so the PDF case passes
    // over this.
    if (QByteArray(c.Format) == "BMP") {
        // The bitmap's file header takes 14 bytes and the bit count lies 14 bytes into the next
        // header, hence byte 28.
        EXPECT_EQ(quint8(bytes.at(28)), 1) << "bits per pixel";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Extension,
    testing::Values(TExtensionCase { "wydruk.pdf", "%PDF-", nullptr },
        TExtensionCase { "wydruk.png", "\x89PNG", "PNG" }, TExtensionCase { "wydruk.PNG", "\x89PNG", "PNG" },
        TExtensionCase { "wydruk.prn", "\x89PNG", "PNG" }, TExtensionCase { "wydruk.jpg", "\xFF\xD8\xFF", "JPEG" },
        TExtensionCase { "wydruk.bmp", "BM", "BMP" }, TExtensionCase { "wydruk.jpeg", nullptr, nullptr },
        TExtensionCase { "wydruk.xyz", nullptr, nullptr }, TExtensionCase { "wydruk", nullptr, nullptr }),
    [](const testing::TestParamInfo<TExtensionCase>& info) {
        std::string name = info.param.Name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The engine's page shares its rows, a filter byte between each row and the
// next: the picture files show its pixels and nothing else, 396 pixels
// leaving bits over in each row's last byte.
TEST_F(PrinterTest, TheEnginesPageIsSavedPixelForPixel)
{
    ProtectedMemory::Viewer::Fonts::LoadFonts();
    QByteArray stream;
    // Appends one record of 88 bytes: the flags in four bytes, lowest first, then "@", a zero byte
    // and the text filled with blanks to 82.
    const auto record = [&](quint32 flags, const QByteArray& text) {
        for (int i = 0; i < 4; ++i)
            stream += char((flags >> (8 * i)) & 0xFF);
        stream += "@";
        // Added as a single char, because a zero inside a string literal would end the text there.
        stream += '\0';
        stream += text.leftJustified(82, ' ');
    };
    record(F::RecordSize82 | F::PageWidth396 | F::Inverse, QByteArray(82, 'W'));
    record(F::SideMarks | F::DoubleHeight, "Zapis do pliku");
    QBuffer input(&stream);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QImage page = RenderingEngine::RenderStream(input, RenderingEngine::TStreamKind::Memory, 82, {});
    // The first line is 28 rows high and the double-height one 56. The width of 396 is 49 whole
    // bytes and 4 bits.
    ASSERT_EQ(page.size(), QSize(396, 28 + 56));
    // The files may come back in another pixel format, so both sides are brought to one format
    // before they are compared.
    const QImage expected = page.convertToFormat(QImage::Format_Grayscale8);
    for (const char* name : { "wydruk.png", "wydruk.bmp" }) {
        const QString file = File(QString::fromLatin1(name));
        P::SavePrintout(page, nullptr, file, {});
        EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_Grayscale8), expected) << name;
    }
}

TEST_F(PrinterTest, TextNeedsItsSourceAndIsWrittenInWindows1250)
{
    const QString name = File(QStringLiteral("wydruk.txt"));
    // The text cannot be had from the picture, so a .txt name without lines raises before a file
    // is made.
    EXPECT_THROW(P::SavePrintout(Printout(384, 10), nullptr, name, {}), EPrintoutSaveError);
    EXPECT_FALSE(QFile::exists(name));
    const QStringList lines = { QStringLiteral("Paragon"), QStringLiteral("Łódź") };
    P::SavePrintout(Printout(384, 10), &lines, File(QStringLiteral("wydruk.TXT")), {});
    QFile file(File(QStringLiteral("wydruk.TXT")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line ends with CR LF, the last one included, and the upper-case extension selects the
    // text writer as well.
    EXPECT_EQ(file.readAll(), "Paragon\r\n" + Common::Windows1250::Encode(QStringLiteral("Łódź")) + "\r\n");
}

TEST_F(PrinterTest, AFileThatCannotBeWrittenRaisesAndLeavesNothing)
{
    // The folder "brak" is never made, so no writer can create its file there.
    const QString name = File(QStringLiteral("brak/wydruk"));
    for (const char* ext : { ".png", ".pdf", ".jpg", ".bmp" }) {
        EXPECT_THROW(P::SavePrintout(Printout(384, 10), nullptr, name + QLatin1String(ext), {}), EFCreateError) << ext;
        EXPECT_FALSE(QFile::exists(name + QLatin1String(ext))) << ext;
    }
}

// A write the disk refuses (here the process may not make a file longer than
// a few bytes) keeps the old file byte for byte and names the reason.
TEST_F(PrinterTest, AWriteTheDiskRefusesKeepsTheOldFile)
{
    const QStringList lines = { QStringLiteral("Paragon"), QStringLiteral("Łódź") };
    const QByteArray old = "stary wydruk";
    for (const char* name : { "wydruk.pdf", "wydruk.png", "wydruk.jpg", "wydruk.bmp", "wydruk.txt" }) {
        SCOPED_TRACE(name);
        const QString file = File(QString::fromLatin1(name));
        // Written before the limit is set, since the old text's 12 bytes would not fit under 8
        // either.
        TestFiles::WriteFile(file, old);
        QString message;
        {
            // Holds only inside these braces, so that the checks below and the next round's old
            // file work without it.
            TFileSizeLimit limit(8);
            try {
                P::SavePrintout(Printout(384, 60), &lines, file, QStringLiteral("Tytuł"));
            } catch (const EFCreateError& e) {
                // If nothing is thrown the message stays empty and the comparison below fails.
                message = e.Message();
            }
        }
        EXPECT_EQ(TestFiles::ReadFile(file), old);
        EXPECT_EQ(
            message, Common::Format(QStringLiteral("Nie można zapisać pliku %s: %s"), file, TFileSizeLimit::Reason()));
    }
    // One file remains for each of the five names.
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files).size(), 5) << "no temporary file is left";
}

TEST_F(PrinterTest, CancelledDialogWritesNothing)
{
    P::TSaveDialogRequest seen;
    P::SetSaveDialogHook([&](P::TSaveDialogRequest& request) {
        // The request is copied out so that what the dialog was offered can be checked after the
        // call; false stands for Cancel.
        seen = request;
        return false;
    });
    // The empty file name is what makes SavePrintout ask.
    P::SavePrintout(Printout(384, 10), nullptr, {}, {});
    EXPECT_EQ(seen.Filter,
        "Portable Document Format (*.pdf)|*.pdf|Portable Network Graphics File (*.png)|*.png|"
        "JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|");
    EXPECT_EQ(seen.InitialDir, "");
    // The types count from 1, so this is PDF, the first in the filter.
    EXPECT_EQ(seen.FilterIndex, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Printout \d{4}-\d\d-\d\d \d\d-\d\d-\d\d,\d{3}$)"))
                    .match(seen.FileName)
                    .hasMatch())
        << seen.FileName.toStdString();
    // A cancelled dialog leaves no trace in the settings either.
    EXPECT_FALSE(QFile::exists(P::SaveDialogSettingsFile()));
    EXPECT_TRUE(QDir(FFolder.path()).isEmpty());

    const QStringList lines = { QStringLiteral("x") };
    P::SavePrintout(Printout(384, 10), &lines, {}, {});
    // The text type is offered only when the lines are given, and it comes last, so the other
    // types keep their numbers.
    EXPECT_TRUE(seen.Filter.endsWith("|Text files (*.txt)|*.txt|"));
}

// Off screen nobody could answer the dialog: the call fails instead of
// waiting for ever.
TEST_F(PrinterTest, OffScreenTheDialogIsRefused)
{
    // No hook is set here, so the empty name leads to the real dialog.
    EXPECT_THROW(P::SavePrintout(Printout(384, 10), nullptr, {}, {}), EPrintoutSaveError);
    EXPECT_FALSE(QFile::exists(P::SaveDialogSettingsFile()));
}

TEST_F(PrinterTest, DialogTypeDecidesTheExtensionAndIsRemembered)
{
    P::SetSaveDialogHook([&](P::TSaveDialogRequest& request) {
        request.FileName = File(QStringLiteral("wydruk.png"));
        // Type 3 is JPEG, set against the .png in the name on purpose: the chosen type wins and
        // the extension is replaced.
        request.FilterIndex = 3;
        return true;
    });
    P::SavePrintout(Printout(384, 10), nullptr, {}, {});
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("wydruk.png"))));
    QFile jpeg(File(QStringLiteral("wydruk.jpg")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jpeg.readAll().startsWith("\xFF\xD8\xFF"));

    const TIniFile settings(P::SaveDialogSettingsFile());
    // The defaults "?" and 0 differ from the expected values, so a missing key cannot pass for a
    // saved one.
    EXPECT_EQ(settings.ReadString("SavePrintoutToFileSettings", "InitialDir", "?"), FFolder.path());
    EXPECT_EQ(settings.ReadInteger("SavePrintoutToFileSettings", "FilterIndex", 0), 3);

    P::TSaveDialogRequest seen;
    // Takes the place of the first hook and cancels, so the second call only shows what the dialog
    // starts with.
    P::SetSaveDialogHook([&](P::TSaveDialogRequest& request) {
        seen = request;
        return false;
    });
    P::SavePrintout(Printout(384, 10), nullptr, {}, {});
    EXPECT_EQ(seen.InitialDir, FFolder.path());
    EXPECT_EQ(seen.FilterIndex, 3);
}

// Greek and Chinese letters lie outside Windows-1250; the folder still comes
// back as it was.
TEST_F(PrinterTest, AFolderNamedOutsideWindows1250IsRemembered)
{
    const QString folder = File(QString::fromUtf8("Wydruki Ελλάδα 打印 ł"));
    // The folder must be there first, as the save into it is expected to succeed.
    ASSERT_TRUE(QDir().mkpath(folder));
    P::SetSaveDialogHook([&](P::TSaveDialogRequest& request) {
        request.FileName = folder + QStringLiteral("/wydruk.png");
        request.FilterIndex = 2;
        return true;
    });
    P::SavePrintout(Printout(384, 10), nullptr, {}, {});
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/wydruk.png")));
    P::TSaveDialogRequest seen;
    P::SetSaveDialogHook([&](P::TSaveDialogRequest& request) {
        seen = request;
        return false;
    });
    P::SavePrintout(Printout(384, 10), nullptr, {}, {});
    // The name has to survive being written to the settings file and read back, letter for letter.
    EXPECT_EQ(seen.InitialDir, folder);
    EXPECT_EQ(seen.FilterIndex, 2);
}

TEST_F(PrinterTest, SettingsFileLivesInTheHostProgramsFolder)
{
    // The settings path contains the running program's name, so this test depends on the test
    // program being called this.
    EXPECT_EQ(Library::Common::HostProgramName(), "RendererOutputTests");
    EXPECT_EQ(
        Library::Common::GetSettingsFolder(false), Common::UserFolders::ConfigHome() + "/Orvanta/RendererOutputTests/");
    EXPECT_EQ(P::SaveDialogSettingsFile(),
        Common::UserFolders::ConfigHome() + "/Orvanta/RendererOutputTests/SavePrintoutToFileSettings.ini");
}

TEST_F(PrinterTest, EscapeConfirmedWhilePdfIsBuiltCancelsIt)
{
    std::vector<std::pair<QString, bool>> questions;
    bool answer = true;
    Library::Dialogs::SetConfirmHook([&](const QString& question, bool trueDefault) {
        questions.emplace_back(question, trueDefault);
        return answer;
    });
    const QString name = File(QStringLiteral("przerwany.pdf"));
    // Posted before the save starts, the key waits in the queue until the PDF is being built and
    // the progress window handles events.
    QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_THROW(P::SavePrintout(Printout(576, 772), nullptr, name, {}), EOperationCancelledByUser);
    // The cancel comes out as an exception, and no half-built file is left under the name.
    EXPECT_FALSE(QFile::exists(name));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].first, "Czy rzeczywiście przerwać realizowaną operację?");
    EXPECT_FALSE(questions[0].second);

    // The hook sees the new value through its reference. The same key now gets a No, and the save
    // runs to its end and writes the file.
    answer = false;
    QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    P::SavePrintout(Printout(576, 772), nullptr, name, {});
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(QFile::exists(name));
}

} // namespace
