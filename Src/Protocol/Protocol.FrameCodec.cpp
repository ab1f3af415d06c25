/*
 * Wraps payloads in a start and an end mark, with or without XOR check digits, and takes received
 * frames apart again. Decoding tests the shape first, then the digits, and only then cuts out the
 * payload. Encoding expects a payload free of the end mark, since IsFrame takes the first one as
 * the end.
 */
#include "Protocol.FrameCodec.h"

#include "Common.Conversions.h"
#include "Common.Format.h"
#include "Translation.h"

namespace Protocol::FrameCodec {

namespace {

// Two bytes each for the start mark, the check digits and the end mark; the checked decoders also
// subtract it to get the payload length.
constexpr qsizetype MinFrameLength = 6;

char UpperHex(char ch)
{
    return ch >= 'a' && ch <= 'f' ? char(ch - 'a' + 'A') : ch;
}

} // namespace

quint8 XorCheck(const QByteArray& payload)
{
    // The payload "1" (0x31) gives 0xFF ^ 0x31 = 0xCE, sent as "CE"; an empty payload gives "FF".
    quint8 check = 0xFF;
    for (const char ch : payload)
        check ^= quint8(ch);
    return check;
}

QByteArray CheckHex(const QByteArray& payload)
{
    static const char digits[] = "0123456789ABCDEF";
    const quint8 check = XorCheck(payload);
    const char hex[2] = { digits[check >> 4], digits[check & 15] };
    return QByteArray(hex, 2);
}

QByteArray EncodeFrame(const QByteArray& payload)
{
    return FrameStart + payload + CheckHex(payload) + FrameEnd;
}

QByteArray EncodeFrameNoCheck(const QByteArray& payload)
{
    return FrameStart + payload + FrameEnd;
}

bool IsFrame(const QByteArray& text)
{
    // Searching for the first end mark refuses two frames received back to back, since the first
    // mark is then not at the end of the text.
    return text.size() >= MinFrameLength && text.startsWith(FrameStart)
        && text.indexOf(FrameEnd) == text.size() - FrameEnd.size();
}

bool HasValidCheck(const QByteArray& text)
{
    if (!IsFrame(text))
        return false;
    // In an 8-byte frame with a 2-byte payload the digits start at 8 - 2 - 2 = 4, and the payload
    // is the 2 bytes from offset 2.
    const qsizetype checkAt = text.size() - FrameEnd.size() - 2;
    const QByteArray expected = CheckHex(text.mid(FrameStart.size(), checkAt - FrameStart.size()));
    return UpperHex(text.at(checkAt)) == expected.at(0) && UpperHex(text.at(checkAt + 1)) == expected.at(1);
}

QByteArray DecodeFrame(const QByteArray& text)
{
    if (!IsFrame(text))
        throw EInvalidPacketFrame(
            Common::Format(Translate("Odebrany pakiet %s ma nieprawidłową ramkę."), TConverter::StrToPrintable(text)));
    if (!HasValidCheck(text))
        throw EInvalidPacketCRC(Common::Format(
            Translate("Odebrany pakiet %s ma nieprawidłową sumę kontrolną."), TConverter::StrToPrintable(text)));
    return text.mid(FrameStart.size(), text.size() - MinFrameLength);
}

bool TryDecodeFrame(const QByteArray& text, QByteArray& payload)
{
    if (!HasValidCheck(text)) {
        payload.clear();
        return false;
    }
    payload = text.mid(FrameStart.size(), text.size() - MinFrameLength);
    return true;
}

QByteArray DecodeFrameNoCheck(const QByteArray& text)
{
    if (!IsFrame(text))
        throw EInvalidPacketFrame(
            Common::Format(Translate("Odebrany pakiet %s ma nieprawidłową ramkę."), TConverter::StrToPrintable(text)));
    // Only the two marks are cut off here, so the digits of a checked frame stay at the end of the
    // result.
    return text.mid(FrameStart.size(), text.size() - FrameStart.size() - FrameEnd.size());
}

QByteArray SkipToFrameStart(const QByteArray& text)
{
    const qsizetype start = text.indexOf(FrameStart);
    return start < 0 ? QByteArray() : text.mid(start);
}

} // namespace Protocol::FrameCodec
