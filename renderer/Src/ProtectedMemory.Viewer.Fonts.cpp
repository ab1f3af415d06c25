/*
 * Holds the glyph sheets, margin marks and underline picture in one process-wide state, and draws
 * text with them into one-bit pages. LoadFonts fills the state and must finish before drawing
 * starts; FreeFonts empties it again. Flags choose a font through SelectFontIndex and a scale
 * through GlyphWidth and GlyphHeight. DrawLine takes the fast path: BuildCells has packed the
 * glyphs into words, TLineRows joins them into whole rows, and those are merged into the page.
 * Where no packed rows exist, glyphs are drawn one at a time from the sheet.
 */
#include "ProtectedMemory.Viewer.Fonts.h"

#include "Graphics.MonoImage.h"
#include "RenderingEngine.Flags.h"

#include <QtEndian>
#include <QVarLengthArray>

#include <bitset>
#include <cstring>

namespace ProtectedMemory::Viewer::Fonts {

namespace {

namespace F = RenderingEngine::Flags;

// A sheet's glyphs as rows of bits, and which of them are all paper.
struct TCellRows
{
    // Row y of a code is at code * cell height + y, its leftmost pixel in bit 31. A 1 is paper and
    // the bits below the cell's width are 0. Empty until BuildCells has packed the sheet.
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
    // WideFamily wins over Indented, and Indented ignores ThinFont. The fixed positions tie this
    // function to the order of FontChoiceRows.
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
    // For w = 12, ~0u >> 12 is 0x000FFFFF and its complement 0xFFF00000. Widths 0 and 32 are split
    // off; a shift by 32 would be undefined.
    return w <= 0 ? 0u : w >= 32 ? ~0u : ~(~0u >> w);
}

// Each pixel of a byte two or four times over, the byte's first pixel at the
// top.
template <typename TWord, int Scale> constexpr std::array<TWord, 256> SpreadTable()
{
    std::array<TWord, 256> table {};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (byte & (0x80u >> bit)) {
                // With Scale 2 the first pixel, 0x80, becomes 3 << 14 = 0xC000; with Scale 4 it
                // becomes 15 << 28 = 0xF0000000.
                const unsigned ones = (1u << Scale) - 1;
                table[byte] |= TWord(ones << (8 * Scale - Scale * (bit + 1)));
            }
    return table;
}

constexpr std::array<quint16, 256> SpreadTwice = SpreadTable<quint16, 2>();
constexpr std::array<quint32, 256> SpreadFourTimes = SpreadTable<quint32, 4>();

// The 32 pixels from pixel 32 * piece on of a glyph row scaled two or four
// times across, the first at the top.
inline quint32 SpreadPiece(quint32 glyph, int scale, int piece)
{
    if (scale == 2) {
        // Twice the width makes 64 pixels from 32: piece 0 takes the upper two bytes of the glyph
        // row, piece 1 the lower two.
        const int shift = 16 - 16 * piece;
        return quint32(SpreadTwice[(glyph >> (shift + 8)) & 0xFF]) << 16 | SpreadTwice[(glyph >> shift) & 0xFF];
    }
    // At four times the width one glyph byte fills a whole piece, so piece 0 reads bits 31-24 and
    // piece 3 bits 7-0.
    return SpreadFourTimes[(glyph >> (24 - 8 * piece)) & 0xFF];
}

// The rows of a line put together side by side, all rows at the same bit:
// 32 bits at a time wait in a word per row and then go out whole.
class TLineRows
{
public:
    // startBit is the line's offset inside its first byte. The stride has 8 bytes to spare because
    // words go out whole: Flush can write up to 4 bytes past the last byte in use.
    TLineRows(int rows, int bytes, int startBit)
        : FRows(rows)
        , FStride(bytes + 8)
        , FBytes(FStride * rows)
        , FPending(rows)
        , FPendingBits(startBit)
    {
        // The bits before startBit have to be 0 too, since Put only ORs into these words.
        std::fill(FPending.begin(), FPending.end(), 0);
    }

    // Appends the highest count (at most 32) bits of bits[row] ^ flip to each
    // row; the bits below them are 0.
    void Put(const quint32* bits, quint32 flip, int count)
    {
        // Puts the new bits directly behind the waiting ones. Fewer than 32 bits wait between
        // calls, so up to 32 more fit into the 64-bit word. Stray bits below count would be ORed
        // into the next glyph.
        const int shift = 32 - FPendingBits;
        for (int row = 0; row < FRows; ++row)
            FPending[row] |= quint64(bits[row] ^ flip) << shift;
        FPendingBits += count;
        // With 28 bits waiting, a 12-pixel glyph makes 40: one word goes out and 8 bits stay. All
        // rows advance together, so one counter serves them all.
        if (FPendingBits >= 32) {
            for (int row = 0; row < FRows; ++row) {
                qToBigEndian<quint32>(quint32(FPending[row] >> 32), Out(row));
                FPending[row] <<= 32;
            }
            FWritten += 4;
            FPendingBits -= 32;
        }
    }

    void Flush()
    {
        // Writes the unfinished word without moving on, so it belongs after the last Put. Bits
        // behind the line's end go out as 0 and have to be masked by the reader.
        for (int row = 0; row < FRows; ++row)
            qToBigEndian<quint32>(quint32(FPending[row] >> 32), Out(row));
    }

    const uchar* Row(int row) const { return FBytes.data() + FStride * row; }

private:
    uchar* Out(int row) { return FBytes.data() + FStride * row + FWritten; }

    int FRows;
    // Must stay declared before FBytes, whose size is computed from it during construction.
    qsizetype FStride;
    QVarLengthArray<uchar, 16384> FBytes;
    QVarLengthArray<quint64, 64> FPending;
    int FPendingBits;
    qsizetype FWritten = 0;
};

void BuildCells(TFont font, int set)
{
    TCellRows& cells = State().Rows[size_t(font)][size_t(set)];
    const TGlyphSheet& sheet = Sheet(font, set);
    // Does nothing if the rows are already built. A cell wider than 32 pixels does not fit one
    // word; its rows stay empty, which sends DrawLine to glyph-by-glyph drawing.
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
        // The window below has 40 bits and the cell starts at bit x & 7 of it. For x = 13 the
        // offset is 5, so a shift by 3 drops the low end and the cast to 32 bits drops the 5
        // leading pixels.
        const int shift = 8 - (cell.x() & 7);
        bool blank = true;
        for (int y = 0; y < h; ++y) {
            // Five bytes from the cell's first one hold its up to 32 pixels.
            const uchar* line = picture.constScanLine(cell.y() + y);
            quint64 window = 0;
            // Bytes past the end of the picture line are taken as paper rather than read.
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
        // Only empty slots are loaded, so another call leaves sheets in use alone.
        if (slot.IsNull())
            slot = TGlyphSheet::Load(SheetName(row.Index, set));
    }
}

void LoadFonts()
{
    for (int set = 0; set < SetCount; ++set)
        LoadFontSet(set);
    TFontState& state = State();
    // The sheets must be loaded by now: both marks are cut from this one, and BuildCells below
    // reads the table.
    const TGlyphSheet& pieces = state.Table[Font09x28][2];
    if (state.RightMark.isNull()) {
        const QImage block = BuildSideMark(pieces, RightMarkCodes);
        // The right mark keeps the last MarkWidth columns of its block, the left mark the first
        // ones.
        state.RightMark = CroppedMark(block, block.width() - MarkWidth);
    }
    if (state.LeftMark.isNull())
        state.LeftMark = CroppedMark(BuildSideMark(pieces, LeftMarkCodes), 0);
    if (state.Underline.isNull())
        state.Underline = Graphics::GlyphSheet::LoadPicture(QStringLiteral("Underline"));
    // Only the text set gets packed rows; the other sets keep using the slower path in DrawLine.
    for (const TFontRow& row : FontRows)
        BuildCells(row.Index, TextSet);
}

void FreeFonts()
{
    // No render may be running, since drawing reads this state without a lock. Everything returns
    // to null or empty, which is what LoadFonts tests before it builds again.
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
    // False for a set without packed rows as well, because its bits were never set.
    return Cells(font, set).Blank.test(code);
}

const std::bitset<256>& BlankCells(TFont font, int set)
{
    return Cells(font, set).Blank;
}

void DrawGlyph(quint8 code, int& x, quint32 flags, int baselineY, QImage& target, TFont font, int set)
{
    const TGlyphSheet& sheet = Sheet(font, set);
    const Graphics::MonoImage::TRows rows = Graphics::MonoImage::RowsOf(target);
    // Without direct access to the target's bits, the overload that takes a sheet draws the glyph
    // and moves x itself.
    if (!rows.Bits) {
        DrawGlyph(code, x, flags, baselineY, target, sheet);
        return;
    }
    const char byte = char(code);
    DrawLine(QByteArrayView(&byte, 1), x, flags, baselineY, rows, font, set);
    // DrawLine has its own copy of x, so the step is made here, even when the glyph did not fit
    // and was left out.
    x += GlyphWidth(sheet, flags);
}

void DrawLine(QByteArrayView text, int x, quint32 flags, int baselineY, const Graphics::MonoImage::TRows& target,
    TFont font, int set)
{
    const TGlyphSheet& sheet = Sheet(font, set);
    const std::vector<quint32>& cells = CellRows(font, set);
    // A negative x cannot be split into a byte and a bit of the target row. This path calls the
    // overload that takes a sheet, so it does not come back here.
    if (cells.empty() || x < 0) {
        QImage picture = Graphics::MonoImage::View(target);
        for (const char code : text)
            DrawGlyph(quint8(code), x, flags, baselineY, picture, sheet);
        return;
    }
    // Packed rows exist only for cells 1 to 32 pixels wide and at least one row high, so the
    // divisions by dw, w and h below cannot meet 0.
    const int dw = GlyphWidth(sheet, flags);
    if (text.isEmpty() || qint64(x) + dw > target.Width)
        return;
    // Only whole glyphs are drawn: with a width of 100, x = 10 and dw = 12, 90 / 12 gives 7 and
    // the rest of the text is dropped.
    const int count = int(qMin<qint64>(text.size(), (target.Width - x) / dw));
    const int w = sheet.CellWidth();
    const int h = sheet.CellHeight();
    const int scaleX = dw / w;
    const int scaleY = GlyphHeight(sheet, flags) / h;
    // Covers just the cell's w pixels, so an inverted row still has zeros below them, as Put
    // needs.
    const quint32 flip = (flags & F::Inverse) ? PaperRow(w) : 0;
    // The line starts at the bit of x within its first byte.
    const int head = x & 7;
    // For x = 13 and three glyphs of 12 pixels, head is 5, end is 41 and bytes is 6.
    const int end = head + count * dw;
    const int bytes = (end + 7) / 8;
    TLineRows line(h, bytes, head);
    if (scaleX == 1) {
        for (int i = 0; i < count; ++i)
            line.Put(cells.data() + quint8(text[i]) * h, flip, w);
    } else {
        QVarLengthArray<quint32, 64> piece(h);
        for (int i = 0; i < count; ++i) {
            const quint32* glyph = cells.data() + quint8(text[i]) * h;
            // A 48-pixel glyph goes out as pieces of 32 and 16. Inversion happens before
            // spreading, so Put gets a flip of 0.
            for (int index = 0, left = dw; left > 0; ++index, left -= 32) {
                for (int row = 0; row < h; ++row)
                    piece[row] = SpreadPiece(glyph[row] ^ flip, scaleX, index);
                line.Put(piece.data(), 0, qMin(left, 32));
            }
        }
    }
    line.Flush();
    // Each row goes out as many times as the glyphs are scaled down, the
    // pixels left of x and right of the line's end kept.
    const uchar headMask = uchar(0xFF >> head);
    // Continuing with end = 41 in 6 bytes: 0xFF << 7 cut to a byte is 0x80, one pixel in the last
    // byte, while headMask 0xFF >> 5 is 0x07, three in the first.
    const uchar tailMask = uchar(0xFF << (8 * bytes - end));
    const int top = baselineY - h * scaleY;
    for (int row = 0; row < h; ++row) {
        const uchar* in = line.Row(row);
        // baselineY is the row just below the glyphs. Rows above or below the target are skipped
        // here; left and right were settled before.
        for (int y = qMax(top + row * scaleY, 0); y < qMin(top + (row + 1) * scaleY, target.Height); ++y) {
            uchar* out = target.Row(y) + (x >> 3);
            // Both ends share this byte, so both masks apply at once. The general case would also
            // compute a copy length of bytes - 2 = -1.
            if (bytes == 1) {
                const uchar mask = headMask & tailMask;
                out[0] = uchar((out[0] & ~mask) | (in[0] & mask));
                continue;
            }
            out[0] = uchar((out[0] & ~headMask) | (in[0] & headMask));
            std::memcpy(out + 1, in + 1, size_t(bytes - 2));
            out[bytes - 1] = uchar((out[bytes - 1] & ~tailMask) | (in[bytes - 1] & tailMask));
        }
    }
}

const TGlyphSheet& Sheet(TFont font, int set)
{
    // Not range-checked: font and set must lie within the table. The sheet is null before loading
    // and after FreeFonts.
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
    // The order settles combined flags: SmallFont beats WideSize, which beats TallFont.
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
    // The quad flag wins when both are set. Width and height are scaled independently, so a glyph
    // can be twice as wide and four times as high.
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
    // A glyph that would cross the right edge is left out whole, yet x still advances as if it had
    // been drawn.
    if (x + width <= target.width()) {
        const int height = GlyphHeight(font, flags);
        // qMax keeps a null sheet, with cells of size 0, from causing a division by zero.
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
    // Codes run left to right, then down, in two columns and three rows: codes[3] lands in the
    // right column of the middle row.
    for (int i = 0; i < 6; ++i)
        font.Draw(mark, codes[size_t(i)], (i % 2) * w, (i / 2) * h);
    return mark;
}

} // namespace ProtectedMemory::Viewer::Fonts
