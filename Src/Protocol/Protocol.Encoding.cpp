#include "Protocol.Encoding.h"

#include "Common.Conversions.h"

namespace Protocol::Encoding {

QByteArray EncodeForPrinter(const QString& text, int codePage)
{
    if (codePage >= 0 && codePage <= 3)
        return TConverter::SystemToCodePage(text, codePage);
    return TConverter::CharsToBytes(text);
}

QString DecodeFromPrinter(const QByteArray& bytes, int codePage)
{
    // Outside 0..3 no byte is in a code-page column, so each byte stays the
    // character of its value.
    return TConverter::CodePageToSystem(bytes, codePage);
}

} // namespace Protocol::Encoding
