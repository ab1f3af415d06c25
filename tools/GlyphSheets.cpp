// Draws the printer's bitmap glyph sheets from DejaVu Sans Mono: the "Font"
// sheets from its Bold face, the "Thin" sheets from its regular face. Each
// sheet is a 16 x 16 grid of w x h cells with white one-pixel lines between
// and around them; the glyph of byte c (Windows-1250) sits in column c mod 16,
// row c div 16. Also writes the 8 x 8 underline tile.
//
// Usage: GlyphSheets [font folder] output-folder
// (font folder defaults to /usr/share/fonts/truetype/dejavu)
#include "Common.WholeFile.h"
#include "Common.Windows1250.h"

#include <QChar>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>

#include <array>
#include <cstdio>

namespace {

struct TSheetRow
{
    const char* Name;
    int Width;
    int Height;
    bool Bold;
};

constexpr std::array<TSheetRow, 17> Sheets = { {
    { "Font07x19", 7, 19, true },
    { "Font08x28", 8, 28, true },
    { "Font09x28", 9, 28, true },
    { "Font13x28", 13, 28, true },
    { "Font16x28", 16, 28, true },
    { "Font18x28", 18, 28, true },
    { "Font16x42", 16, 42, true },
    { "Font18x42", 18, 42, true },
    { "Font26x28", 26, 28, true },
    { "Font26x42", 26, 42, true },
    { "Thin07x19", 7, 19, false },
    { "Thin09x28", 9, 28, false },
    { "Thin13x28", 13, 28, false },
    { "Thin18x28", 18, 28, false },
    { "Thin18x42", 18, 42, false },
    { "Thin26x28", 26, 28, false },
    { "Thin26x42", 26, 42, false },
} };

// The side-mark pieces of set 2: the left mark is built from 0xDA..0xDF, the
// right one from 0xE0..0xE5, each a 2 x 3 block of cells. A rail two pixels
// wide runs down the outer cell of each block, the whole cell height, so the
// three stacked cells and consecutive marks join into one line.
constexpr int FirstMarkCode = 0xDA;
constexpr int LastMarkCode = 0xE5;

// Anti-aliased coverage at or above this share of a pixel becomes ink.
constexpr int InkThreshold = 128;

QImage NewMono(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    image.fill(1);
    return image;
}

void SetInk(QImage& image, int x, int y)
{
    image.setPixel(x, y, 0);
}

// Whether byte c of Windows-1250 gets a glyph: not below 0x21, not a control.
bool HasGlyph(int code, char16_t& ch)
{
    if (code < 0x21)
        return false;
    ch = Common::Windows1250::ToUnicode(quint8(code));
    return QChar(ch).category() != QChar::Other_Control;
}

// One glyph fitted to a w x h cell: the font's advance fills the width, its
// ascent plus descent the height, so the baseline is shared by all glyphs and
// descenders end on the cell's last row.
QImage DrawGlyph(const QRawFont& font, quint32 glyph, int w, int h)
{
    const qreal advance = font.advancesForGlyphIndexes(QList<quint32> { glyph }).value(0).x();
    const qreal boxHeight = font.ascent() + font.descent();
    QImage grey(w, h, QImage::Format_Grayscale8);
    grey.fill(255);
    if (advance <= 0 || boxHeight <= 0)
        return grey;
    QPainter painter(&grey);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(w / advance, h / boxHeight);
    painter.translate(0, font.ascent());
    painter.fillPath(font.pathForGlyph(glyph), Qt::black);
    return grey;
}

void PutCell(QImage& sheet, const QImage& grey, int code, int w, int h)
{
    const int left = (w + 1) * (code % 16) + 1;
    const int top = (h + 1) * (code / 16) + 1;
    for (int y = 0; y < h; ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (line[x] < InkThreshold)
                SetInk(sheet, left + x, top + y);
    }
}

void PutRail(QImage& sheet, int code, int w, int h)
{
    const bool leftMark = code <= 0xDF;
    const bool outerCell = leftMark ? (code % 2 == 0) : (code % 2 == 1);
    if (!outerCell)
        return;
    const int column = leftMark ? 2 : w - 4;
    const int left = (w + 1) * (code % 16) + 1;
    const int top = (h + 1) * (code / 16) + 1;
    for (int y = 0; y < h; ++y) {
        SetInk(sheet, left + column, top + y);
        SetInk(sheet, left + column + 1, top + y);
    }
}

QImage DrawSheet(const QRawFont& font, const TSheetRow& row, bool markSet)
{
    QImage sheet = NewMono(16 * row.Width + 17, 16 * row.Height + 17);
    for (int code = 0; code < 256; ++code) {
        if (markSet && code >= FirstMarkCode && code <= LastMarkCode) {
            PutRail(sheet, code, row.Width, row.Height);
            continue;
        }
        char16_t ch = 0;
        if (!HasGlyph(code, ch))
            continue;
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(ch)));
        // A character the face lacks stays blank rather than showing the
        // font's missing-glyph box.
        if (glyphs.size() != 1 || glyphs.first() == 0)
            continue;
        PutCell(sheet, DrawGlyph(font, glyphs.first(), row.Width, row.Height), code, row.Width, row.Height);
    }
    return sheet;
}

QImage UnderlineTile()
{
    QImage tile = NewMono(8, 8);
    for (int y = 3; y <= 4; ++y)
        for (int x = 2; x <= 5; ++x)
            SetInk(tile, x, y);
    return tile;
}

// Whole or not at all: a sheet the disk refuses keeps the old one.
bool Save(const QImage& image, const QString& path)
{
    try {
        Common::WholeFile::Write(path, [&image](QIODevice& device) { return image.save(&device, "PNG"); });
        return true;
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "Usage: GlyphSheets [font folder] output-folder\n");
        return 2;
    }
    const QString fontFolder = args.size() == 2 ? args.first() : QStringLiteral("/usr/share/fonts/truetype/dejavu");
    const QDir out(args.last());
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    // Outlines are taken at a large size and scaled down per cell; the size
    // only sets the precision of the curves.
    constexpr qreal OutlineSize = 1024;
    const QRawFont bold(fontFolder + "/DejaVuSansMono-Bold.ttf", OutlineSize, QFont::PreferNoHinting);
    const QRawFont regular(fontFolder + "/DejaVuSansMono.ttf", OutlineSize, QFont::PreferNoHinting);
    if (!bold.isValid() || !regular.isValid()) {
        std::fprintf(stderr, "DejaVu Sans Mono not found in %s\n", qPrintable(fontFolder));
        return 1;
    }
    for (const TSheetRow& row : Sheets) {
        const QRawFont& face = row.Bold ? bold : regular;
        const QImage textSet = DrawSheet(face, row, false);
        // Set 1 keeps the text set's letters; no other symbols are invented.
        for (int set : { 0, 1 })
            if (!Save(textSet, out.filePath(QString("%1_%2.png").arg(row.Name).arg(set))))
                return 1;
        if (!Save(DrawSheet(face, row, true), out.filePath(QString("%1_2.png").arg(row.Name))))
            return 1;
    }
    if (!Save(UnderlineTile(), out.filePath("Underline.png")))
        return 1;
    return 0;
}
