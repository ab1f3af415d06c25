#include "RenderingEngine.h"

#include "Common.Format.h"
#include "Graphics.MonoImage.h"
#include "ProtectedMemory.Info.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RenderingEngine.CodeRecords.h"
#include "RenderingEngine.Flags.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cstring>

namespace RenderingEngine {

namespace {

namespace EF = Flags;
namespace Fonts = ProtectedMemory::Viewer::Fonts;
namespace MI = Graphics::MonoImage;

constexpr int IndentWidth = 64;
// Qt maps its 0-100 compression scale onto zlib levels 0-9: 11 is level 1.
constexpr int PngCompressionLevel = 11;

TStoredGraphicLookup& StoredGraphicLookup()
{
    static TStoredGraphicLookup lookup;
    return lookup;
}

// Reads exactly count bytes; false when fewer remain. Nothing larger than
// what the input still holds is ever allocated.
bool ReadExactly(QIODevice& input, qint64 count, QByteArray& bytes)
{
    if (!input.isSequential() && input.size() - input.pos() < count) {
        input.seek(input.size());
        return false;
    }
    bytes = input.read(count);
    return bytes.size() == count;
}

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
        if (value > qint64(INT_MAX) + 1)
            return defaultValue;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? defaultValue : int(value);
}

qint64 BytesPerLine(int width)
{
    return (qint64(width) + 31) / 32 * 4;
}

// The most rows a page of that width may have.
qint64 RowLimit(int width)
{
    const qint64 bytesPerLine = BytesPerLine(width);
    return bytesPerLine > 0 ? qMin<qint64>(MaxPageBytes / bytesPerLine, INT_MAX) : INT_MAX;
}

[[noreturn]] void RefuseLargePage()
{
    throw EPrintoutRenderError(
        Common::Format(QStringLiteral("Obraz wydruku przekracza %d MiB."), int(MaxPageBytes / (1024 * 1024))));
}

qint64 WholeSteps(qint64 rows)
{
    return (rows + GrowthRows - 1) / GrowthRows * GrowthRows;
}

QImage NewRows(int width, int rows)
{
    if (rows > RowLimit(width))
        RefuseLargePage();
    QImage page = MI::NewPage(width, rows);
    if (page.isNull() && width > 0 && rows > 0)
        throw std::bad_alloc();
    return page;
}

// The page's first rows without copying them: the picture reads the page's
// own buffer, which it keeps alive; writing to it makes a copy first.
QImage FirstRows(const QImage& page, int rows)
{
    auto* owner = new QImage(page);
    QImage cut(
        owner->constBits(), owner->width(), rows, owner->bytesPerLine(), QImage::Format_Mono,
        [](void* info) { delete static_cast<QImage*>(info); }, owner);
    cut.setColorTable(page.colorTable());
    return cut;
}

// One pass over the stream: the page and the state that runs from record to
// record. A measuring pass reads the records as a drawing pass does and
// counts the rows they take, with the same failures, but draws nothing; it
// leaves out stored graphics and QR codes, whose rows only drawing tells.
class TRender
{
public:
    enum class TPass
    {
        Measure,
        Draw
    };

    TRender(QIODevice& input, TStreamKind kind, int recordSize, const QString& inputFileName, TPass pass,
        qint64 measuredRows = 0)
        : FInput(input)
        , FKind(kind)
        , FRecordSize(recordSize)
        , FInputFileName(inputFileName)
        , FDraw(pass == TPass::Draw)
        , FMeasuredRows(measuredRows)
    {
    }

    QImage Run();
    // Rows counted by a measuring pass.
    qint64 Rows() const { return FRows; }

private:
    bool ReadRecord(QByteArray& payload);
    void Settle(quint32 flags, quint8 widthChar);
    void Advance(int height);
    void Place(const QImage& picture);
    void DrawRecord(quint32 flags, const QByteArray& payload);
    void DrawTextRecord(quint32 flags, const QByteArray& payload);
    void DrawUnderlineRow();
    void DrawImageRecord(const QByteArray& payload);
    void DrawStoredGraphic(int graphicIndex);
    void ApplyGraphicIndexRule(const QByteArray& payload);

    QIODevice& FInput;
    TStreamKind FKind;
    int FRecordSize;
    QString FInputFileName;
    bool FDraw;
    qint64 FMeasuredRows;
    qint64 FRows = 0;
    QImage FPage;
    int FWidth = 0;
    int FY = 0;
    int FIndent = 0;
    int FPhase = 0;
    int FGraphicIndex = -1;
    bool FArmed = false;
};

QImage TRender::Run()
{
    if (Fonts::UnderlineTile().isNull())
        throw EPrintoutRenderError(QStringLiteral("Czcionki drukarki nie zostały wczytane."));
    bool first = true;
    QByteArray header;
    QByteArray payload;
    while (ReadExactly(FInput, HeaderSize, header)) {
        const quint32 flags = ReadFlags(header);
        if (first)
            Settle(flags, quint8(header.at(4)));
        FIndent = (flags & EF::Indented) ? IndentWidth : 0;
        if (!ReadExactly(FInput, FRecordSize, payload))
            break;
        if (first && FDraw)
            FPage = NewRows(FWidth, int(qBound<qint64>(GrowthRows, WholeSteps(FMeasuredRows), RowLimit(FWidth))));
        first = false;
        const int y0 = FY;
        DrawRecord(flags, payload);
        if (FDraw && (flags & EF::SideMarks))
            DrawSideMarks(FIndent, FPhase, y0, FPage, FY);
    }
    if (first)
        throw EPrintoutRenderError(QStringLiteral("Brak rekordów wydruku."));
    return !FDraw || FY == 0 ? QImage() : FirstRows(FPage, FY);
}

void TRender::Advance(int height)
{
    if (FDraw) {
        AdvanceLine(FPage, FY, height);
        return;
    }
    FRows += height;
    if (FRows > RowLimit(FWidth))
        RefuseLargePage();
}

void TRender::Place(const QImage& picture)
{
    if (FDraw)
        PlaceImage(FIndent, picture, FPage, FY);
}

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
    return ReadExactly(FInput, HeaderSize, header) && ReadExactly(FInput, FRecordSize, payload);
}

void TRender::DrawRecord(quint32 flags, const QByteArray& payload)
{
    const auto byteAt = [&](qsizetype i) { return i < payload.size() ? quint8(payload.at(i)) : 0; };
    if (payload.startsWith("IMH") && payload.size() > 19) {
        DrawImageRecord(payload);
    } else if (byteAt(0) == 0xBE) {
        DrawStoredGraphic(0);
    } else if (payload.size() > 1 && byteAt(0) == 0xF7 && byteAt(1) == 0x20) {
        DrawStoredGraphic(ParseGraphicPrintoutNumber(payload));
    } else if (payload.startsWith("QRT") && payload.size() > 19) {
        const CodeRecords::TNextRecord next = [this](QByteArray& piece) { return ReadRecord(piece); };
        if (FDraw)
            Place(CodeRecords::DrawQRCodeRecord(payload, next, FWidth));
        else
            CodeRecords::ReadQRCodeRecord(payload, next);
    } else if (payload.startsWith("\xBD"
                                  "EAN ")
        && payload.size() > 9) {
        if (FDraw)
            Place(CodeRecords::DrawBarcodeRecord(payload));
        else
            Advance(CodeRecords::BarcodeRecordHeight(payload));
    } else {
        DrawTextRecord(flags, payload);
    }
}

void TRender::DrawTextRecord(quint32 flags, const QByteArray& payload)
{
    if (flags & EF::Skip) {
        // Takes no rows, but may still arm or set the graphic index.
    } else if (flags & EF::Underline) {
        DrawUnderlineRow();
    } else {
        const Fonts::TFont index = Fonts::SelectFontIndex(flags);
        const TGlyphSheet& font = Fonts::Sheet(index, 0);
        Advance(Fonts::GlyphHeight(font, flags));
        if (!FDraw)
            return;
        const int width = Fonts::GlyphWidth(font, flags);
        const bool inverse = flags & EF::Inverse;
        int x = FIndent;
        for (const char code : payload) {
            // The line's rows are fresh paper: a blank glyph would change
            // nothing there.
            if (!inverse && Fonts::IsBlankCell(index, 0, quint8(code)))
                x += width;
            else
                Fonts::DrawGlyph(quint8(code), x, flags, FY, FPage, index, 0);
        }
    }
    ApplyGraphicIndexRule(payload);
}

void TRender::DrawUnderlineRow()
{
    const QImage& tile = Fonts::UnderlineTile();
    Advance(tile.height());
    if (!FDraw)
        return;
    for (int x = FIndent; x < FWidth; x += tile.width())
        MI::Blit(tile, tile.rect(), FPage, x, FY - tile.height());
}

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
    if (TryGetStoredGraphic(graphicIndex, picture, number) && picture.height() >= 1)
        Place(MI::ToInk(picture));
}

void TRender::ApplyGraphicIndexRule(const QByteArray& payload)
{
    if (FArmed) {
        FGraphicIndex = ParseProgrammedGraphicIndex(TrimControls(payload));
        FArmed = false;
    } else if (payload.contains("PROGRAMOWANIE")) {
        FArmed = true;
    }
}

} // namespace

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
    return recordSize == 82 && widthChar == '*' ? 54 : recordSize;
}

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
    const qint64 step = qMax(WholeSteps(needed - height), WholeSteps(height));
    return int(qMin(height + step, limit));
}

void AdvanceLine(QImage& bitmap, int& y, int height)
{
    const int next = y + height;
    if (next > bitmap.height()) {
        QImage grown = NewRows(bitmap.width(), GrownHeight(bitmap.width(), bitmap.height(), next));
        if (!bitmap.isNull())
            std::memcpy(grown.bits(), bitmap.constBits(), size_t(bitmap.sizeInBytes()));
        bitmap = grown;
    }
    y = next;
}

void PlaceImage(int indent, const QImage& image, QImage& bitmap, int& y)
{
    if (image.isNull())
        return;
    const int y0 = y;
    AdvanceLine(bitmap, y, image.height());
    const int x = indent + (bitmap.width() - indent - image.width()) / 2;
    MI::Blit(image, image.rect(), bitmap, x, y0);
    if (indent >= 1)
        MI::Blit(MI::NewPage(indent, y - y0), QRect(0, 0, indent, y - y0), bitmap, 0, y0);
}

void DrawSideMarks(int indent, int& phase, int fromY, QImage& bitmap, int toY)
{
    DrawSideMarks(indent, phase, fromY, bitmap, toY, Fonts::LeftMark(), Fonts::RightMark());
}

void DrawSideMarks(int indent, int& phase, int fromY, QImage& bitmap, int toY, const QImage& left, const QImage& right)
{
    for (int y = fromY;;) {
        const int h = qMin(left.height() - phase, toY - y);
        if (h <= 0)
            break;
        MI::Blit(left, QRect(0, phase, left.width(), h), bitmap, indent, y);
        MI::Blit(right, QRect(0, phase, right.width(), h), bitmap, bitmap.width() - right.width(), y);
        phase += h;
        if (phase >= left.height() || phase >= right.height())
            phase = 0;
        y += h;
    }
}

int ParseProgrammedGraphicIndex(const QByteArray& text)
{
    if (text.contains("NAG\xA3\xD3WKA GRAFICZNEGO"))
        return 0;
    QByteArray rest = text;
    static const QByteArray marker("GRAFIKI WYDRUKU : ");
    const qsizetype at = rest.indexOf(marker);
    if (at >= 0)
        rest.remove(at, marker.size());
    return StrToIntDef(rest, -1);
}

int ParseGraphicPrintoutNumber(const QByteArray& payload)
{
    const QByteArray text = TrimControls(payload).mid(2);
    const qsizetype blank = text.indexOf(' ');
    return blank < 0 ? -1 : StrToIntDef(text.left(blank), -1);
}

bool TryGetStoredGraphic(int graphicIndex, QImage& bitmap, qint64 documentNumber)
{
    const TStoredGraphicLookup& lookup = StoredGraphicLookup();
    return lookup ? lookup(graphicIndex, bitmap, documentNumber) : false;
}

void SetStoredGraphicLookup(TStoredGraphicLookup lookup)
{
    StoredGraphicLookup() = std::move(lookup);
}

QImage RenderStream(QIODevice& input, TStreamKind kind, int recordSize, const QString& inputFileName)
{
    qint64 rows = 0;
    if (!input.isSequential()) {
        const qint64 start = input.pos();
        TRender measure(input, kind, recordSize, inputFileName, TRender::TPass::Measure);
        measure.Run();
        rows = measure.Rows();
        if (!input.seek(start))
            throw EPrintoutRenderError(QStringLiteral("Nie można ponownie odczytać rekordów wydruku."));
    }
    return TRender(input, kind, recordSize, inputFileName, TRender::TPass::Draw, rows).Run();
}

QImage RenderRecordFile(const QString& inputFile, int recordSize)
{
    QFile file(inputFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            Common::Format(QStringLiteral("Nie można otworzyć pliku %s: %s"), inputFile, file.errorString()));
    return RenderStream(file, TStreamKind::File, recordSize, inputFile);
}

QByteArray RenderRecordBytes(const QByteArray& data, int recordSize, const QString& fileName)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return EncodePng(RenderStream(buffer, TStreamKind::Memory, recordSize, fileName));
}

QByteArray EncodePng(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level: a page of long white runs packs nearly as well,
    // in a fraction of the time.
    writer.setCompression(PngCompressionLevel);
    if (!writer.write(bitmap))
        throw EPrintoutRenderError(QStringLiteral("Nie udało się zakodować obrazu wydruku jako PNG."));
    return bytes;
}

} // namespace RenderingEngine
