/*
 * Stateless helpers that parse decimals, bound counts, trim ends and detect control characters in
 * text fields. A failed parse is reported by the return value and leaves the caller's number as it
 * was.
 */
#include "Protocol.Commands.TextFields.h"

namespace Protocol::Commands::TextFields {

bool TryDecimal(const QString& text, int& value)
{
    qsizetype pos = 0;
    if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+'))
        ++pos;
    if (pos == text.size())
        return false;
    // QString::toInt tolerates whitespace around a number, so the digits are checked here first.
    // The range is left to toInt, which refuses 2147483648.
    for (qsizetype i = pos; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

int DecimalOr(const QString& text, int defaultValue)
{
    int value = defaultValue;
    return TryDecimal(text, value) ? value : defaultValue;
}

int ClampedCount(int count)
{
    return qBound(0, count, MaxCountedItems);
}

QString TrimControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

bool HoldsControlCharacter(const QString& text, const QByteArray& encoded)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    // Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
    // below 0x20.
    for (const char byte : encoded)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            return true;
    return false;
}

} // namespace Protocol::Commands::TextFields
