/*
 * Formats the pieces that sale commands are joined from: numbers with a decimal point, yes/no
 * digits, text lines and dates. CountLines and LinesText work as a pair: a command sends the count
 * as a parameter and passes the same count to LinesText, so the number announced matches the lines
 * that follow.
 */
#include "Protocol.Commands.Sales.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"

namespace Protocol::Commands::Sales {

QString CommaToDot(const QString& text)
{
    QString dotted = text;
    return dotted.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString AmountField(const QString& amount)
{
    return CommaToDot(amount) + QLatin1Char('/');
}

int CountLines(const QStringList& lines, int maximum)
{
    int count = 0;
    // Blank lines before the last filled one keep their place: "A", "", "B", "" gives 3.
    for (int i = 0; i < lines.size(); ++i)
        if (!Fields::Trim(lines.at(i)).isEmpty())
            count = i + 1;
    return qMax(0, qMin(count, maximum));
}

QString LinesText(const QStringList& lines, int count)
{
    QString text;
    for (int i = 0; i < count && i < lines.size(); ++i)
        text += lines.at(i) + QLatin1Char('\r');
    return text;
}

QString FormatDateTime(TDateTime value, const QString& pattern)
{
    const Fields::TDateFields fields = Fields::DecodeDateTime(value);
    // The first match wins, so "yyyy" must stand before "yy"; otherwise the year 2024 would come
    // out as "2424".
    const struct
    {
        const char* Token;
        int Value;
        int Width;
    } tokens[] = {
        { "yyyy", fields.Year, 4 },
        { "yy", fields.Year % 100, 2 },
        { "mm", fields.Month, 2 },
        { "dd", fields.Day, 2 },
        { "hh", fields.Hour, 2 },
        { "nn", fields.Minute, 2 },
        { "ss", fields.Second, 2 },
    };
    QString text;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        bool matched = false;
        for (const auto& token : tokens) {
            const QLatin1String name(token.Token);
            if (pattern.mid(pos, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                text += QStringLiteral("%1").arg(token.Value, token.Width, 10, QLatin1Char('0'));
                pos += name.size();
                matched = true;
                break;
            }
        }
        // Stepping over one unmatched character keeps the loop moving to the end of the pattern.
        if (!matched)
            text += pattern.at(pos++);
    }
    return text;
}

} // namespace Protocol::Commands::Sales
