#include "Protocol.Commands.Sales.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Protocol::Commands::Sales {

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Moves past a run of digits; true when there was at least one.
bool SkipDigits(const QString& text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && IsDigit(text.at(pos)))
        ++pos;
    return pos > start;
}

bool IsSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

} // namespace

QString CommaToDot(const QString& text)
{
    QString dotted = text;
    return dotted.replace(QLatin1Char(','), QLatin1Char('.'));
}

int CountLines(const QStringList& lines, int maximum)
{
    int count = 0;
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

bool TryReadNumber(const QString& text, double& value)
{
    const QString number = Fields::Trim(text);
    qsizetype pos = 0;
    const bool negative = pos < number.size() && number.at(pos) == QLatin1Char('-');
    if (pos < number.size() && IsSign(number.at(pos)))
        ++pos;
    const qsizetype mantissa = pos;
    bool digits = SkipDigits(number, pos);
    if (pos < number.size() && number.at(pos) == QLatin1Char('.')) {
        ++pos;
        digits = SkipDigits(number, pos) || digits;
    }
    if (!digits)
        return false;
    if (pos < number.size() && (number.at(pos) == QLatin1Char('e') || number.at(pos) == QLatin1Char('E'))) {
        ++pos;
        if (pos < number.size() && IsSign(number.at(pos)))
            ++pos;
        if (!SkipDigits(number, pos))
            return false;
    }
    if (pos != number.size())
        return false;
    // Only ASCII is left: from_chars reads it the same in every locale.
    const std::string ascii = number.mid(mantissa).toStdString();
    double magnitude = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(magnitude))
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

double ReadNumber(const QString& text, double defaultValue)
{
    double value = defaultValue;
    return TryReadNumber(text, value) ? value : defaultValue;
}

QString FormatDateTime(TDateTime value, const QString& pattern)
{
    const Fields::TDateFields fields = Fields::DecodeDateTime(value);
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
        if (!matched)
            text += pattern.at(pos++);
    }
    return text;
}

} // namespace Protocol::Commands::Sales
