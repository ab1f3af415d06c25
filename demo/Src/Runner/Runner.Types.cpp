/*
 * Turns the runner's enumerations into text by using the ordinal as an index into a name table,
 * and flattens text to a single line.
 */
#include "Runner.Types.h"

#include "Common.Conversions.h"

#include <QStringList>

namespace Runner::Types {

QString FlagsToText(TTestFlags flags)
{
    QStringList names;
    // Names come out in ordinal order, whatever order the flags were combined in: tfPrints |
    // tfFiscal gives "fiscal,prints".
    for (size_t flag = 0; flag < FlagNames.size(); ++flag)
        if (flags.Contains(TTestFlag(flag)))
            names << QLatin1String(FlagNames[flag]);
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char(','));
}

QString CapabilitiesToText(TCapabilities capabilities)
{
    QStringList names;
    for (size_t capability = 0; capability < CapabilityNames.size(); ++capability)
        if (capabilities.Contains(TCapability(capability)))
            names << QLatin1String(CapabilityNames[capability]);
    return names.join(QLatin1Char(','));
}

QString CapabilityName(TCapability capability)
{
    // An ordinal past the table's last index, 10, gives an empty string instead of a read beyond
    // the array.
    return size_t(capability) < CapabilityNames.size() ? QLatin1String(CapabilityNames[capability]) : QString();
}

QString OutcomeName(TTestOutcome outcome)
{
    return size_t(outcome) < OutcomeNames.size() ? QLatin1String(OutcomeNames[outcome]) : QString();
}

QString OneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar ch : text) {
        const QChar::Category category = ch.category();
        // Tab and line feed are Other_Control; U+2028 is Separator_Line and above 0xFF, so it
        // becomes "<U+2028>".
        if (category != QChar::Other_Control && category != QChar::Separator_Line
            && category != QChar::Separator_Paragraph)
            line += ch;
        else if (ch.unicode() <= 0xFF)
            line += TConverter::StrToPrintable(QString(ch));
        else
            line += QStringLiteral("<U+%1>").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return line;
}

} // namespace Runner::Types
