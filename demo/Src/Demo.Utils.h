#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>

// One row of the names of the control bytes 0 to 31.
struct TControlChar
{
    quint8 FChar;
    const char* FName;
};

namespace Demo::Utils {

// In byte order; byte 9 is "<WCK>", not "<HT>".
inline constexpr std::array<TControlChar, 32> ControlChars = { {
    { 0, "<NUL>" },
    { 1, "<SOH>" },
    { 2, "<STX>" },
    { 3, "<ETX>" },
    { 4, "<EOT>" },
    { 5, "<ENQ>" },
    { 6, "<ACK>" },
    { 7, "<BEL>" },
    { 8, "<BS>" },
    { 9, "<WCK>" },
    { 10, "<LF>" },
    { 11, "<VT>" },
    { 12, "<FF>" },
    { 13, "<CR>" },
    { 14, "<SO>" },
    { 15, "<SI>" },
    { 16, "<DLE>" },
    { 17, "<DC1>" },
    { 18, "<DC2>" },
    { 19, "<DC3>" },
    { 20, "<DC4>" },
    { 21, "<NAK>" },
    { 22, "<SYN>" },
    { 23, "<ETB>" },
    { 24, "<CAN>" },
    { 25, "<EM>" },
    { 26, "<SUB>" },
    { 27, "<ESC>" },
    { 28, "<FS>" },
    { 29, "<GS>" },
    { 30, "<RS>" },
    { 31, "<US>" },
} };

// Device bytes made readable: 32 to 122 as they are, control bytes by name,
// anything else as "<#$" with two upper-case hexadecimal digits and ">".
QString StrDecoded(const QByteArray& bytes);
// A text is taken as its Windows-1250 bytes.
QString StrDecoded(const QString& text);

// Pads the text with the fill character to the width (centred text gets
// one on each side per round and loses its first character when it has
// grown past the width). A longer text is cut to the width only when
// truncate is asked for.
QString StrToStrLen(
    QString text, int width, Common::Conversions::TAlignment alignment, QChar fill = QLatin1Char(' '), bool truncate = false);

// The decimal number right-aligned with StrToStrLen; the fill goes in front
// of a minus sign.
QString IntToStrLen(int value, int width, QChar fill = QLatin1Char('0'), bool truncate = false);

} // namespace Demo::Utils
