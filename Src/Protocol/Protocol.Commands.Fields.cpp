/*
 * Reads and writes the small text fields that commands and answers are made of, without depending
 * on the user's locale. The integer readers all rest on TryParseInt and differ only in what they
 * do on failure: report it, take a fallback or raise. Real numbers are first checked character by
 * character and only then converted. Dates go through Common::Conversions, with plain digits added
 * for command texts.
 */
#include "Protocol.Commands.Fields.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Translation.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Protocol::Commands::Fields {

namespace {

// Accepts ASCII digits only; QChar::isDigit would also let through digits of other scripts.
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

// Cuts characters up to code 32 at both ends. Blanks inside the text stay, and so does a no-break
// space, whose code is 160.
QString Trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

QString Amount(const QString& text)
{
    return Trim(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

bool TryParseInt(const QString& text, int& value)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    if (pos == text.size())
        return false;
    // The negative range reaches one further than the positive: "-2147483648" is read,
    // "2147483648" is refused.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    qint64 result = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text.at(pos).unicode();
        if (c < u'0' || c > u'9')
            return false;
        // The limit is checked after each digit, so the 64-bit sum stops long before it could
        // overflow, however long the text is.
        result = result * 10 + (c - u'0');
        if (result > limit)
            return false;
    }
    // Written only on success; a failed read leaves the caller's value alone.
    value = int(negative ? -result : result);
    return true;
}

int IntOr(const QString& text, int fallback)
{
    int value = 0;
    return TryParseInt(text, value) ? value : fallback;
}

int StrToInt(const QString& text)
{
    int value = 0;
    if (!TryParseInt(text, value))
        throw EConvertError(
            Common::Format(Translate(QStringLiteral("'%s' nie jest prawidłową liczbą całkowitą.")), text));
    return value;
}

bool TryReadNumber(const QString& text, double& value)
{
    const QString number = Fields::Trim(text);
    qsizetype pos = 0;
    const bool negative = pos < number.size() && number.at(pos) == QLatin1Char('-');
    if (pos < number.size() && IsSign(number.at(pos)))
        ++pos;
    // The sign is left out of the converted text because from_chars does not accept a leading "+".
    // It is put back at the end.
    const qsizetype mantissa = pos;
    bool digits = SkipDigits(number, pos);
    if (pos < number.size() && number.at(pos) == QLatin1Char('.')) {
        ++pos;
        // SkipDigits must stand first: with digits already true, the other order would skip the
        // call and leave pos at the fraction. Both "5." and ".5" pass, a lone "." does not.
        digits = SkipDigits(number, pos) || digits;
    }
    if (!digits)
        return false;
    if (pos < number.size() && (number.at(pos) == QLatin1Char('e') || number.at(pos) == QLatin1Char('E'))) {
        ++pos;
        if (pos < number.size() && IsSign(number.at(pos)))
            ++pos;
        // An exponent needs digits of its own, so "1e" and "1e+" are refused.
        if (!SkipDigits(number, pos))
            return false;
    }
    if (pos != number.size())
        return false;
    // Only ASCII is left: from_chars reads it the same in every locale.
    const std::string ascii = number.mid(mantissa).toStdString();
    // A well-formed text can still fail here: "1e999" has the right shape but does not fit a
    // double.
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

TDateFields DecodeDateTime(TDateTime value)
{
    QDate date;
    int msecOfDay = 0;
    TDateFields fields;
    // On failure the default fields are returned, which spell 1899-12-30 00:00:00.
    if (!Common::Conversions::DecodeDateTime(value, date, msecOfDay))
        return fields;
    fields.Year = date.year();
    fields.Month = date.month();
    fields.Day = date.day();
    // For example 45296000 ms gives hour 12, minute 754 % 60 = 34 and second 45296 % 60 = 56.
    fields.Hour = msecOfDay / 3600000;
    fields.Minute = msecOfDay / 60000 % 60;
    fields.Second = msecOfDay / 1000 % 60;
    return fields;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, TDateTime& value)
{
    value = 0;
    TDateTime date = 0;
    TDateTime time = 0;
    if (!Common::Conversions::TryEncodeDate(year, month, day, date)
        || !Common::Conversions::TryEncodeTime(hour, minute, second, 0, time))
        return false;
    value = Common::Conversions::CombineDateTime(date, time);
    return true;
}

// The width is a minimum: 7 gives "07", while 123 stays "123".
QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString FourDigits(int value)
{
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

} // namespace Protocol::Commands::Fields
