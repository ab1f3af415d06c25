/*
 * Makes device bytes readable through a name table and pads or cuts texts to a width, with the
 * text and integer overloads ending in one shared routine each.
 */
#include "Demo.Utils.h"

#include "Common.Windows1250.h"

namespace Demo::Utils {

QString StrDecoded(const QByteArray& bytes)
{
    QString result;
    result.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed, so bytes from 128 up would otherwise compare as negative.
        const quint8 byte = quint8(c);
        // The range ends at "z" (122), so "{" (123) comes out as "<#$7B>".
        if (byte >= 32 && byte <= 122)
            result += QLatin1Char(c);
        else if (byte < ControlChars.size())
            result += QLatin1String(ControlChars[byte].FName);
        else
            result += QStringLiteral("<#$%1>").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}

QString StrDecoded(const QString& text)
{
    return StrDecoded(Common::Windows1250::Encode(text));
}

QString StrToStrLen(QString text, int width, Common::Conversions::TAlignment alignment, QChar fill, bool truncate)
{
    // Centring "ab" to 5 gives 4 and then 6 characters; dropping the first leaves one space before
    // and two after.
    while (text.size() < width) {
        switch (alignment) {
        case Common::Conversions::taRightJustify:
            text.prepend(fill);
            break;
        case Common::Conversions::taCenter:
            text = fill + text + fill;
            if (text.size() > width)
                text.remove(0, 1);
            break;
        default:
            text.append(fill);
            break;
        }
    }
    // Cutting keeps the start: 12345 at width 3 becomes "123". A negative width empties the text.
    if (truncate && text.size() > width)
        text.truncate(std::max(width, 0));
    return text;
}

QString IntToStrLen(int value, int width, QChar fill, bool truncate)
{
    return StrToStrLen(QString::number(value), width, Common::Conversions::taRightJustify, fill, truncate);
}

} // namespace Demo::Utils
