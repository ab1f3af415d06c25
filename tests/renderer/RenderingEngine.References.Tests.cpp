// Whole pages against reference pictures kept in data/References: every
// font under every print attribute, side marks, underline rows, barcodes and
// QR codes, narrow and wide paper, a long page and pages without ink. Each
// stream is rendered from memory to PNG bytes, from a file and from a stream
// that cannot be read twice, and each decoded page must match its reference
// pixel for pixel. PELMAR_WRITE_RENDER_REFERENCES=1 writes the references
// from the memory render instead of reading them.
#include "RenderingEngine.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RendererTestSupport.h"
#include "RenderingEngine.Flags.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstring>

namespace E = RenderingEngine;
namespace F = RenderingEngine::Flags;
namespace Fonts = ProtectedMemory::Viewer::Fonts;

namespace {

// Builds a record stream; every payload is padded with blanks or cut to the
// record size.
class TReferenceStream
{
public:
    TReferenceStream(int recordSize, char widthChar)
        : FRecordSize(recordSize)
        , FWidthChar(widthChar)
    {
    }

    TReferenceStream& Add(quint32 flags, const QByteArray& payload)
    {
        for (int i = 0; i < 4; ++i)
            FBytes += char((flags >> (8 * i)) & 0xFF);
        FBytes += FWidthChar;
        FBytes += '\0';
        FBytes += payload.leftJustified(FRecordSize, ' ', true);
        return *this;
    }

    const QByteArray& Bytes() const { return FBytes; }

private:
    int FRecordSize;
    char FWidthChar;
    QByteArray FBytes;
};

QByteArray BarcodeRecord(int height, int margin, const QByteArray& text)
{
    return "\xbd"
           "EAN "
        + QByteArray::number(height).rightJustified(3, '0') + ' ' + QByteArray::number(margin).rightJustified(2, '0')
        + ' ' + text;
}

QByteArray QRCodeRecord(int total, int moduleSize, const QByteArray& piece)
{
    return "QRT" + QByteArray::number(total).rightJustified(7, '0') + QByteArray(6, ' ')
        + QByteArray::number(moduleSize).rightJustified(3, ' ') + piece;
}

// Code-page-1250 text with every Polish letter.
const QByteArray PolishLine
    = "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1 \xa3\xa5\x8c\xaf\x8f\xc6\xca\xd1\xd3 0123 #$@ "
      "{[<>]} THE QUICK BROWN FOX";

constexpr quint32 EveryAttribute[] = {
    0,
    F::Inverse,
    F::DoubleWidth,
    F::DoubleHeight,
    F::DoubleWidth | F::DoubleHeight | F::Inverse,
    F::QuadWidth,
    F::QuadHeight,
    F::QuadWidth | F::QuadHeight | F::Inverse,
    F::QuadWidth | F::DoubleWidth | F::QuadHeight | F::DoubleHeight,
    F::SideMarks,
    F::SideMarks | F::Inverse | F::DoubleHeight,
};

// On the widest paper of the 82-byte records: every code of every font at
// 1:1, then a line under each attribute.
QByteArray EveryFont()
{
    TReferenceStream stream(82, '@');
    stream.Add(F::RecordSize82 | F::WideFamily, "WSZYSTKIE CZCIONKI");
    for (const quint32 font : RendererTest::EveryFontFlags) {
        for (int first = 0; first < 256; first += 64) {
            QByteArray codes;
            for (int code = first; code < first + 64; ++code)
                codes += char(code);
            stream.Add(font, codes);
        }
        for (const quint32 attribute : EveryAttribute)
            stream.Add(font | attribute, PolishLine);
        stream.Add(font | F::Underline, "");
    }
    return stream.Bytes();
}

// A receipt on 576-pixel paper with the records a printer sends around it.
QByteArray Receipt()
{
    TReferenceStream stream(82, '@');
    stream.Add(F::RecordSize82 | F::DoubleWidth | F::DoubleHeight, "   PARAGON FISKALNY")
        .Add(F::Underline, "")
        .Add(F::Indented | F::Underline, "")
        .Add(F::Skip, "NIE WIDAC")
        .Add(F::Inverse, QByteArray(82, ' '))
        .Add(F::SideMarks,
            "Kopia z pami\xea"
            "ci chronionej")
        .Add(F::SideMarks | F::DoubleHeight, "ci\xb9g dalszy znacznik\xf3w")
        .Add(F::SideMarks | F::Indented,
            "wci\xea"
            "cie ze znacznikami")
        .Add(0, "bez znacznik\xf3w")
        .Add(F::SideMarks | F::TallFont | F::QuadHeight, "X");
    for (int i = 1; i <= 20; ++i)
        stream.Add(i % 7 == 0 ? F::Indented : 0,
            "Towar nr " + QByteArray::number(i) + "   2 x " + QByteArray::number(1.5 * i, 'f', 2) + " A");
    stream.Add(0, QByteArray(82, 'W'))
        .Add(F::Inverse | F::ThinFont, "  SUMA PLN        4321,00  ")
        .Add(0, BarcodeRecord(60, 4, "004711202405171234"))
        .Add(0, QRCodeRecord(51, 4, "https://e.example.pl/paragon?nr=004711&suma=4321.00"))
        .Add(F::Indented | F::SideMarks, QRCodeRecord(3, 3, "ABC"))
        .Add(F::Indented, BarcodeRecord(40, 0, "WCIETY"))
        .Add(F::SmallFont, "   00042 #Kasa 1   Kasjer 7");
    return stream.Bytes();
}

// 54-byte records on 384-pixel paper: lines clipped at the edge.
QByteArray NarrowPaper()
{
    TReferenceStream stream(54, '@');
    stream.Add(F::RecordSize54 | F::Inverse, QByteArray(54, ' '))
        .Add(F::Inverse | F::DoubleWidth, QByteArray(54, ' '))
        .Add(F::Inverse | F::QuadWidth, QByteArray(54, ' '))
        .Add(F::Inverse | F::WideFamily, QByteArray(54, ' '))
        .Add(F::Inverse | F::Indented, QByteArray(54, ' '))
        .Add(0, PolishLine)
        .Add(F::SideMarks | F::Inverse, PolishLine)
        .Add(F::Underline, "")
        .Add(0, BarcodeRecord(30, 2, "384"))
        .Add(0, QRCodeRecord(10, 9, "0123456789"));
    return stream.Bytes();
}

QByteArray Paper396()
{
    TReferenceStream stream(82, '@');
    stream.Add(F::RecordSize82 | F::PageWidth396, PolishLine)
        .Add(F::SideMarks, "396")
        .Add(F::Underline, "")
        .Add(0, QRCodeRecord(3, 2, "396"));
    return stream.Bytes();
}

// Barcode margins and heights, a barcode longer than libzint takes and wider
// than the page, QR module sizes and data that runs on into the records
// after it, and codes that draw nothing.
QByteArray Codes()
{
    const QByteArray longData = QByteArray(60, 'x') + QByteArray(70, 'y');
    QByteArray longText;
    for (int i = 0; i < 65; ++i)
        longText += char('0' + i % 10);
    TReferenceStream stream(82, '@');
    stream.Add(F::RecordSize82, BarcodeRecord(1, 0, "A"))
        .Add(0, BarcodeRecord(150, 4, "PELMAR 3 / 2024"))
        .Add(0, BarcodeRecord(20, 12, "MARGINES"))
        .Add(0, BarcodeRecord(30, 3, longText))
        .Add(0, BarcodeRecord(30, 3, ""))
        .Add(0, QRCodeRecord(5, 1, "JEDEN"))
        .Add(0, QRCodeRecord(5, 2, "HELLO"))
        .Add(0, QRCodeRecord(longData.size(), 3, longData.left(60)))
        .Add(F::Skip, "  " + longData.mid(60) + "  ")
        .Add(0, QRCodeRecord(4, 0, "ZERO"))
        .Add(F::Indented, QRCodeRecord(4, 40, "WIDE"))
        .Add(0, "KONIEC");
    return stream.Bytes();
}

// Longer than the page's first steps of growth.
QByteArray LongPage()
{
    TReferenceStream stream(82, '@');
    stream.Add(F::RecordSize82, "POCZATEK");
    for (int i = 1; i <= 600; ++i) {
        stream.Add(i % 5 == 0 ? F::DoubleHeight
                : i % 11 == 0 ? F::Inverse
                              : 0,
            "Wiersz " + QByteArray::number(i) + " " + PolishLine.left(i % 40));
        if (i % 150 == 0)
            stream.Add(0, BarcodeRecord(50, 4, "WIERSZ" + QByteArray::number(i)));
    }
    return stream.Bytes();
}

QByteArray BlankPage()
{
    TReferenceStream stream(82, '@');
    stream.Add(F::RecordSize82, "").Add(0, QByteArray(82, ' ')).Add(F::Skip, "X").Add(F::DoubleHeight, "");
    return stream.Bytes();
}

// Only records that take no rows: skipped lines, a graphic, an empty code.
QByteArray NoRows()
{
    TReferenceStream stream(82, '@');
    stream.Add(F::RecordSize82 | F::Skip, "NIC")
        .Add(0, "IMH0000001" + QByteArray(9, ' ') + "d")
        .Add(0, "\xBE")
        .Add(0, BarcodeRecord(30, 3, ""))
        .Add(0, QRCodeRecord(4, 0, "ZERO"));
    return stream.Bytes();
}

struct TReferenceCase
{
    const char* Name;
    QByteArray (*Stream)();
    int RecordSize;
    // Whether the page has rows; one without comes back as no picture.
    bool HasRows;

    friend void PrintTo(const TReferenceCase& c, std::ostream* os) { *os << c.Name; }
};

// A page read back as one byte per pixel: 0 for ink, 255 for paper.
QImage Pixels(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

// Empty when the pictures match; else where they first differ.
std::string Difference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) + " instead of "
            + std::to_string(expected.width()) + "x" + std::to_string(expected.height());
    const QImage a = Pixels(actual);
    const QImage b = Pixels(expected);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width())) != 0)
            return "row " + std::to_string(y) + " differs";
    return {};
}

class ReferencePage : public testing::TestWithParam<TReferenceCase>
{
protected:
    static void SetUpTestSuite() { Fonts::LoadFonts(); }
};

TEST_P(ReferencePage, EveryWayOfRenderingMatchesTheReferencePixelForPixel)
{
    const TReferenceCase& c = GetParam();
    const QByteArray stream = c.Stream();
    const QString referencePath = QStringLiteral(PELMAR_TEST_DATA_DIR "/References/") + c.Name + ".png";

    const QByteArray png = E::RenderRecordBytes(stream, c.RecordSize);
    RendererTest::TSequentialStream sequential(stream);
    const QImage once = E::RenderStream(sequential, E::TStreamKind::Memory, c.RecordSize, {});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("00000042_2024-01-02_10-11-12-123.PR")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stream);
    file.close();
    const QImage fromFile = E::RenderRecordFile(file.fileName(), c.RecordSize);
    if (!c.HasRows) {
        EXPECT_TRUE(png.isEmpty());
        EXPECT_TRUE(once.isNull());
        EXPECT_TRUE(fromFile.isNull());
        EXPECT_FALSE(QFile::exists(referencePath));
        return;
    }

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    if (qEnvironmentVariableIntValue("PELMAR_WRITE_RENDER_REFERENCES") == 1) {
        QDir().mkpath(QFileInfo(referencePath).path());
        QImageWriter writer(referencePath, "png");
        writer.setCompression(100);
        ASSERT_TRUE(writer.write(decoded)) << referencePath.toStdString();
    }
    QImage reference;
    ASSERT_TRUE(reference.load(referencePath, "PNG")) << referencePath.toStdString();
    EXPECT_EQ(Difference(decoded, reference), "") << "PNG bytes";
    EXPECT_EQ(Difference(once, reference), "") << "read once";
    EXPECT_EQ(Difference(fromFile, reference), "") << "file";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferencePage,
    testing::Values(TReferenceCase { "EveryFont", EveryFont, 82, true },
        TReferenceCase { "Receipt", Receipt, 82, true }, TReferenceCase { "NarrowPaper", NarrowPaper, 54, true },
        TReferenceCase { "Paper396", Paper396, 82, true }, TReferenceCase { "Codes", Codes, 82, true },
        TReferenceCase { "LongPage", LongPage, 82, true }, TReferenceCase { "BlankPage", BlankPage, 82, true },
        TReferenceCase { "NoRows", NoRows, 82, false }),
    [](const testing::TestParamInfo<TReferenceCase>& info) { return std::string(info.param.Name); });

} // namespace
