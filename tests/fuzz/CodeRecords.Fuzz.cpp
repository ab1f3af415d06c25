// Reads any bytes as a barcode or QR-code record with the records after it:
// the readers may refuse a field, but never read past the stream, never take
// more records than there are, and draw pictures of the sizes they promise.
#include "Common.Exception.h"
#include "RenderingEngine.CodeRecords.h"

#include <cstddef>
#include <cstdint>

namespace R = RenderingEngine::CodeRecords;

// Input: one control byte (bit 0: QR code or barcode, bit 1: 54- or 82-byte
// records, the rest widens the page), then the code record's payload and the
// records after it, each of the record size; the last may be short.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 control = data[0];
    const bool qr = control & 1;
    const int recordSize = (control & 2) ? 54 : 82;
    const int pageWidth = 384 + (control >> 2) * 4;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray first = stream.left(recordSize);
    // The engine only hands over payloads that carry the marker.
    first.replace(0, qMin<qsizetype>(first.size(), qr ? 3 : 5),
        qr ? QByteArray("QRT")
           : QByteArray("\xbd"
                        "EAN "));
    qsizetype position = recordSize;
    int taken = 0;
    const R::TNextRecord next = [&](QByteArray& payload) {
        if (position + recordSize > stream.size())
            return false;
        payload = stream.mid(position, recordSize);
        position += recordSize;
        ++taken;
        return true;
    };
    try {
        const QImage picture = qr ? R::DrawQRCodeRecord(first, next, pageWidth) : R::DrawBarcodeRecord(first);
        if (!picture.isNull()) {
            if (picture.format() != QImage::Format_Mono)
                __builtin_trap();
            if (qr && (picture.width() != picture.height() || picture.width() > pageWidth))
                __builtin_trap();
            // Bar height and margin fields are at most three and two digits.
            if (!qr && (picture.height() < 8 || picture.height() > 999 + 8 || picture.width() < 35 + 8))
                __builtin_trap();
        }
    } catch (const Exception&) {
    }
    if (taken > stream.size() / recordSize || (!qr && taken != 0))
        __builtin_trap();
    return 0;
}
