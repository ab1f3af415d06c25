#include "RenderingEngine.CodeRecords.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Graphics.Code128.h"
#include "Graphics.MonoImage.h"
#include "Graphics.QRCode.h"

namespace RenderingEngine::CodeRecords {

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

// The barcode's picture is the symbol's canvas plus this much each way.
constexpr int BarcodeBorder = 8;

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
    QImage bar = Graphics::MonoImage::NewPage(1, 1);
    bar.fill(0);
    for (int column = 0; column < symbol.Width(); ++column)
        if (symbol.Modules[size_t(column)])
            Graphics::MonoImage::Blit(bar, bar.rect(), bitmap, margin + column, margin, 1, barHeight);
    return bitmap;
}

QImage BuildQRCodeBitmap(const QByteArray& text, int moduleSize, int pageWidth)
{
    const Graphics::QRCode::TQRSymbol symbol = Graphics::QRCode::EncodeSingleSegment(text);
    if (symbol.IsEmpty())
        return {};
    const int columns = symbol.Size + 2 * QuietZone;
    const int module = qMin(moduleSize, pageWidth / columns);
    if (module <= 0)
        return {};
    QImage bitmap = Graphics::MonoImage::NewPage(columns * module, columns * module);
    QImage dark = Graphics::MonoImage::NewPage(1, 1);
    dark.fill(0);
    for (int row = 0; row < symbol.Size; ++row)
        for (int column = 0; column < symbol.Size; ++column)
            if (symbol.Dark(row, column))
                Graphics::MonoImage::Blit(dark, dark.rect(), bitmap, (QuietZone + column) * module,
                    (QuietZone + row) * module, module, module);
    return bitmap;
}

QImage DrawBarcodeRecord(const QByteArray& payload)
{
    const int barHeight = ReadNumberField(payload, 5, 3, QStringLiteral("wysokość kodu kreskowego"));
    const int margin = ReadNumberField(payload, 9, 2, QStringLiteral("margines kodu kreskowego"));
    return BuildBarcodeBitmap(TrimBlanks(Field(payload, 12)), margin, barHeight);
}

QImage DrawQRCodeRecord(const QByteArray& payload, const TNextRecord& nextRecord, int pageWidth)
{
    const int total = ReadNumberField(payload, 3, 7, QStringLiteral("długość danych kodu QR"));
    const int moduleSize = ReadNumberField(payload, 16, 3, QStringLiteral("rozmiar modułu kodu QR"));
    // The announced length only bounds collecting; nothing is sized by it.
    QByteArray data = TrimBlanks(Field(payload, 19));
    QByteArray next;
    while (data.size() < total && nextRecord && nextRecord(next))
        data += TrimBlanks(next);
    return BuildQRCodeBitmap(data, moduleSize, pageWidth);
}

} // namespace RenderingEngine::CodeRecords
