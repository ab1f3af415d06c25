#include "ProtectedMemory.Viewer.Fonts.h"

#include "Graphics.MonoImage.h"
#include "RenderingEngine.Flags.h"

#include <QtEndian>

#include <bitset>

namespace ProtectedMemory::Viewer::Fonts {

namespace {

namespace F = RenderingEngine::Flags;

// A sheet's glyphs as rows of bits, and which of them are all paper.
struct TCellRows
{
    std::vector<quint32> Rows;
    std::bitset<256> Blank;
};

// The library's process-wide font state, filled at load and read by every
// render.
struct TFontState
{
    std::array<std::array<TGlyphSheet, SetCount>, FontRows.size()> Table;
    QImage RightMark;
    QImage LeftMark;
    QImage Underline;
    std::array<std::array<TCellRows, SetCount>, FontRows.size()> Rows;
};

TFontState& State()
{
    static TFontState state;
    return state;
}

const TFontChoiceRow& FamilyRow(quint32 flags)
{
    if (flags & F::WideFamily)
        return FontChoiceRows[(flags & F::ThinFont) ? 1 : 0];
    if (flags & F::Indented)
        return FontChoiceRows[2];
    return FontChoiceRows[(flags & F::ThinFont) ? 4 : 3];
}

QImage CroppedMark(const QImage& block, int fromColumn)
{
    QImage mark = Graphics::MonoImage::NewPage(MarkWidth, block.height());
    Graphics::MonoImage::Blit(block, QRect(fromColumn, 0, MarkWidth, block.height()), mark, 0, 0);
    return mark;
}

// A row of w pixels of paper, the leftmost in bit 31.
quint32 PaperRow(int w)
{
    return w <= 0 ? 0u : w >= 32 ? ~0u : ~(~0u >> w);
}

void BuildCells(TFont font, int set)
{
    TCellRows& cells = State().Rows[size_t(font)][size_t(set)];
    const TGlyphSheet& sheet = Sheet(font, set);
    if (!cells.Rows.empty() || sheet.IsNull() || sheet.CellWidth() < 1 || sheet.CellWidth() > 32)
        return;
    const int w = sheet.CellWidth();
    const int h = sheet.CellHeight();
    const quint32 paper = PaperRow(w);
    // A one-bit picture whose bit 1 is paper, as the rows keep it.
    const QImage picture = Graphics::MonoImage::ToInk(sheet.Picture());
    const qsizetype lineBytes = picture.bytesPerLine();
    cells.Rows.assign(size_t(256 * h), 0);
    for (int code = 0; code < 256; ++code) {
        const QRect cell = sheet.CellRect(quint8(code));
        const int shift = 8 - (cell.x() & 7);
        bool blank = true;
        for (int y = 0; y < h; ++y) {
            // Five bytes from the cell's first one hold its up to 32 pixels.
            const uchar* line = picture.constScanLine(cell.y() + y);
            quint64 window = 0;
            for (qsizetype i = cell.x() >> 3; i < (cell.x() >> 3) + 5; ++i)
                window = window << 8 | (i < lineBytes ? line[i] : 0xFF);
            const quint32 row = quint32(window >> shift) & paper;
            cells.Rows[size_t(code * h + y)] = row;
            blank = blank && row == paper;
        }
        cells.Blank[size_t(code)] = blank;
    }
}

// Only read once the fonts are loaded, so renders on several threads share
// them safely.
const TCellRows& Cells(TFont font, int set)
{
    return State().Rows[size_t(font)][size_t(set)];
}

} // namespace

QString SheetName(TFont font, int set)
{
    return QString::fromLatin1(FontRows[size_t(font)].Sheet) + QLatin1Char('_') + QString::number(set);
}

void LoadFontSet(int set)
{
    for (const TFontRow& row : FontRows) {
        TGlyphSheet& slot = State().Table[size_t(row.Index)][size_t(set)];
        if (slot.IsNull())
            slot = TGlyphSheet::Load(SheetName(row.Index, set));
    }
}

void LoadFonts()
{
    for (int set = 0; set < SetCount; ++set)
        LoadFontSet(set);
    TFontState& state = State();
    const TGlyphSheet& pieces = state.Table[Font09x28][2];
    if (state.RightMark.isNull()) {
        const QImage block = BuildSideMark(pieces, RightMarkCodes);
        state.RightMark = CroppedMark(block, block.width() - MarkWidth);
    }
    if (state.LeftMark.isNull())
        state.LeftMark = CroppedMark(BuildSideMark(pieces, LeftMarkCodes), 0);
    if (state.Underline.isNull())
        state.Underline = Graphics::GlyphSheet::LoadPicture(QStringLiteral("Underline"));
    for (const TFontRow& row : FontRows)
        BuildCells(row.Index, TextSet);
}

void FreeFonts()
{
    TFontState& state = State();
    state.Underline = QImage();
    state.LeftMark = QImage();
    state.RightMark = QImage();
    for (int set = SetCount - 1; set >= 0; --set)
        for (auto& slots : state.Table)
            slots[size_t(set)] = TGlyphSheet();
    for (auto& sets : state.Rows)
        for (TCellRows& cells : sets)
            cells = {};
}

const std::vector<quint32>& CellRows(TFont font, int set)
{
    return Cells(font, set).Rows;
}

bool IsBlankCell(TFont font, int set, quint8 code)
{
    return Cells(font, set).Blank.test(code);
}

void DrawGlyph(quint8 code, int& x, quint32 flags, int baselineY, QImage& target, TFont font, int set)
{
    const TGlyphSheet& sheet = Sheet(font, set);
    const int w = sheet.CellWidth();
    const int h = sheet.CellHeight();
    const std::vector<quint32>& rows = CellRows(font, set);
    if (GlyphWidth(sheet, flags) != w || GlyphHeight(sheet, flags) != h || rows.empty()
        || target.format() != QImage::Format_Mono || target.colorTable() != sheet.Picture().colorTable()) {
        DrawGlyph(code, x, flags, baselineY, target, sheet);
        return;
    }
    if (x + w <= target.width() && x >= 0) {
        const quint32 paper = PaperRow(w);
        const quint32 flip = (flags & F::Inverse) ? paper : 0;
        const int shift = x & 7;
        const quint64 mask = quint64(paper) << (32 - shift);
        uchar* bits = target.bits();
        const uchar* end = bits + target.sizeInBytes();
        const qsizetype stride = target.bytesPerLine();
        const int top = baselineY - h;
        for (int y = qMax(top, 0); y < qMin(baselineY, target.height()); ++y) {
            uchar* at = bits + stride * y + (x >> 3);
            const quint64 glyph = quint64(rows[size_t(code * h + y - top)] ^ flip) << (32 - shift);
            // Eight bytes at a time, but never past the picture's end: the
            // bytes outside the glyph are written back as they were.
            if (end - at >= 8) {
                const quint64 window = qFromBigEndian<quint64>(at);
                qToBigEndian<quint64>((window & ~mask) | (glyph & mask), at);
            } else {
                for (int i = 0; i < 8 && at + i < end; ++i) {
                    const int byteShift = 56 - 8 * i;
                    const uchar byteMask = uchar(mask >> byteShift);
                    at[i] = uchar((at[i] & ~byteMask) | (uchar(glyph >> byteShift) & byteMask));
                }
            }
        }
    }
    x += w;
}

const TGlyphSheet& Sheet(TFont font, int set)
{
    return State().Table[size_t(font)][size_t(set)];
}

const QImage& RightMark()
{
    return State().RightMark;
}

const QImage& LeftMark()
{
    return State().LeftMark;
}

const QImage& UnderlineTile()
{
    return State().Underline;
}

TFont SelectFontIndex(quint32 flags)
{
    const TFontChoiceRow& row = FamilyRow(flags);
    if (flags & F::SmallFont)
        return row.Small;
    if (flags & F::WideSize)
        return row.WideSize;
    if (flags & F::TallFont)
        return row.Tall;
    return row.Plain;
}

const TGlyphSheet& SelectFont(quint32 flags, int set)
{
    return Sheet(SelectFontIndex(flags), set);
}

int GlyphWidth(const TGlyphSheet& font, quint32 flags)
{
    if (flags & F::QuadWidth)
        return font.CellWidth() * 4;
    if (flags & F::DoubleWidth)
        return font.CellWidth() * 2;
    return font.CellWidth();
}

int GlyphHeight(const TGlyphSheet& font, quint32 flags)
{
    if (flags & F::QuadHeight)
        return font.CellHeight() * 4;
    if (flags & F::DoubleHeight)
        return font.CellHeight() * 2;
    return font.CellHeight();
}

void DrawGlyph(quint8 code, int& x, quint32 flags, int baselineY, QImage& target, const TGlyphSheet& font)
{
    const int width = GlyphWidth(font, flags);
    if (x + width <= target.width()) {
        const int height = GlyphHeight(font, flags);
        font.Draw(target, code, x, baselineY - height, width / qMax(font.CellWidth(), 1),
            height / qMax(font.CellHeight(), 1), (flags & F::Inverse) != 0);
    }
    x += width;
}

QImage BuildSideMark(const TGlyphSheet& font, const std::array<quint8, 6>& codes)
{
    const int w = font.CellWidth();
    const int h = font.CellHeight();
    QImage mark = Graphics::MonoImage::NewPage(2 * w, 3 * h);
    for (int i = 0; i < 6; ++i)
        font.Draw(mark, codes[size_t(i)], (i % 2) * w, (i / 2) * h);
    return mark;
}

} // namespace ProtectedMemory::Viewer::Fonts
