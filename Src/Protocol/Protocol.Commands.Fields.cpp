#include "Protocol.Commands.Fields.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace Protocol::Commands::Fields {

namespace {

constexpr qint64 MillisecondsPerDay = 86400000;
// 0001-01-01 and the day after 9999-12-31 as OLE dates.
constexpr double FirstDate = -693593.0;
constexpr double EndDate = 2958466.0;

const QDate& ZeroDate()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

} // namespace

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
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    qint64 result = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text.at(pos).unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > limit)
            return false;
    }
    value = int(negative ? -result : result);
    return true;
}

TDateFields DecodeDateTime(TDateTime value)
{
    if (!std::isfinite(value) || value < FirstDate || value >= EndDate)
        value = 0;
    // The day is the whole part; an OLE date before the zero date keeps its
    // time of day as a positive fraction.
    const qint64 milliseconds = std::llround(value * double(MillisecondsPerDay));
    const qint64 days = milliseconds / MillisecondsPerDay;
    const qint64 timeOfDay = std::abs(milliseconds) % MillisecondsPerDay;
    const QDate date = ZeroDate().addDays(days);
    TDateFields fields;
    fields.Year = date.year();
    fields.Month = date.month();
    fields.Day = date.day();
    fields.Hour = int(timeOfDay / 3600000);
    fields.Minute = int(timeOfDay / 60000 % 60);
    fields.Second = int(timeOfDay / 1000 % 60);
    return fields;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, TDateTime& value)
{
    value = 0;
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    const double days = double(ZeroDate().daysTo(QDate(year, month, day)));
    const double time = double(hour * 3600 + minute * 60 + second) / 86400.0;
    // Before the zero date the time of day still counts away from it.
    value = days < 0 ? days - time : days + time;
    return true;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString FourDigits(int value)
{
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

} // namespace Protocol::Commands::Fields
