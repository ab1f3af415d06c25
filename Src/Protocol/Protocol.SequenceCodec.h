#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The readable notation in which raw device sequences are shown, typed and
// stored: printable bytes as they are, control bytes by name ("<ESC>"),
// anything else as "<#$hh>". Decoding never fails; a bad escape stays text.
namespace Protocol::SequenceCodec {

struct TSequenceName
{
    quint8 Byte;
    const char* Name;
};

// Decoding replaces the names in this order. Tab is "<WCK>"; 0x00, 0x0B,
// 0x0F, 0x12, 0x16, 0x19, 0x1D, 0x1E and 0x1F have no name.
inline constexpr std::array<TSequenceName, 23> SequenceNames = { {
    { 0x01, "<SOH>" },
    { 0x02, "<STX>" },
    { 0x03, "<ETX>" },
    { 0x04, "<EOT>" },
    { 0x05, "<ENQ>" },
    { 0x06, "<ACK>" },
    { 0x07, "<BEL>" },
    { 0x08, "<BS>" },
    { 0x09, "<WCK>" },
    { 0x0A, "<LF>" },
    { 0x0C, "<FF>" },
    { 0x0D, "<CR>" },
    { 0x0E, "<SO>" },
    { 0x10, "<DLE>" },
    { 0x11, "<DC1>" },
    { 0x13, "<DC3>" },
    { 0x14, "<DC4>" },
    { 0x15, "<NAK>" },
    { 0x17, "<ETB>" },
    { 0x18, "<CAN>" },
    { 0x1A, "<SUB>" },
    { 0x1B, "<ESC>" },
    { 0x1C, "<FS>" },
} };

QString EncodeSequence(const QByteArray& bytes);

// Characters of the notation above 0xFF give their low byte.
QByteArray DecodeSequence(const QString& notation);

// The same notation for a text rather than device bytes: characters above
// 0xFF (Polish letters among them) pass both ways as they are.
QString EncodeSequenceText(const QString& text);
QString DecodeSequenceText(const QString& notation);

// The sequence framed again with fresh check digits, whatever digits and
// delimiters it had.
QByteArray ReframeWithCheck(const QByteArray& sequence);

// A frame whose last two payload bytes are a valid check (either case) comes
// back in the program's own form with upper-case digits; anything else is
// returned unchanged.
QByteArray FixFrameCheck(const QByteArray& sequence);

} // namespace Protocol::SequenceCodec
