#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

class TDeviceSession;

// The printer's logo slots: a 1-bit picture as the printer's hexadecimal
// graphic text (width and height as four hex digits each, then the rows,
// each byte two hex digits, bit 1 white), the upload, delete, checksum and
// read-chunk commands of a slot, and their answers. Slots up to 255 go with
// "^f" and the slot among the numbers; higher slots with "^F" and the slot
// after the fields.
namespace Protocol::Commands::Graphic {

// Characters of graphic text per upload command.
constexpr int UploadChunkSize = 128;
// The largest side a graphic read back from the printer may declare.
constexpr int MaxGraphicSide = 4096;

struct TGraphicAnswer
{
    int Total = 0;
    int Offset = 0;
    int Length = 0;
    QByteArray Data;
};

// Empty when width or height is not positive. Bits holds ceil(width / 8)
// bytes a row; missing bytes count as black, the unused low bits of each
// row's last byte are set.
QByteArray EncodeGraphicHex(int width, int height, const QByteArray& bits);
// False (0, 0, empty) for fewer than 8 characters; false with the side -1
// when a side is not four hex digits; false when a side exceeds
// MaxGraphicSide. Pairs that are missing or not hex give 255.
bool DecodeGraphicHex(const QByteArray& graphicText, int& width, int& height, QByteArray& bits);

QList<QByteArray> BuildUploadCommands(int slot, const QByteArray& graphicText);
QByteArray BuildDeleteCommand(int slot);
QByteArray BuildChecksumCommand(int slot);
QByteArray BuildReadChunkCommand(int slot, int offset);

// True when the answer holds "^f" (else "^F"): the "/"-ended fields after
// it (unused, total, offset, length; 0 when not a number) and, with a
// positive length, the data up to CR. False leaves the answer zero.
bool ParseGraphicAnswer(const QByteArray& answer, TGraphicAnswer& result);
// Only "0" characters once blanks and control characters are trimmed.
bool IsZeroChecksum(const QByteArray& text);

// Graphic text a read collects at most, whatever the printer declares.
constexpr qsizetype MaxReadText = 1024 * 1024;

using TReadProgress = std::function<void(int done, int total)>;

// The graphic text of a slot read chunk by chunk; empty when the slot holds
// none. The first answer with data fixes the total and allows total /
// length + 1 requests in all. Link errors pass on; an answer without its
// marker, one whose data is shorter than its length, one that runs past the
// total, a total past MaxReadText and requests spent before the total is
// collected raise Exception.
QByteArray ReadGraphicText(TDeviceSession& session, int slot, const TReadProgress& progress = {});

} // namespace Protocol::Commands::Graphic
