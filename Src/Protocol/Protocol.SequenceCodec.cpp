/*
 * Turns raw device bytes into the readable notation and back, and checks or replaces the check
 * digits of a frame. Both encoders hand one unit at a time to the same helper, which chooses
 * between the character itself, a control name and a hex escape. Decoding runs on text through the
 * shared readable decoder, and the byte form narrows that result afterwards. The two frame
 * functions strip the delimiters first and leave the digits and the new frame to FrameCodec.
 */
#include "Protocol.SequenceCodec.h"

#include "Common.Conversions.h"
#include "Protocol.FrameCodec.h"

namespace Protocol::SequenceCodec {

namespace {

using FrameCodec::FrameEnd;
using FrameCodec::FrameStart;

const char* SequenceName(quint8 byte)
{
    for (const auto& entry : Common::Conversions::ControlByteNames)
        if (entry.InSequence && entry.Code == byte)
            return entry.Name;
    return nullptr;
}

// Takes off a leading ESC "P" and a closing ESC "\" that is the first one.
QByteArray StripDelimiters(const QByteArray& sequence)
{
    QByteArray rest = sequence;
    if (rest.startsWith(FrameStart))
        rest.remove(0, FrameStart.size());
    const qsizetype end = rest.indexOf(FrameEnd);
    // Two joined frames have an earlier ESC "\", so indexOf stops there and the closing one at the
    // end stays on.
    if (end >= 0 && end == rest.size() - FrameEnd.size())
        rest.chop(FrameEnd.size());
    return rest;
}

void AppendSequenceByte(QString& out, quint8 byte)
{
    static const char digits[] = "0123456789ABCDEF";
    // The plain range ends at 0x7A ("z"): "{" is 0x7B and, unless the table names it, comes out as
    // "<#$7B>".
    if (byte >= 0x20 && byte <= 0x7A) {
        out.append(QLatin1Char(char(byte)));
    } else if (const char* name = SequenceName(byte)) {
        out.append(QLatin1String(name));
    } else {
        out.append(QLatin1String("<#$"));
        out.append(QLatin1Char(digits[byte >> 4]));
        out.append(QLatin1Char(digits[byte & 15]));
        out.append(QLatin1Char('>'));
    }
}

} // namespace

QString EncodeSequence(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes)
        AppendSequenceByte(out, quint8(ch));
    return out;
}

QString EncodeSequenceText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // This test must come before the narrowing to quint8; otherwise U+0141 would be written as
        // its low byte 0x41, "A".
        if (ch.unicode() > 0xFF)
            out.append(ch);
        else
            AppendSequenceByte(out, quint8(ch.unicode()));
    }
    return out;
}

QByteArray DecodeSequence(const QString& notation)
{
    return TConverter::CharsToBytes(DecodeSequenceText(notation));
}

QString DecodeSequenceText(const QString& notation)
{
    Common::Conversions::TReadableDecoding rules;
    rules.SequenceNamesOnly = true;
    rules.BadEscape = Common::Conversions::TReadableDecoding::TBadEscape::DropMarkerOnly;
    rules.MaxValue = 0xFF;
    return Common::Conversions::DecodeReadable(notation, rules);
}

QByteArray ReframeWithCheck(const QByteArray& sequence)
{
    QByteArray rest = StripDelimiters(sequence);
    // The last two bytes go without being compared with anything, so "abcXY" is framed again from
    // "abc"; a payload of two bytes or fewer is kept whole.
    if (rest.size() > 2)
        rest.chop(2);
    return FrameCodec::EncodeFrame(rest);
}

QByteArray FixFrameCheck(const QByteArray& sequence)
{
    QByteArray rest = StripDelimiters(sequence);
    // Three bytes are the least that can hold one payload byte and two digits.
    if (rest.size() < 3)
        return sequence;
    const QByteArray oldCheck = rest.right(2).toUpper();
    rest.chop(2);
    if (oldCheck == FrameCodec::CheckHex(rest))
        return FrameCodec::EncodeFrame(rest);
    return sequence;
}

} // namespace Protocol::SequenceCodec
