/*
 * Turns the payload of a barcode or QR-code record into fields and the fields into a one-bit
 * picture. The Read functions do the parsing and raise the errors; the Draw functions pass what
 * was read to the Build functions, and the barcode height is worked out from the fields alone.
 * Reading a QR code may pull further records through the caller's callback, so it moves the
 * stream.
 */
#include "RenderingEngine.CodeRecords.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Graphics.Code128.h"
#include "Graphics.MonoImage.h"
#include "Graphics.QRCode.h"

#include <cstring>

namespace RenderingEngine::CodeRecords {

// Bytes that are all spaces leave first equal to last and give an empty array.
QByteArray TrimBlanks(const QByteArray& bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && bytes.at(first) == ' ')
        ++first;
    while (last > first && bytes.at(last - 1) == ' ')
        --last;
    return bytes.mid(first, last - first);
}

namespace {

// Inks count pixels of a row from x on.
void MarkInk(uchar* row, int x, int count)
{
    // Ink is a cleared bit: x = 10 clears 0x20 in byte 1. Nothing is clipped here, so the caller
    // keeps x and count inside the row.
    for (int end = x + count; x < end; ++x)
        row[x >> 3] &= uchar(~(0x80u >> (x & 7)));
}

// A field read past the payload's end is as long as what is there.
QByteArray Field(const QByteArray& payload, int offset, int length = -1)
{
    return offset >= payload.size() ? QByteArray() : payload.mid(offset, length);
}

} // namespace

int ReadNumberField(const QByteArray& payload, int offset, int length, const QString& fieldName)
{
    const QByteArray raw = Field(payload, offset, length);
    const QByteArray digits = TrimBlanks(raw);
    // An accepted number has one to nine digits and no sign, so it is at most 999 999 999 and fits
    // an int. A field that is empty or all blanks is refused too.
    bool valid = !digits.isEmpty() && digits.size() <= 9;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            valid = false;
            break;
        }
        value = value * 10 + (c - '0');
    }
    if (!valid)
        throw EConvertError(Common::Format(
            QStringLiteral("Pole \"%s\" rekordu nie jest liczbą: '%s'."), fieldName, QString::fromLatin1(raw)));
    return value;
}

QImage BuildBarcodeBitmap(const QByteArray& text, int margin, int barHeight)
{
    const Graphics::Code128::TCode128Symbol symbol = Graphics::Code128::EncodeSetB(text);
    if (symbol.Width() == 0)
        return {};
    QImage bitmap = Graphics::MonoImage::NewPage(symbol.Width() + BarcodeBorder, barHeight + BarcodeBorder);
    // With barHeight 50 the picture is 58 rows high: margin 4 puts the bars in rows 4 to 53,
    // margin 10 in rows 10 to 57, the last two cut off.
    const int firstRow = qMax(margin, 0);
    const int lastRow = qMin(margin + barHeight, bitmap.height());
    // Bars of height 0, or a margin below the picture's end, leave a white picture that still
    // takes its rows, as BarcodeRecordHeight counts them.
    if (firstRow >= lastRow)
        return bitmap;
    // Every row of the bars is the same: the first is drawn, the others copied.
    uchar* bars = bitmap.scanLine(firstRow);
    for (int column = 0; column < symbol.Width(); ++column)
        if (symbol.Modules[size_t(column)] && margin + column >= 0 && margin + column < bitmap.width())
            MarkInk(bars, margin + column, 1);
    for (int y = firstRow + 1; y < lastRow; ++y)
        std::memcpy(bitmap.scanLine(y), bars, size_t(bitmap.bytesPerLine()));
    return bitmap;
}

QImage BuildQRCodeBitmap(const QByteArray& text, int moduleSize, int pageWidth)
{
    const Graphics::QRCode::TQRSymbol symbol = Graphics::QRCode::EncodeSingleSegment(text);
    if (symbol.IsEmpty())
        return {};
    const int columns = symbol.Size + 2 * QuietZone;
    // A symbol of 21 modules has 37 columns with its quiet zone; on a page of 384 a module size of
    // 12 becomes 384 / 37 = 10 and the picture 370 wide. The division gives 0 when the page is
    // narrower than the columns.
    const int module = qMin(moduleSize, pageWidth / columns);
    if (module <= 0)
        return {};
    QImage bitmap = Graphics::MonoImage::NewPage(columns * module, columns * module);
    // A row of modules is drawn once and copied to its other pixel rows.
    for (int row = 0; row < symbol.Size; ++row) {
        const int top = (QuietZone + row) * module;
        uchar* first = bitmap.scanLine(top);
        for (int column = 0; column < symbol.Size; ++column)
            if (symbol.Dark(row, column))
                MarkInk(first, (QuietZone + column) * module, module);
        for (int y = top + 1; y < top + module; ++y)
            std::memcpy(bitmap.scanLine(y), first, size_t(bitmap.bytesPerLine()));
    }
    return bitmap;
}

TBarcodeFields ReadBarcodeRecord(const QByteArray& payload)
{
    TBarcodeFields fields;
    fields.BarHeight = ReadNumberField(payload, 5, 3, QStringLiteral("wysokość kodu kreskowego"));
    fields.Margin = ReadNumberField(payload, 9, 2, QStringLiteral("margines kodu kreskowego"));
    fields.Text = TrimBlanks(Field(payload, 12));
    Graphics::Code128::CheckSetBText(fields.Text);
    // Only a record far longer than the printers' own could carry more; its
    // picture would be cut off on any page.
    if (fields.Text.size() > MaxBarcodeText)
        throw EBarcodeInvalid(
            Common::Format(QStringLiteral("Kod kreskowy ma %d znaków, a na stronie wydruku mieści się najwyżej %d."),
                int(fields.Text.size()), MaxBarcodeText));
    return fields;
}

QImage DrawBarcodeRecord(const QByteArray& payload)
{
    const TBarcodeFields fields = ReadBarcodeRecord(payload);
    return BuildBarcodeBitmap(fields.Text, fields.Margin, fields.BarHeight);
}

int BarcodeRecordHeight(const QByteArray& payload)
{
    // Must stay equal to the height of the picture BuildBarcodeBitmap makes, since a measured page
    // is sized by it; an empty text counts 0 as its null picture does.
    const TBarcodeFields fields = ReadBarcodeRecord(payload);
    return fields.Text.isEmpty() ? 0 : fields.BarHeight + BarcodeBorder;
}

TQRCodeFields ReadQRCodeRecord(const QByteArray& payload, const TNextRecord& nextRecord)
{
    const int total = ReadNumberField(payload, 3, 7, QStringLiteral("długość danych kodu QR"));
    TQRCodeFields fields;
    fields.ModuleSize = ReadNumberField(payload, 16, 3, QStringLiteral("rozmiar modułu kodu QR"));
    // The announced length only bounds collecting; nothing is sized by it.
    fields.Data = TrimBlanks(Field(payload, 19));
    QByteArray next;
    // The size is tested before the callback, so no record is taken once enough is there. With a
    // total of 100 and a first piece of 63, one record of 37 trimmed bytes ends the loop; a longer
    // one is appended whole.
    while (fields.Data.size() < total && nextRecord && nextRecord(next))
        fields.Data += TrimBlanks(next);
    return fields;
}

QImage DrawQRCodeRecord(const QByteArray& payload, const TNextRecord& nextRecord, int pageWidth)
{
    const TQRCodeFields fields = ReadQRCodeRecord(payload, nextRecord);
    return BuildQRCodeBitmap(fields.Data, fields.ModuleSize, pageWidth);
}

} // namespace RenderingEngine::CodeRecords
