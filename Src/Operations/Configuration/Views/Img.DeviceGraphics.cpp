#include "Img.DeviceGraphics.h"

#include "Common.Exception.h"
#include "Device.Session.h"
#include "Img.Processing.h"
#include "Protocol.Commands.Graphic.h"
#include "Translation.h"

namespace Img::DeviceGraphics {

namespace Graphic = Protocol::Commands::Graphic;

int GetGraphicSlotState(TDeviceSession* session, int slot, QByteArray& checksum)
{
    checksum.clear();
    if (!session || !session->IsOpen())
        return SlotUnknown;
    QByteArray answer;
    try {
        answer = session->SendAndReceive(Graphic::BuildChecksumCommand(slot), true);
    } catch (...) {
        // A failed request shows like a slot of unknown content.
        return SlotUnknown;
    }
    Graphic::TGraphicAnswer parsed;
    if (!Graphic::ParseGraphicAnswer(answer, parsed))
        return SlotEmpty;
    checksum = parsed.Data.trimmed();
    return parsed.Total <= 0 || Graphic::IsZeroChecksum(checksum) ? SlotEmpty : SlotFilled;
}

int ReadGraphicSlot(TDeviceSession* session, int slot, QImage& bitmap, const TReadProgress& progress)
{
    if (!session || !session->IsOpen())
        return SlotUnknown;
    const auto invalidAnswer = [] {
        return Exception(
            Translation::Translate(QStringLiteral("Nieprawidłowa odpowiedź odczytu grafiki z urządzenia.")));
    };
    // The first answer with data fixes the read's total and its number of
    // requests, total / length + 1: every answer must carry its whole length
    // and stay within the total, and once the requests are spent the total
    // must be collected. So a printer that repeats itself cannot keep the
    // read going.
    qint64 offset = 0;
    qint64 total = -1;
    qint64 requestsLeft = -1;
    int lastTotal = 0;
    QByteArray collected;
    for (;;) {
        Graphic::TGraphicAnswer answer;
        if (!Graphic::ParseGraphicAnswer(
                session->SendAndReceive(Graphic::BuildReadChunkCommand(slot, int(offset)), true), answer))
            throw invalidAnswer();
        lastTotal = answer.Total;
        if (progress)
            progress(answer.Offset / 2, answer.Total);
        if (answer.Length <= 0)
            break;
        if (total < 0) {
            total = answer.Total;
            requestsLeft = total / answer.Length + 1;
        }
        if (answer.Data.size() < answer.Length || total > MaxReadText || offset + answer.Length > total)
            throw invalidAnswer();
        collected += answer.Data;
        offset += answer.Length;
        if (collected.size() > total)
            throw invalidAnswer();
        if (--requestsLeft == 0) {
            if (offset < total)
                throw invalidAnswer();
            break;
        }
    }
    if (progress)
        progress(0, lastTotal);
    if (collected.isEmpty())
        return SlotEmpty;
    int width = 0;
    int height = 0;
    QByteArray bits;
    if (!Graphic::DecodeGraphicHex(collected, width, height, bits))
        throw Exception(
            Translation::Translate(QStringLiteral("Nieprawidłowy nagłówek grafiki odczytanej z urządzenia.")));
    if (width == 0 || height == 0)
        return SlotEmpty;
    QImage mono;
    Processing::BytesToMonochrome(width, height, bits, mono);
    bitmap = mono.convertToFormat(QImage::Format_RGB888);
    return SlotFilled;
}

} // namespace Img::DeviceGraphics
