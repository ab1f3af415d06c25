/*
 * Renders a stream of printer records into a one-bit page and hands it out as a picture or as PNG
 * bytes. A seekable stream is run through twice by TRender: the first pass counts rows and builds
 * the QR codes, the second draws on a page made to that height; a sequential stream is drawn at
 * once on a page that grows. Within a pass the first header settles record size and page width,
 * then the start of each payload picks how it is drawn. The printer fonts must be loaded
 * beforehand, and a stored graphic appears only if a lookup has been set.
 */
#include "RenderingEngine.h"

#include "Common.Format.h"
#include "Graphics.MonoImage.h"
#include "ProtectedMemory.Info.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RenderingEngine.CodeRecords.h"
#include "RenderingEngine.Flags.h"
#include "RenderingEngine.Png.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <cstring>
#include <string_view>

namespace RenderingEngine {

namespace {

namespace EF = Flags;
namespace Fonts = ProtectedMemory::Viewer::Fonts;
namespace MI = Graphics::MonoImage;

constexpr int IndentWidth = 64;

// One lookup for the whole process, made on first use and empty until SetStoredGraphicLookup fills
// it.
TStoredGraphicLookup& StoredGraphicLookup()
{
    static TStoredGraphicLookup lookup;
    return lookup;
}

// Reads the stream in pieces of exactly the asked size: false when fewer
// bytes remain. Nothing larger than what the input still holds is ever
// allocated. A memory buffer's pieces are taken where they lie, uncopied.
class TStreamReader
{
public:
    explicit TStreamReader(QIODevice& input)
        : FInput(input)
        , FMemory(qobject_cast<QBuffer*>(&input))
    {
    }

    // The pieces of a memory buffer point into its data, so they are valid only while the buffer
    // lives and its data is unchanged.
    bool Read(qint64 count, QByteArray& bytes)
    {
        if (FMemory) {
            const QByteArray& data = FMemory->data();
            const qint64 at = FMemory->pos();
            if (data.size() - at < count) {
                // Going to the end makes the next read fail as well. Otherwise, after a QR code or
                // image ran out of stream, Run would take the left-over bytes for a new header.
                FMemory->seek(data.size());
                return false;
            }
            bytes = QByteArray::fromRawData(data.constData() + at, count);
            FMemory->seek(at + count);
            return true;
        }
        // A sequential device cannot tell how much is left, so there a short piece shows only in
        // the size of what was read.
        if (!FInput.isSequential() && FInput.size() - FInput.pos() < count) {
            FInput.seek(FInput.size());
            return false;
        }
        bytes = FInput.read(count);
        return bytes.size() == count;
    }

private:
    QIODevice& FInput;
    QBuffer* FMemory;
};

// The lowest byte comes first: 00 01 00 00 gives 0x100, SideMarks. The casts to quint8 keep a byte
// from 0x80 on from spreading its sign into the higher bits.
quint32 ReadFlags(const QByteArray& header)
{
    return quint32(quint8(header.at(0))) | quint32(quint8(header.at(1))) << 8 | quint32(quint8(header.at(2))) << 16
        | quint32(quint8(header.at(3))) << 24;
}

// Blanks and control characters at either end go, as the printer pads lines.
QByteArray TrimControls(const QByteArray& bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    // Compared as unsigned, so letters from 0x80 on are kept; as a signed char they would be
    // negative and cut off.
    while (first < last && quint8(bytes.at(first)) <= 0x20)
        ++first;
    while (last > first && quint8(bytes.at(last - 1)) <= 0x20)
        --last;
    return bytes.mid(first, last - first);
}

// A decimal integer with leading blanks and a sign allowed, nothing after it.
int StrToIntDef(const QByteArray& text, int defaultValue)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+'))
        negative = text.at(i++) == '-';
    if (i == text.size())
        return defaultValue;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return defaultValue;
        value = value * 10 + (c - '0');
        // Checked at every digit so that value cannot overflow. One more than INT_MAX passes here
        // because -2147483648 is a valid result; without the minus the last line turns it into the
        // default.
        if (value > qint64(INT_MAX) + 1)
            return defaultValue;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? defaultValue : int(value);
}

// Rows are counted as 32-bit aligned whatever the layout, so both layouts have the same row limit:
// 384 pixels take 48 bytes, 396 take 52.
qint64 BytesPerLine(int width)
{
    return (qint64(width) + 31) / 32 * 4;
}

// The most rows a page of that width may have.
qint64 RowLimit(int width)
{
    // The cap at INT_MAX lets callers keep row numbers in an int once they are within the limit.
    const qint64 bytesPerLine = BytesPerLine(width);
    return bytesPerLine > 0 ? qMin<qint64>(MaxPageBytes / bytesPerLine, INT_MAX) : INT_MAX;
}

[[noreturn]] void RefuseLargePage()
{
    throw EPrintoutRenderError(
        Common::Format(QStringLiteral("Obraz wydruku przekracza %d MiB."), int(MaxPageBytes / (1024 * 1024))));
}

// Rounds up to a multiple of GrowthRows: 1 row gives one step, 0 rows give 0.
qint64 WholeSteps(qint64 rows)
{
    return (rows + GrowthRows - 1) / GrowthRows * GrowthRows;
}

TPage NewRows(int width, int rows, TPageLayout layout)
{
    // Refused before any memory is asked for.
    if (rows > RowLimit(width))
        RefuseLargePage();
    return TPage(width, rows, layout);
}

// Adds the time from its making to its end to a phase of TRenderTimes, when
// there is one.
class TPhase
{
public:
    // With a null sink the clock is not read at all.
    explicit TPhase(qint64* sink)
        : FSink(sink)
    {
        if (FSink)
            FTimer.start();
    }
    ~TPhase()
    {
        if (FSink)
            *FSink += FTimer.nsecsElapsed();
    }
    TPhase(const TPhase&) = delete;
    TPhase& operator=(const TPhase&) = delete;

private:
    qint64* FSink;
    QElapsedTimer FTimer;
};

qint64* Sink(TRenderTimes* times, qint64 TRenderTimes::*phase)
{
    return times ? &(times->*phase) : nullptr;
}

// The QR-code pictures of a render by module size and data: the measuring
// pass makes them, the drawing pass places them.
using TCodePictures = QHash<QByteArray, QImage>;

// The colon ends the number: size 3 with data "12" and size 31 with data "2" would otherwise share
// a key. The page width is left out because it is fixed for a render.
QByteArray PictureKey(const CodeRecords::TQRCodeFields& fields)
{
    return QByteArray::number(fields.ModuleSize) + ':' + fields.Data;
}

// One pass over the stream: the page and the state that runs from record to
// record. A measuring pass reads the records as a drawing pass does and
// counts the rows they take, with the same failures, but draws nothing; it
// makes the QR codes' pictures for the drawing pass and leaves out stored
// graphics, whose rows only drawing tells.
class TRender
{
public:
    enum class TPass
    {
        Measure,
        Draw
    };

    // measuredRows: the rows of a measuring pass, or -1 for a stream that
    // is read once.
    TRender(QIODevice& input, TStreamKind kind, int recordSize, const QString& inputFileName, TPass pass,
        TCodePictures& pictures, TRenderTimes* times, TPageLayout layout = TPageLayout::PngRows,
        qint64 measuredRows = -1)
        : FInput(input)
        , FKind(kind)
        , FRecordSize(recordSize)
        , FInputFileName(inputFileName)
        , FDraw(pass == TPass::Draw)
        , FPictures(pictures)
        , FTimes(times)
        , FLayout(layout)
        , FMeasuredRows(measuredRows)
    {
    }

    void Run();
    // Rows counted by a measuring pass, or drawn by a drawing pass.
    qint64 Rows() const { return FDraw ? FY : FRows; }
    TPage& Page() { return FPage; }

private:
    bool ReadRecord(QByteArray& payload);
    void Settle(quint32 flags, quint8 widthChar);
    void Advance(int height);
    void Place(const QImage& picture);
    void DrawRecord(quint32 flags, const QByteArray& payload);
    void DrawQRCodeRecord(const QByteArray& payload);
    void DrawTextRecord(quint32 flags, const QByteArray& payload);
    void DrawText(quint32 flags, const QByteArray& payload, Fonts::TFont font, int glyphWidth);
    void DrawUnderlineRow();
    void DrawImageRecord(const QByteArray& payload);
    void DrawStoredGraphic(int graphicIndex);
    void ApplyGraphicIndexRule(const QByteArray& payload);

    TStreamReader FInput;
    TStreamKind FKind;
    // The caller's size until Settle corrects it from the first header, then the length of every
    // payload in the stream.
    int FRecordSize;
    QString FInputFileName;
    bool FDraw;
    TCodePictures& FPictures;
    TRenderTimes* FTimes;
    TPageLayout FLayout;
    qint64 FMeasuredRows;
    // Wider than an int, so the sum can be compared with the row limit before it is narrowed.
    qint64 FRows = 0;
    TPage FPage;
    int FWidth = 0;
    // The first free row, where the next record begins.
    int FY = 0;
    int FIndent = 0;
    // The row of the side mark to go on with. It is kept between records so that the mark runs on
    // unbroken over consecutive lines.
    int FPhase = 0;
    // The graphic an image record prints, -1 until a text record sets it.
    int FGraphicIndex = -1;
    // Set by a text record that announces programming: the next text record holds the graphic
    // index.
    bool FArmed = false;
};

// Reads header and payload in turn until either is short. The order matters: Settle needs the
// first header and decides how long the first payload is, and the page needs the width Settle
// found.
void TRender::Run()
{
    if (Fonts::UnderlineTile().isNull())
        throw EPrintoutRenderError(QStringLiteral("Czcionki drukarki nie zostały wczytane."));
    bool first = true;
    QByteArray header;
    QByteArray payload;
    while (FInput.Read(HeaderSize, header)) {
        const quint32 flags = ReadFlags(header);
        if (first)
            Settle(flags, quint8(header.at(4)));
        FIndent = (flags & EF::Indented) ? IndentWidth : 0;
        if (!FInput.Read(FRecordSize, payload))
            break;
        if (first && FDraw) {
            const TPhase phase(Sink(FTimes, &TRenderTimes::Page));
            // A measured page is made as high as its rows; rows are made
            // white as they are taken.
            FPage = NewRows(
                FWidth, int(FMeasuredRows >= 0 ? qMin(FMeasuredRows, RowLimit(FWidth)) : GrowthRows), FLayout);
        }
        first = false;
        const int y0 = FY;
        DrawRecord(flags, payload);
        // Drawn last, because taking the rows makes them white and a picture may cover the strips,
        // and because only now is it known how far the record reached. A record that took no rows
        // gets no marks.
        if (FDraw && (flags & EF::SideMarks))
            DrawSideMarks(FIndent, FPhase, y0, FPage, FY);
    }
    // Also reached when a header came without its whole payload.
    if (first)
        throw EPrintoutRenderError(QStringLiteral("Brak rekordów wydruku."));
}

// Both passes refuse a page over the limit: drawing does so when the page has to grow, measuring
// as soon as the count passes it, before a page is made.
void TRender::Advance(int height)
{
    if (FDraw) {
        const TPhase phase(Sink(FTimes, &TRenderTimes::Page));
        AdvanceLine(FPage, FY, height);
        return;
    }
    FRows += height;
    if (FRows > RowLimit(FWidth))
        RefuseLargePage();
}

// A null picture has height 0 and takes no rows in either pass. PlaceImage takes the rows through
// AdvanceLine and not through Advance, so the time spent on a code is not counted under Page as
// well.
void TRender::Place(const QImage& picture)
{
    if (FDraw)
        PlaceImage(FIndent, picture, FPage, FY);
    else
        Advance(picture.height());
}

// Both values hold for the whole stream. A record size below 1 would make reading pointless, and a
// width of 0 comes from an 82-byte record whose width character is 0.
void TRender::Settle(quint32 flags, quint8 widthChar)
{
    FRecordSize = SettleRecordSize(FKind, flags, widthChar, FRecordSize);
    if (FRecordSize < 1)
        throw EPrintoutRenderError(
            Common::Format(QStringLiteral("Nieprawidłowa długość rekordu wydruku: %d."), FRecordSize));
    FWidth = PageWidth(flags, widthChar, FRecordSize);
    if (FWidth < 1)
        throw EPrintoutRenderError(QStringLiteral("Pierwszy rekord wydruku podaje szerokość wiersza 0."));
}

// The header of a record that an image or QR code takes in is not looked at.
bool TRender::ReadRecord(QByteArray& payload)
{
    QByteArray header;
    // Moves the same reader Run uses, so the main loop goes on after the last record taken in.
    return FInput.Read(HeaderSize, header) && FInput.Read(FRecordSize, payload);
}

void TRender::DrawRecord(quint32 flags, const QByteArray& payload)
{
    // The tests run in order and the first match wins; a payload too short for its kind falls
    // through to text. Reading past the end gives 0, which matches no marker.
    const auto byteAt = [&](qsizetype i) { return i < payload.size() ? quint8(payload.at(i)) : 0; };
    if (payload.startsWith("IMH") && payload.size() > 19) {
        DrawImageRecord(payload);
    } else if (byteAt(0) == 0xBE) {
        DrawStoredGraphic(0);
    } else if (payload.size() > 1 && byteAt(0) == 0xF7 && byteAt(1) == 0x20) {
        DrawStoredGraphic(ParseGraphicPrintoutNumber(payload));
    } else if (payload.startsWith("QRT") && payload.size() > 19) {
        DrawQRCodeRecord(payload);
    } else if (payload.startsWith("\xBD"
                                  "EAN ")
        && payload.size() > 9) {
        // The marker is split into two literals because the hex escape would otherwise swallow the
        // E and A after it. Measuring reads the same fields, and so fails alike, but encodes no
        // symbol.
        const TPhase phase(Sink(FTimes, &TRenderTimes::Codes));
        if (FDraw)
            Place(CodeRecords::DrawBarcodeRecord(payload));
        else
            Advance(CodeRecords::BarcodeRecordHeight(payload));
    } else {
        DrawTextRecord(flags, payload);
    }
}

void TRender::DrawQRCodeRecord(const QByteArray& payload)
{
    const TPhase phase(Sink(FTimes, &TRenderTimes::Codes));
    const CodeRecords::TNextRecord next = [this](QByteArray& piece) { return ReadRecord(piece); };
    const CodeRecords::TQRCodeFields fields = CodeRecords::ReadQRCodeRecord(payload, next);
    const QByteArray key = PictureKey(fields);
    // A code already made, by the measuring pass or earlier in the stream, is reused. A stream
    // read once finds nothing from measuring and builds it here.
    auto known = FPictures.constFind(key);
    if (known == FPictures.constEnd())
        known = FPictures.insert(key, CodeRecords::BuildQRCodeBitmap(fields.Data, fields.ModuleSize, FWidth));
    Place(*known);
}

void TRender::DrawTextRecord(quint32 flags, const QByteArray& payload)
{
    // Skip wins over Underline when both are set.
    if (flags & EF::Skip) {
        // Takes no rows, but may still arm or set the graphic index.
    } else if (flags & EF::Underline) {
        DrawUnderlineRow();
    } else {
        const Fonts::TFont font = Fonts::SelectFontIndex(flags);
        const TGlyphSheet& sheet = Fonts::Sheet(font, Fonts::TextSet);
        // Before the text: taking the rows makes them white and may move the page to new memory.
        // FY is then the line's bottom, which DrawLine takes as its baseline.
        Advance(Fonts::GlyphHeight(sheet, flags));
        if (FDraw)
            DrawText(flags, payload, font, Fonts::GlyphWidth(sheet, flags));
    }
    ApplyGraphicIndexRule(payload);
}

void TRender::DrawText(quint32 flags, const QByteArray& payload, Fonts::TFont font, int glyphWidth)
{
    // The line's rows are fresh paper: blank glyphs at either end of the line
    // would change nothing there, unless they are inverted.
    qsizetype first = 0;
    qsizetype last = payload.size();
    if (!(flags & EF::Inverse)) {
        const std::bitset<256>& blank = Fonts::BlankCells(font, Fonts::TextSet);
        while (first < last && blank.test(quint8(payload.at(first))))
            ++first;
        while (last > first && blank.test(quint8(payload.at(last - 1))))
            --last;
    }
    // Blanks left out still count as width: five of them 8 pixels wide after an indent of 64 start
    // the line at 104. The 64-bit product is compared with the page width before it is narrowed to
    // an int.
    const qint64 x = FIndent + qint64(first) * glyphWidth;
    if (first < last && x < FWidth)
        Fonts::DrawLine(
            QByteArrayView(payload).sliced(first, last - first), int(x), flags, FY, FPage.Rows(), font, Fonts::TextSet);
}

void TRender::DrawUnderlineRow()
{
    const QImage& tile = Fonts::UnderlineTile();
    Advance(tile.height());
    if (!FDraw)
        return;
    // Fetched after Advance, which may have given the page new memory.
    const Graphics::MonoImage::TRows rows = FPage.Rows();
    // Run has refused a null tile, so the step is at least 1 and the loop ends.
    for (int x = FIndent; x < FWidth; x += tile.width())
        MI::Blit(tile, tile.rect(), rows, x, FY - tile.height());
}

// The records that carry the picture's data are consumed so that they are not printed as text. In
// their place comes the stored graphic whose index was programmed earlier.
void TRender::DrawImageRecord(const QByteArray& payload)
{
    const int total = CodeRecords::ReadNumberField(payload, 3, 7, QStringLiteral("długość danych obrazu"));
    // The picture's data is never drawn, so only its length is kept.
    qsizetype collected = CodeRecords::TrimBlanks(payload.mid(19)).size();
    QByteArray piece;
    while (collected < total && ReadRecord(piece))
        collected += CodeRecords::TrimBlanks(piece).size();
    DrawStoredGraphic(FGraphicIndex);
}

void TRender::DrawStoredGraphic(int graphicIndex)
{
    // Without a file name there is no document number to look up. A measuring pass leaves before
    // the lookup, so it counts no rows for the graphic.
    if (FInputFileName.isEmpty() || !FDraw)
        return;
    qint64 number = 0;
    ProtectedMemory::Info::TPMDocumentType type {};
    TDateTime dateTime = 0;
    if (const ProtectedMemory::Info::TPMInfo* info = ProtectedMemory::Info::PMInfo())
        info->ParsePMDocFileName(FInputFileName, number, type, dateTime);
    else
        ProtectedMemory::Info::TPMInfo().ParsePMDocFileName(FInputFileName, number, type, dateTime);
    QImage picture;
    // The lookup's picture may have other colours or depth, so it is brought to the page's ink
    // convention first.
    if (TryGetStoredGraphic(graphicIndex, picture, number) && picture.height() >= 1)
        Place(MI::ToInk(picture));
}

// Works over two text records: one containing PROGRAMOWANIE arms it, the next is parsed whatever
// it says and disarms it. A record parsed this way is not searched for the word itself. Both
// passes run it, skipped records included.
void TRender::ApplyGraphicIndexRule(const QByteArray& payload)
{
    if (FArmed) {
        FGraphicIndex = ParseProgrammedGraphicIndex(TrimControls(payload));
        FArmed = false;
    } else if (std::string_view(payload.constData(), size_t(payload.size())).find("PROGRAMOWANIE")
        != std::string_view::npos) {
        FArmed = true;
    }
}

// The page of a stream and its rows: measured first when the stream can be
// read twice.
TPage RenderPage(QIODevice& input, TStreamKind kind, int recordSize, const QString& inputFileName, TPageLayout layout,
    TRenderTimes* times, int& rows)
{
    QElapsedTimer total;
    total.start();
    // Times add up over calls, so only what this render added to Codes and Page may be subtracted
    // below.
    const TRenderTimes before = times ? *times : TRenderTimes();
    TCodePictures pictures;
    qint64 measured = -1;
    if (!input.isSequential()) {
        // The device may be handed over part way through, so the second pass returns here and not
        // to 0.
        const qint64 start = input.pos();
        TRender measure(input, kind, recordSize, inputFileName, TRender::TPass::Measure, pictures, times);
        measure.Run();
        measured = measure.Rows();
        if (!input.seek(start))
            throw EPrintoutRenderError(QStringLiteral("Nie można ponownie odczytać rekordów wydruku."));
    }
    TRender draw(input, kind, recordSize, inputFileName, TRender::TPass::Draw, pictures, times, layout, measured);
    draw.Run();
    // Returned apart from the page, which may be higher than the rows drawn.
    rows = int(draw.Rows());
    // What is left of the whole: 10 ms in all with 3 for codes and 2 for the page adds 5 to
    // Layout.
    if (times)
        times->Layout += total.nsecsElapsed() - (times->Codes - before.Codes) - (times->Page - before.Page);
    return std::move(draw.Page());
}

} // namespace

// A size flag or '@' decides first: 54 with RecordSize54, even beside RecordSize82, and 82
// otherwise. Without them the caller's size stands, except that '*' turns 82 into 54 and ',' turns
// 54 into 82.
int AdjustRecordSize(quint32 flags, quint8 widthChar, int recordSize)
{
    if (!(flags & (EF::RecordSize54 | EF::RecordSize82)) && widthChar != '@') {
        if (recordSize == 82 && widthChar == '*')
            return 54;
        if (recordSize == 54 && widthChar == ',')
            return 82;
        return recordSize;
    }
    return (flags & EF::RecordSize54) ? 54 : 82;
}

int SettleRecordSize(TStreamKind kind, quint32 flags, quint8 widthChar, int recordSize)
{
    if (kind == TStreamKind::Memory)
        return AdjustRecordSize(flags, widthChar, recordSize);
    // In a file the size flags are not consulted; only 82 with '*' is corrected.
    return recordSize == 82 && widthChar == '*' ? 54 : recordSize;
}

// The 396 flag is looked at before the record size but counts only outside the wide family. For
// 82-byte records the character is the number of columns: 40 gives 360 pixels, or 520 in the wide
// family.
int PageWidth(quint32 flags, quint8 widthChar, int recordSize)
{
    if ((flags & EF::PageWidth396) && !(flags & EF::WideFamily))
        return 396;
    if (recordSize != 82)
        return 384;
    return widthChar * ((flags & EF::WideFamily) ? 13 : 9);
}

int GrownHeight(int width, int height, qint64 needed)
{
    const qint64 limit = RowLimit(width);
    if (needed > limit)
        RefuseLargePage();
    // Grows by what is missing or by the present height, whichever is more, so that a long page is
    // not copied for every few lines. With a height of two steps and one more row needed, the page
    // goes to four steps. The limit may cut this, but not below needed.
    const qint64 step = qMax(WholeSteps(needed - height), WholeSteps(height));
    return int(qMin(height + step, limit));
}

void AdvanceLine(TPage& page, int& y, int height)
{
    const int next = y + height;
    // Keeps the y rows already drawn. Row pointers fetched from the page before this call may be
    // stale after it.
    if (next > page.Height())
        page.Resize(GrownHeight(page.Width(), page.Height(), next), y);
    page.ClearRows(y, next);
    y = next;
}

void PlaceImage(int indent, const QImage& image, TPage& page, int& y)
{
    if (image.isNull())
        return;
    const int y0 = y;
    AdvanceLine(page, y, image.height());
    // Centred in the space right of the indent: a picture 370 wide on a page of 384 starts at 7
    // without indent, and at 64 + (320 - 370) / 2 = 39 with an indent of 64.
    const int x = indent + (page.Width() - indent - image.width()) / 2;
    const Graphics::MonoImage::TRows rows = page.Rows();
    MI::Blit(image, image.rect(), rows, x, y0);
    // A picture wider than that space reaches into the indent, as in the case of 39 above; the
    // indent is made white again.
    if (indent >= 1)
        MI::FillPaper(rows, QRect(0, y0, indent, y - y0));
}

void DrawSideMarks(int indent, int& phase, int fromY, TPage& page, int toY)
{
    DrawSideMarks(indent, phase, fromY, page, toY, Fonts::LeftMark(), Fonts::RightMark());
}

void DrawSideMarks(int indent, int& phase, int fromY, TPage& page, int toY, const QImage& left, const QImage& right)
{
    const Graphics::MonoImage::TRows rows = page.Rows();
    for (int y = fromY;;) {
        // Takes the rest of the mark or the rest of the record, whichever is shorter. For marks 84
        // rows high, a phase of 70 and a record of 28 rows, 14 rows finish the mark, 14 begin it
        // again, and phase is left at 14. Null marks give 0 and end the loop.
        const int h = qMin(left.height() - phase, toY - y);
        if (h <= 0)
            break;
        MI::Blit(left, QRect(0, phase, left.width(), h), rows, indent, y);
        MI::Blit(right, QRect(0, phase, right.width(), h), rows, page.Width() - right.width(), y);
        phase += h;
        if (phase >= left.height() || phase >= right.height())
            phase = 0;
        y += h;
    }
}

int ParseProgrammedGraphicIndex(const QByteArray& text)
{
    // Compared byte by byte in the payload's single-byte encoding, hence the escapes; this heading
    // stands for graphic 0.
    if (text.contains("NAG\xA3\xD3WKA GRAFICZNEGO"))
        return 0;
    QByteArray rest = text;
    static const QByteArray marker("GRAFIKI WYDRUKU : ");
    const qsizetype at = rest.indexOf(marker);
    // Only the marker itself is cut out: "GRAFIKI WYDRUKU : 12" gives 12, while other words before
    // it remain and make the result -1.
    if (at >= 0)
        rest.remove(at, marker.size());
    return StrToIntDef(rest, -1);
}

int ParseGraphicPrintoutNumber(const QByteArray& payload)
{
    // Drops the two marker bytes. The number counts only with a blank and more text after it: "12
    // X" gives 12, a lone "12" gives -1, since trimming has taken the blanks at the end.
    const QByteArray text = TrimControls(payload).mid(2);
    const qsizetype blank = text.indexOf(' ');
    return blank < 0 ? -1 : StrToIntDef(text.left(blank), -1);
}

bool TryGetStoredGraphic(int graphicIndex, QImage& bitmap, qint64 documentNumber)
{
    // Without a lookup the bitmap is left as it was.
    const TStoredGraphicLookup& lookup = StoredGraphicLookup();
    return lookup ? lookup(graphicIndex, bitmap, documentNumber) : false;
}

void SetStoredGraphicLookup(TStoredGraphicLookup lookup)
{
    StoredGraphicLookup() = std::move(lookup);
}

QImage RenderStream(
    QIODevice& input, TStreamKind kind, int recordSize, const QString& inputFileName, TRenderTimes* times)
{
    int rows = 0;
    const TPage page = RenderPage(input, kind, recordSize, inputFileName, TPageLayout::Picture, times, rows);
    const TPhase phase(Sink(times, &TRenderTimes::Page));
    // The picture shares the page's memory and keeps it alive after the page itself is gone; rows
    // cuts off unused height. No rows give a null picture.
    return page.Picture(rows);
}

QImage RenderRecordFile(const QString& inputFile, int recordSize)
{
    QFile file(inputFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            Common::Format(QStringLiteral("Nie można otworzyć pliku %s: %s"), inputFile, file.errorString()));
    // The path is passed on as well, because the document number for stored graphics is parsed
    // from it.
    return RenderStream(file, TStreamKind::File, recordSize, inputFile);
}

QByteArray RenderRecordBytes(const QByteArray& data, int recordSize, const QString& fileName, TRenderTimes* times)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    int rows = 0;
    const TPage page = RenderPage(buffer, TStreamKind::Memory, recordSize, fileName, TPageLayout::PngRows, times, rows);
    // Records may all take no rows, as skipped text does, and Encode refuses a height of 0.
    if (rows < 1)
        return {};
    const TPhase phase(Sink(times, &TRenderTimes::Png));
    return Png::Encode(page.Data(), page.Width(), rows);
}

QByteArray EncodePng(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    const QImage ink = MI::ToInk(bitmap);
    const int width = ink.width();
    const qsizetype stride = TPage::Stride(width, TPageLayout::PngRows);
    QByteArray rows(stride * ink.height(), Qt::Uninitialized);
    // The bits right of the last pixel are white, as on the engine's pages.
    const uchar padding = uchar(0xFF >> (width & 7 ? width & 7 : 8));
    for (int y = 0; y < ink.height(); ++y) {
        uchar* row = reinterpret_cast<uchar*>(rows.data()) + stride * y;
        row[0] = 0;
        // Takes the pixel bytes alone: a QImage row may be longer, as it is padded to 32 bits.
        std::memcpy(row + 1, ink.constScanLine(y), size_t(stride - 1));
        row[stride - 1] |= padding;
    }
    return Png::Encode(reinterpret_cast<const uchar*>(rows.constData()), width, ink.height());
}

} // namespace RenderingEngine
