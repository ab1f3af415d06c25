/*
 * Turns the text and item flags of one printout line into the packet the device expects. Line is
 * the entry point: it gathers seven fields from the small helpers, joins them with semicolons and
 * puts the text after "$w". The two tables hold the numeric codes, and the helpers keep no state.
 * Bold, centred "Abc" becomes "200;1;1;0;0;1;1$wAbc" and a carriage return.
 */
#include "Commands.RawLines.h"

#include "Control.Enumerations.h"

#include <QStringList>

#include <array>

namespace Commands::RawLines {

namespace {

struct TFlagCode
{
    int Flag;
    int Code;
};

// The line id of the first flag set, in this order.
constexpr std::array<TFlagCode, 6> LineIds = { {
    { nfpiEmptyLine, 255 },
    { nfpiUnderline, 254 },
    { nfpiLastReceiptNumber, 253 },
    { nfpiGraphic, 250 },
    { nfpiQrCode, 249 },
    { nfpiASCIIArt, 9 },
} };

// The attribute bits of the size and inverse flags.
constexpr std::array<TFlagCode, 6> AttributeBits = { {
    { nfpiBold, 1 },
    { nfpiHigh, 2 },
    { nfpiWide, 4 },
    { nfpiInverse, 8 },
    { nfpiVeryHigh, 16 },
    { nfpiVeryWide, 32 },
} };

QString PrintoutId(int flags)
{
    return (flags & nfpiBarCode) != 0 ? QStringLiteral("254") : QStringLiteral("200");
}

QString ItemId(int flags)
{
    // The table's order decides when several flags are set: an empty line wins over a graphic.
    for (const TFlagCode& id : LineIds)
        if ((flags & id.Flag) != 0)
            return QString::number(id.Code);
    return QStringLiteral("1");
}

QString BitFlags(int flags)
{
    // Here the flags add up instead: bold (1) with wide (4) gives 5.
    int bits = 0;
    for (const TFlagCode& bit : AttributeBits)
        if ((flags & bit.Flag) != 0)
            bits |= bit.Code;
    return QString::number(bits);
}

QString FontType(int flags)
{
    // Small takes precedence when both font flags are set.
    if ((flags & nfpiSmall) != 0)
        return QStringLiteral("2");
    return (flags & nfpiFontSet2) != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

QString OneIf(int flags, int flag)
{
    return (flags & flag) != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString Line(const QString& text, int flags)
{
    const QStringList fields { PrintoutId(flags), ItemId(flags), OneIf(flags, nfpiBold), OneIf(flags, nfpiInverse),
        FontType(flags), OneIf(flags, nfpiCenter), BitFlags(flags) };
    return fields.join(QLatin1Char(';')) + QStringLiteral("$w") + text + QLatin1Char('\r');
}

} // namespace Commands::RawLines
