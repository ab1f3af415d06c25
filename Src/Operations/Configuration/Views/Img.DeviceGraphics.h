#pragma once

#include "Protocol.Commands.Graphic.h"

#include <QByteArray>
#include <QImage>

class TDeviceSession;

// The printer's logo slots over the session: whether a slot holds a logo
// (with its checksum) and the logo read back as a picture.
namespace Img::DeviceGraphics {

// Slot states.
constexpr int SlotUnknown = 0; // no open session, or the request failed
constexpr int SlotEmpty = 1;
constexpr int SlotFilled = 2;

using Protocol::Commands::Graphic::MaxReadText;
using Protocol::Commands::Graphic::TReadProgress;

// Never raises: a failed request is SlotUnknown with an empty checksum.
int GetGraphicSlotState(TDeviceSession* session, int slot, QByteArray& checksum);
// SlotFilled with the logo in bitmap (RGB888), SlotEmpty when the slot holds
// none, SlotUnknown without an open session. The first answer with data
// fixes the total and allows total / length + 1 requests in all. Link errors
// pass on; an answer without its marker, one whose data is shorter than its
// length, one that runs past the total, a total past MaxReadText, requests
// spent before the total is collected, and an unreadable graphic header
// raise Exception. Bitmap is changed only on success.
int ReadGraphicSlot(TDeviceSession* session, int slot, QImage& bitmap, const TReadProgress& progress = {});

} // namespace Img::DeviceGraphics
