/*
 * Cuts fields out of a decoded answer with a cursor and helps turn them into display lines. A
 * parser calls Init, then SkipTo and TakeTo in the order the fields stand in the answer, since
 * both move the one shared position forward only. FieldAfter runs that sequence for a single
 * field, and TReadValues keeps what was read under keys.
 */
#include "Protocol.Commands.Reads.h"

#include "Protocol.Translation.h"

#include <limits>

namespace {

// Answers are short; an answer too long for an int position is cut so the
// cursor arithmetic cannot overflow.
constexpr qsizetype MaxAnswerLength = std::numeric_limits<int>::max() - 1;

} // namespace

void TReadCursor::Init(const QString& AData)
{
    FData = AData.size() > MaxAnswerLength ? AData.left(MaxAnswerLength) : AData;
    FPos = 1;
}

bool TReadCursor::SkipTo(const QString& Marker)
{
    const int end = int(FData.size()) + 1;
    const qsizetype found = (Marker.isEmpty() || FPos < 1 || FPos >= end) ? -1 : FData.indexOf(Marker, FPos - 1);
    if (found < 0) {
        FPos = end;
        return false;
    }
    // The found index is 0-based and FPos 1-based: in "ab;c" the marker "ab;" is found at 0, so
    // FPos becomes 0 + 3 + 1 = 4, the "c".
    FPos = int(found + Marker.size()) + 1;
    return true;
}

QString TReadCursor::TakeTo(const QString& Delim)
{
    const int end = int(FData.size()) + 1;
    if (FPos < 1 || FPos >= end) {
        FPos = end;
        return {};
    }
    const qsizetype found = Delim.isEmpty() ? -1 : FData.indexOf(Delim, FPos - 1);
    QString result;
    if (found < 0) {
        result = FData.mid(FPos - 1);
        FPos = end;
    } else {
        // Two delimiters in a row give an empty field but still move the cursor, so later fields
        // keep their places.
        result = FData.mid(FPos - 1, found - (FPos - 1));
        FPos = int(found + Delim.size()) + 1;
    }
    return result;
}

void TReadValues::Add(const QString& key, const QString& value)
{
    Values.append(TReadValue { key, value });
}

std::optional<QString> TReadValues::Find(const char* key) const
{
    for (const TReadValue& value : Values)
        if (value.Key == QLatin1String(key))
            return value.Value;
    return std::nullopt;
}

QString TReadValues::Value(const char* key) const
{
    return Find(key).value_or(QString());
}

namespace Protocol::Commands::Reads {

void AddLine(QStringList& lines, const QString& line)
{
    lines.append(Protocol::Translation::TranslateLine(line));
}

std::optional<QString> FieldAfter(const QString& answer, const QString& marker, const QString& delimiter)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(marker))
        return std::nullopt;
    return cursor.TakeTo(delimiter);
}

} // namespace Protocol::Commands::Reads
