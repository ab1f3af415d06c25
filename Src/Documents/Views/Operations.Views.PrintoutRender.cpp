/*
 * Turns one printout line into a bitmap and maps a clicked point on it back to a text column.
 * LineHeight fixes the height from the line's kind, its code parameters and its caption; DrawLine
 * makes a one-bit page of that height, inks it through the file-local helpers, converts it to RGB
 * and only then adds the picture and the caret. Drawing, caret placement and hit testing rest on
 * the same characters per row, caption row counts and centring arithmetic, so a change to one has
 * to be made in the others. Encoded QR symbols, glyph sheets and the underline tile are kept in
 * function-level static caches that fill on first use.
 */
#include "Operations.Views.PrintoutRender.h"

#include "Common.Windows1250.h"
#include "Graphics.Code128.h"
#include "Graphics.MonoImage.h"
#include "Graphics.QRCode.h"
#include "Img.Processing.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <map>

namespace Operations::Views::PrintoutRender {

namespace {

using Documents::PrintoutLines::gfPlain;
using Documents::PrintoutLines::gfSmall;
using Documents::PrintoutLines::GlyphCells;

// Captions are painted with the small glyph cell, but the caret and the hit test compute with
// these two numbers, so they have to agree with that cell.
constexpr int CaptionCellWidth = 7;
constexpr int CaptionCellHeight = 19;
constexpr int QRQuietZone = 2;
constexpr int QRLargestVersion = 9;
// Prefix of a graphic line's caption.
constexpr int GraphicPrefixLength = 8;

// Both the caption's row length and its glyphs come from these attributes, which keeps the
// wrapping and the painting in step.
TNonFiscalLineAttrs SmallAttrs()
{
    TNonFiscalLineAttrs attrs;
    attrs.Small = true;
    return attrs;
}

// A QR symbol worked out once for its arguments. The editor asks for every
// line's height at each keystroke, so more than one printout line is kept.
struct TQREntry
{
    // Counts the quiet zone on both sides, so a 21-module symbol gives 25. Zero means nothing can
    // be drawn, and Symbol is then empty too.
    int ModuleCount = 0;
    Graphics::QRCode::TQRSymbol Symbol;
};

constexpr int QRCacheSize = 64;

// Failures are cached as well, with a zero ModuleCount, so a text that cannot be encoded is not
// tried again at each height query. The result refers into the cache: use it before the next call
// with other arguments, which may insert or clear.
const TQREntry& QREntry(const QString& text, int errorLevel, int version)
{
    static QHash<QString, TQREntry> cache;
    const int level = std::clamp(errorLevel, 0, 3);
    const int minimumVersion = std::clamp(version, 0, QRLargestVersion);
    // The two numbers come first and hold no colon, so a text with colons in it cannot produce
    // another entry's key.
    const QString key
        = QString::number(level) + QLatin1Char(':') + QString::number(minimumVersion) + QLatin1Char(':') + text;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // The whole cache is dropped when full; lines still in use are simply encoded again on their
    // next query.
    if (cache.size() >= QRCacheSize)
        cache.clear();
    TQREntry entry;
    if (!text.trimmed().isEmpty()) {
        try {
            entry.Symbol = Graphics::QRCode::EncodeText(
                text, static_cast<Graphics::QRCode::TQRErrorLevel>(level), minimumVersion);
        } catch (const EQRCodeInvalid&) {
            entry.Symbol = {};
        }
        const int count = entry.Symbol.IsEmpty() ? 0 : entry.Symbol.Size + 2 * QRQuietZone;
        // With the quiet zone a symbol of version v has 21 + 4v modules, so the division gives the
        // version back: 57 modules is (57 - 21) / 4 = 9, the largest accepted, while 61 gives 10
        // and is discarded.
        if (count > 0 && (count - 21) / 4 <= QRLargestVersion)
            entry.ModuleCount = count;
        else
            entry.Symbol = {};
    }
    return *cache.insert(key, entry);
}

// Ink on the one-bit page, clipped to it.
void FillInk(QImage& page, int left, int top, int width, int height)
{
    // A rectangle wholly off the page gives an empty intersection, and the loops then do not run.
    const QRect area = QRect(left, top, width, height).intersected(page.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            page.setPixel(x, y, 0);
}

// An outline that, like the platform's rectangle, leaves its right and
// bottom edge unpainted.
void DrawFrame(QImage& page, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    FillInk(page, left, top, right - left, 1);
    FillInk(page, left, bottom - 1, right - left, 1);
    FillInk(page, left, top, 1, bottom - top);
    FillInk(page, right - 1, top, 1, bottom - top);
}

// A line without its last point.
void DrawSegment(QImage& page, int x1, int y1, int x2, int y2)
{
    // Equal end points give zero steps, so the loop is skipped and nothing is divided by zero.
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i < steps; ++i) {
        const int x = x1 + (x2 - x1) * i / steps;
        const int y = y1 + (y2 - y1) * i / steps;
        if (page.rect().contains(x, y))
            page.setPixel(x, y, 0);
    }
}

// The hatched box of a code that cannot be drawn.
void DrawPlaceholder(QImage& page, int paperWidth, int areaHeight)
{
    const int left = paperWidth / 6;
    const int right = paperWidth - paperWidth / 6;
    const int a = areaHeight;
    DrawFrame(page, left, 0, right, a);
    // Each stroke is the part of the diagonal x + y = c inside the box. On paper 384 wide with a
    // height of 96 the box spans 64 to 320 and the step is 32; c = 96 runs from (96, 0) to (64,
    // 32). The minimum of 6 keeps the loop advancing for very low boxes.
    const int step = std::max(a / 3, 6);
    for (int c = left + step; c < right + a; c += step)
        DrawSegment(page, std::min(c, right), std::max(c - right, 0), std::max(c - a, left), std::min(a, c - left));
}

// The result has exactly n characters, so an inverse line is inverted over its blanks too. Center
// wins over Right, and an odd blank goes to the right: 5 characters in 10 get 2 before and 3
// after. DrawLine and ColumnAtPoint repeat this arithmetic.
QString FitText(const QString& text, int n, const TNonFiscalLineAttrs& attrs)
{
    if (n <= 0)
        return {};
    if (text.size() >= n)
        return text.left(n);
    const int blanks = n - int(text.size());
    const int before = attrs.Center ? blanks / 2 : (attrs.Right ? blanks : 0);
    return QString(before, QLatin1Char(' ')) + text + QString(blanks - before, QLatin1Char(' '));
}

// One row of text, its bottom at `bottom`.
void DrawText(QImage& page, const QString& text, const TNonFiscalLineAttrs& attrs, bool thin, int lineCharCount,
    bool wide, int bottom)
{
    // The thin font affects only the choice of sheet. Scale and characters per line still come
    // from the line's own attributes, as they do in LineHeight and the caret code.
    TNonFiscalLineAttrs sheetAttrs = attrs;
    sheetAttrs.Font2 = attrs.Font2 || thin;
    const TGlyphSheet& sheet = GlyphSheet(sheetAttrs, wide);
    const int scaleX = Documents::PrintoutLines::WidthFactor(attrs);
    const int scaleY = Documents::PrintoutLines::HeightFactor(attrs);
    const int cellWidth = sheet.CellWidth() * scaleX;
    const int top = bottom - sheet.CellHeight() * scaleY;
    const QByteArray bytes
        = Common::Windows1250::Encode(FitText(text, CharsPerLine(attrs, lineCharCount, wide), attrs));
    // Each encoded byte picks one glyph; the cast keeps codes above 127 from turning negative
    // where char is signed.
    for (int i = 0; i < bytes.size(); ++i)
        sheet.Draw(page, quint8(bytes[i]), i * cellWidth, top, scaleX, scaleY, attrs.Inverse);
}

void DrawCaption(QImage& page, const QString& caption, int areaHeight, int lineCharCount, bool wide, bool thin)
{
    const int k = CaptionCharsPerRow(lineCharCount, wide);
    const int rows = CaptionRows(caption, lineCharCount, wide);
    TNonFiscalLineAttrs attrs = SmallAttrs();
    // Only a single row is centred. Wrapped rows stay left-aligned, because the caret code adds a
    // centring offset only when there is one row.
    attrs.Center = rows == 1;
    for (int r = 0; r < rows; ++r) {
        const QString row = caption.mid(qsizetype(r) * k, k);
        if (!row.isEmpty())
            DrawText(page, row, attrs, thin, lineCharCount, wide, areaHeight + CaptionCellHeight * (r + 1));
    }
}

bool DrawQR(QImage& page, const QString& text, const TPrintoutCodeParams& params, int paperWidth)
{
    int modules = 0;
    int m = 0;
    if (!QRLayout(text, params, paperWidth, modules, m))
        return false;
    const TQREntry& entry = QREntry(text, params.Codes.QRErrorLevel, params.Codes.QRVersion);
    if (entry.Symbol.IsEmpty())
        return false;
    // The quiet zone is part of the centred width, so the first dark module lies QRQuietZone
    // modules further in, both across and down.
    const int x0 = (paperWidth - m * modules) / 2;
    for (int i = 0; i < entry.Symbol.Size; ++i)
        for (int j = 0; j < entry.Symbol.Size; ++j)
            if (entry.Symbol.Dark(i, j))
                FillInk(page, x0 + (j + QRQuietZone) * m, (i + QRQuietZone) * m, m, m);
    return true;
}

// Blank and non-ASCII texts are refused before encoding, and DrawLine then shows the placeholder.
bool IsDrawableBarcode(const QString& text)
{
    return !text.trimmed().isEmpty()
        && std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; });
}

bool DrawBarcode(QImage& page, const QString& text, int paperWidth, int areaHeight)
{
    if (!IsDrawableBarcode(text))
        return false;
    Graphics::Code128::TCode128Symbol symbol;
    try {
        symbol = Graphics::Code128::EncodeSetB(text.toLatin1());
    } catch (const EBarcodeInvalid&) {
        return false;
    }
    if (symbol.Width() == 0)
        return false;
    // One module is one pixel, with no scaling to the paper. A symbol wider than the paper starts
    // at the left edge and is cut off at the right.
    const int x = std::max((paperWidth - symbol.Width()) / 2, 0);
    for (int j = 0; j < symbol.Width() && x + j < paperWidth; ++j)
        if (symbol.Modules[size_t(j)])
            FillInk(page, x + j, 0, 1, areaHeight);
    return true;
}

// The kinds whose text appears as a caption below the drawing, so that the caret and clicks belong
// to the caption rows.
bool IsCodeOrGraphic(TPrintoutLineKind kind)
{
    return kind == plkQRCode || kind == plkBarcode || kind == plkGraphic;
}

// A QR area is as high as the symbol is wide, or three fifths of the paper width for the
// placeholder. A barcode's height is scaled from printer dots to paper pixels: 120 dots at 576 per
// line on 384 pixels give 80. An unset or out-of-range height becomes a quarter of the width.
int CodeAreaHeight(const TPrintoutLine& line, int lineCharCount, bool wide, const TPrintoutCodeParams& params)
{
    const int p = PaperWidthPixels(lineCharCount, wide);
    if (line.Kind == plkQRCode) {
        int modules = 0;
        int m = 0;
        return QRLayout(line.Text, params, p, modules, m) ? modules * m : p * 3 / 5;
    }
    const qint64 height = params.Codes.BarcodeHeight > 0 && params.DotsPerLine > 0
        ? Img::Processing::MulDiv(params.Codes.BarcodeHeight, p, params.DotsPerLine)
        : 0;
    return height > 0 && height <= 0x7fff ? int(height) : p / 4;
}

int GraphicAreaHeight(const QImage& graphic, int paperWidth)
{
    if (graphic.width() > 0 && graphic.height() > 0)
        return FittedGraphicSize(graphic.size(), paperWidth).height();
    return paperWidth / 4;
}

void DrawCaret(QImage& bitmap, int x, int top, int height)
{
    QPainter painter(&bitmap);
    painter.fillRect(QRect(x, top, 2, height), Qt::black);
}

} // namespace

// Resource names are derived from the glyph cells' sheet names by dropping three characters and
// lower-casing the rest. The thin sheet's name also takes its size part from the normal sheet. An
// unknown name gives an empty string.
QString SheetResource(const QString& fontName)
{
    static const std::map<QString, QString> aliases = [] {
        std::map<QString, QString> names;
        for (const auto& cell : GlyphCells) {
            const QString size = QString::fromLatin1(cell.Sheet).mid(3).toLower();
            names[QString::fromLatin1(cell.Sheet)] = QStringLiteral("Font") + size + QStringLiteral("_0");
            names[QString::fromLatin1(cell.ThinSheet)] = QStringLiteral("Thin") + size + QStringLiteral("_0");
        }
        names[QStringLiteral("PF_UNDERLINE")] = QStringLiteral("Underline");
        return names;
    }();
    const auto found = aliases.find(fontName);
    return found == aliases.end() ? QString() : found->second;
}

// A name without an alias is loaded as a resource name itself. The reference points into the cache
// and should not be held across a call that may load another sheet.
const TGlyphSheet& SheetByName(const QString& fontName)
{
    static QHash<QString, TGlyphSheet> sheets;
    const auto found = sheets.constFind(fontName);
    if (found != sheets.constEnd())
        return *found;
    const QString resource = SheetResource(fontName);
    return *sheets.insert(fontName, TGlyphSheet::Load(resource.isEmpty() ? fontName : resource));
}

const QImage& UnderlineTile()
{
    static const QImage tile = Graphics::GlyphSheet::LoadPicture(SheetResource(QStringLiteral("PF_UNDERLINE")));
    return tile;
}

const TGlyphSheet& GlyphSheet(const TNonFiscalLineAttrs& attrs, bool wide)
{
    const auto& cell = Documents::PrintoutLines::GlyphCell(attrs, wide);
    return SheetByName(QString::fromLatin1(attrs.Font2 ? cell.ThinSheet : cell.Sheet));
}

int PaperWidthPixels(int lineCharCount, bool wide)
{
    return Documents::PrintoutLines::PaperWidthPixels(lineCharCount, wide);
}

int CharsPerLine(const TNonFiscalLineAttrs& attrs, int lineCharCount, bool wide)
{
    return Documents::PrintoutLines::CharsPerLine(attrs, lineCharCount, wide);
}

int CaptionCharsPerRow(int lineCharCount, bool wide)
{
    // At least one, because callers divide by it.
    return std::max(CharsPerLine(SmallAttrs(), lineCharCount, wide), 1);
}

int CaptionRows(const QString& text, int lineCharCount, bool wide)
{
    // A text that fills its last row exactly gets one more, empty row, which leaves a place for
    // the caret behind the last character: with 48 per row, 47 characters take one row and 48 take
    // two.
    return int(text.size()) / CaptionCharsPerRow(lineCharCount, wide) + 1;
}

int CaptionHeight(const QString& text, int lineCharCount, bool wide)
{
    return CaptionRows(text, lineCharCount, wide) * CaptionCellHeight;
}

QString CaptionText(const TPrintoutLine& line, const QString& note)
{
    // The prefix has to stay GraphicPrefixLength characters long, since the caret is shifted by
    // that number.
    if (line.Kind == plkGraphic)
        return QStringLiteral("GRAFIKA ") + line.Text + note;
    return line.Text;
}

int QRModuleCount(const QString& text, int errorLevel, int version)
{
    if (text.trimmed().isEmpty())
        return 0;
    return QREntry(text, errorLevel, version).ModuleCount;
}

// Returns false with modulePixels at zero when there is no drawable symbol; otherwise modulePixels
// is at least 1. With 41 modules on 384 pixels and 576 dots per line, scale 6 gives 4 pixels per
// module; scale 15 gives 10, but 410 pixels would not fit, so it drops to 384 / 41 = 9.
bool QRLayout(const QString& text, const TPrintoutCodeParams& params, int paperWidth, int& modules, int& modulePixels)
{
    modules = QRModuleCount(text, params.Codes.QRErrorLevel, params.Codes.QRVersion);
    modulePixels = 0;
    if (modules <= 0)
        return false;
    const qint64 scaled = Img::Processing::MulDiv(std::max(params.Codes.QRScale, 1), paperWidth, params.DotsPerLine);
    modulePixels = scaled > 0 && scaled <= paperWidth ? int(scaled) : 1;
    if (qint64(modules) * modulePixels > paperWidth)
        modulePixels = std::max(paperWidth / modules, 1);
    return true;
}

bool QRFits(const QString& text, const TPrintoutCodeParams& params)
{
    // A blank text counts as fitting although it has no symbol, so false is left for texts that
    // really cannot be encoded within the size limit.
    if (text.trimmed().isEmpty())
        return true;
    return QRModuleCount(text, params.Codes.QRErrorLevel, params.Codes.QRVersion) > 0;
}

// Shrinks to the paper width but never enlarges: 800 by 400 on 384 becomes 384 by 192, while a
// narrower picture keeps its size. The height stays at least 1, so a very flat picture does not
// vanish.
QSize FittedGraphicSize(const QSize& size, int paperWidth)
{
    int w = size.width();
    int h = size.height();
    if (paperWidth < w) {
        h = int(std::max<qint64>(Img::Processing::MulDiv(h, paperWidth, w), 1));
        w = paperWidth;
    }
    return { w, h };
}

// DrawLine sizes its page with this and then subtracts the caption height to find the drawing
// area, so both must count the same caption text, including a graphic's note.
int LineHeight(const TPrintoutLine& line, int lineCharCount, bool wide, const QImage& graphic, const QString& note,
    const TPrintoutCodeParams& params)
{
    const int p = PaperWidthPixels(lineCharCount, wide);
    switch (line.Kind) {
    case plkText:
        return Documents::PrintoutLines::GlyphCell(line.Attrs, wide).Height
            * Documents::PrintoutLines::HeightFactor(line.Attrs);
    case plkQRCode:
    case plkBarcode:
        return CodeAreaHeight(line, lineCharCount, wide, params) + CaptionHeight(line.Text, lineCharCount, wide);
    case plkUnderline:
        return 8;
    case plkEmpty:
        return GlyphCells[gfPlain].Height;
    case plkGraphic:
        return GraphicAreaHeight(graphic, p) + CaptionHeight(CaptionText(line, note), lineCharCount, wide);
    }
    return GlyphCells[gfPlain].Height;
}

// A negative caretColumn draws no caret. The bitmap passed in is replaced, not painted over.
void DrawLine(QImage& bitmap, const TPrintoutLine& line, int lineCharCount, bool wide, int caretColumn,
    const QImage& graphic, const QString& note, const TPrintoutCodeParams& params)
{
    const int p = PaperWidthPixels(lineCharCount, wide);
    const int height = std::max(LineHeight(line, lineCharCount, wide, graphic, note, params), 1);
    const bool thin = params.Codes.ThinFont;
    QImage page = Graphics::MonoImage::NewPage(p, height);
    int areaHeight = 0;
    switch (line.Kind) {
    case plkText:
        DrawText(page, line.Text, line.Attrs, thin, lineCharCount, wide, height);
        break;
    case plkQRCode:
    case plkBarcode: {
        areaHeight = height - CaptionHeight(line.Text, lineCharCount, wide);
        const bool drawn
            = line.Kind == plkQRCode ? DrawQR(page, line.Text, params, p) : DrawBarcode(page, line.Text, p, areaHeight);
        if (!drawn)
            DrawPlaceholder(page, p, areaHeight);
        DrawCaption(page, line.Text, areaHeight, lineCharCount, wide, thin);
        break;
    }
    case plkUnderline: {
        const QImage& tile = UnderlineTile();
        // The minimum step of 1 lets the loop end even if the tile has no width.
        for (int x = 0; x < p; x += std::max(tile.width(), 1))
            Graphics::MonoImage::Blit(tile, tile.rect(), page, x, 0);
        break;
    }
    case plkEmpty:
        break;
    case plkGraphic: {
        const QString caption = CaptionText(line, note);
        areaHeight = height - CaptionHeight(caption, lineCharCount, wide);
        if (graphic.width() <= 0 || graphic.height() <= 0)
            DrawFrame(page, p / 6, 0, p - p / 6, areaHeight);
        DrawCaption(page, caption, areaHeight, lineCharCount, wide, thin);
        break;
    }
    }
    // The picture and the caret are painted after this conversion, so the picture is not reduced
    // to the one-bit page.
    bitmap = page.convertToFormat(QImage::Format_RGB888);
    if (line.Kind == plkGraphic && graphic.width() > 0 && graphic.height() > 0) {
        const QSize size = FittedGraphicSize(graphic.size(), p);
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(QPoint((p - size.width()) / 2, 0), size), graphic);
    }
    if (caretColumn < 0)
        return;
    if (!IsCodeOrGraphic(line.Kind)) {
        const int n = CharsPerLine(line.Attrs, lineCharCount, wide);
        const int length = std::min(int(line.Text.size()), n);
        // The column becomes a cell by adding the alignment's leading blanks: column 3 of a
        // centred 10-character text on a 48-character line is cell 3 + 19 = 22. Behind the last
        // cell, x is held to the last pixel column so that the caret stays visible.
        int c = std::clamp(caretColumn, 0, std::max(n, 0));
        if (line.Attrs.Center)
            c += (n - length) / 2;
        else if (line.Attrs.Right)
            c += n - length;
        const int x = std::min(Documents::PrintoutLines::TextCellWidth(line.Attrs, wide) * std::min(c, n), p - 1);
        DrawCaret(bitmap, x, 0, height);
        return;
    }
    const QString caption = CaptionText(line, note);
    const int k = CaptionCharsPerRow(lineCharCount, wide);
    const int rows = CaptionRows(caption, lineCharCount, wide);
    // Limited to the line's own text, so the caret never enters a graphic's note; the prefix is
    // skipped next.
    int position = std::min(std::max(caretColumn, 0), int(line.Text.size()));
    if (line.Kind == plkGraphic)
        position += GraphicPrefixLength;
    // With 48 per row, position 100 falls in row 2 at column 4. Rows are then counted up from the
    // bottom edge, where the caption ends.
    const int row = std::min(position / k, rows - 1);
    position -= row * k;
    if (rows == 1)
        position += (k - std::min(int(caption.size()), k)) / 2;
    DrawCaret(bitmap, std::min(position * CaptionCellWidth, p - 1), height - CaptionCellHeight * (rows - row),
        CaptionCellHeight);
}

int ColumnAtPoint(
    const TPrintoutLine& line, int x, int y, int lineCharCount, bool wide, const TPrintoutCodeParams& params)
{
    const int length = int(line.Text.size());
    if (IsCodeOrGraphic(line.Kind)) {
        const int k = CaptionCharsPerRow(lineCharCount, wide);
        const int rows = CaptionRows(line.Text, lineCharCount, wide);
        const int height = LineHeight(line, lineCharCount, wide, QImage(), QString(), params);
        // For a barcode 134 pixels high with two caption rows, the caption starts at 96, and y =
        // 120 gives 24 / 19 = 1, the second row. Points above the caption count as row 0.
        const int row = std::max((y + CaptionCellHeight * rows - height) / CaptionCellHeight, 0);
        const int offset = rows == 1 ? (k - std::min(length, k)) / 2 : 0;
        const int t = std::max(x / CaptionCellWidth - offset, 0);
        return std::min(std::min(t, k) + k * std::min(row, rows - 1), length);
    }
    const int n = CharsPerLine(line.Attrs, lineCharCount, wide);
    const int cell = std::max(Documents::PrintoutLines::TextCellWidth(line.Attrs, wide), 1);
    int offset = 0;
    if (line.Attrs.Center)
        offset = (n - std::min(length, n)) / 2;
    else if (line.Attrs.Right)
        offset = n - std::min(length, n);
    // Undoes the caret's alignment shift: with 8-pixel cells, x = 180 is cell 22, and less the 19
    // leading blanks that is column 3. Points left of the text give 0, points right of it the
    // text's end.
    return std::min(std::max(x / cell - offset, 0), length);
}

} // namespace Operations::Views::PrintoutRender
