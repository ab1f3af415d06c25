/*
 * Asks a printer over an open session what one graphic slot holds, either as a state with a
 * checksum or as the picture itself. Both functions use the same slot states. The state query
 * turns a failed request into a state, while the read lets it through, so callers of the read must
 * handle exceptions.
 */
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
    // Cleared before the first return, so no early exit leaves an earlier slot's checksum behind.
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
    // Either sign alone makes the slot empty; the checksum text is still handed back then.
    return parsed.Total <= 0 || Graphic::IsZeroChecksum(checksum) ? SlotEmpty : SlotFilled;
}

int ReadGraphicSlot(TDeviceSession* session, int slot, QImage& bitmap, const TReadProgress& progress)
{
    if (!session || !session->IsOpen())
        return SlotUnknown;
    const QByteArray collected = Graphic::ReadGraphicText(*session, slot, progress);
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
