#pragma once

#include "Graphics.Code128.h"

#include <QByteArray>
#include <QImage>

#include <functional>

// Barcode and QR-code records: their fields read from the payload and the
// symbol drawn as a small one-bit picture that the engine centres on the
// page. A null picture means the record draws nothing and takes no rows.
// A number field that is not a number raises EConvertError, which ends the
// render.
namespace RenderingEngine::CodeRecords {

// Fetches the payload of the stream's next record (its header is not
// interpreted); false when the stream ends with a short header or payload.
using TNextRecord = std::function<bool(QByteArray& payload)>;

// The bytes without the spaces around them; other blanks are data.
QByteArray TrimBlanks(const QByteArray& bytes);

// The QR code's quiet zone in modules, on each side.
inline constexpr int QuietZone = 8;
// The barcode's picture is the symbol's canvas plus this much each way.
inline constexpr int BarcodeBorder = 8;
// The widest page a stream can ask for: the line width 255 in the wide family.
inline constexpr int WidestPage = 255 * 13;
// The longest barcode text whose picture fits the widest page: start, check
// character and stop around the text.
inline constexpr int MaxBarcodeText
    = (WidestPage - BarcodeBorder - 2 * Graphics::Code128::CharacterModules - Graphics::Code128::StopModules)
    / Graphics::Code128::CharacterModules;

// A decimal number field of the payload: blanks around it are dropped, then
// only the digits 0 to 9 are accepted. fieldName names it in the message.
int ReadNumberField(const QByteArray& payload, int offset, int length, const QString& fieldName);

// Code 128 in code set B with bars one pixel wide and barHeight high, drawn
// at (margin, margin) on a white picture as large as the symbol plus 8 each
// way; a margin above 8 cuts the right and bottom. Empty text: null picture.
QImage BuildBarcodeBitmap(const QByteArray& text, int margin, int barHeight);

// The symbol with its quiet zone, each module m x m pixels, where m is the
// module size but at most what lets the picture fit the page width. Empty
// text, a module size of 0 or a symbol wider than the page: null picture.
QImage BuildQRCodeBitmap(const QByteArray& text, int moduleSize, int pageWidth);

// Payload: 0xBD "EAN ", bar height (3), one byte, margin (2), one byte, text.
// A text of bytes outside 32..127, or longer than MaxBarcodeText, raises
// EBarcodeInvalid.
struct TBarcodeFields
{
    int BarHeight = 0;
    int Margin = 0;
    QByteArray Text;
};
TBarcodeFields ReadBarcodeRecord(const QByteArray& payload);
QImage DrawBarcodeRecord(const QByteArray& payload);
// The rows the record's picture takes, with the same failures, undrawn.
int BarcodeRecordHeight(const QByteArray& payload);

// Payload: "QRT", total data length (7), six bytes, module size (3), the first
// piece of the data. While less than the total is collected, the following
// records' payloads are consumed and appended, blanks trimmed; the end of the
// stream ends collecting early.
struct TQRCodeFields
{
    int ModuleSize = 0;
    QByteArray Data;
};
TQRCodeFields ReadQRCodeRecord(const QByteArray& payload, const TNextRecord& nextRecord);
QImage DrawQRCodeRecord(const QByteArray& payload, const TNextRecord& nextRecord, int pageWidth);

} // namespace RenderingEngine::CodeRecords
