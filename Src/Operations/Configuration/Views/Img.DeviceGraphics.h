#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

class TDeviceSession;

// The printer's logo slots over the session: whether a slot holds a logo
// (with its checksum) and the logo read back as a picture.
namespace Img::DeviceGraphics {

// Slot states.
constexpr int SlotUnknown = 0; // no open session, or the request failed
constexpr int SlotEmpty = 1;
constexpr int SlotFilled = 2;

// Graphic text a read collects at most, whatever the printer declares.
constexpr qsizetype MaxReadText = 1024 * 1024;

using TReadProgress = std::function<void(int done, int total)>;

// Never raises: a failed request is SlotUnknown with an empty checksum.
int GetGraphicSlotState(TDeviceSession* session, int slot, QByteArray& checksum);
// SlotFilled with the logo in bitmap (RGB888), SlotEmpty when the slot holds
// none, SlotUnknown without an open session. Link errors pass on; an
// answer without its marker, one that runs past its declared total or past
// MaxReadText, and an unreadable graphic header raise Exception. Bitmap is
// changed only on success.
int ReadGraphicSlot(TDeviceSession* session, int slot, QImage& bitmap, const TReadProgress& progress = {});

} // namespace Img::DeviceGraphics
