/*
 * Keeps blanks at the ends of a text alive through storage by writing them as six-character
 * escapes, and turns them back on reading. Escape and Unescape form one pair that deals with
 * spaces only; EscapeValue and UnescapeValue form another that also covers TABs and texts which
 * already look escaped. Each text must be read back with the partner of the function that wrote
 * it. Blanks inside a text are left alone.
 */
#include "Common.EdgeBlanks.h"

#include <array>

namespace Common::EdgeBlanks {

namespace {

const QString EscapedBlank = QStringLiteral("<#$20>");

struct TValueEscape
{
    QChar Character;
    QLatin1String Escaped;
};

// All escapes are as long as the first.
const std::array<TValueEscape, 4> ValueEscapes = { {
    { QLatin1Char('\t'), QLatin1String("<#$09>") },
    { QLatin1Char(' '), QLatin1String("<#$20>") },
    { QLatin1Char('<'), QLatin1String("<#$3C>") },
    { QLatin1Char('>'), QLatin1String("<#$3E>") },
} };
// UnescapeValue steps over whole escapes by this length, so a new table entry must have six
// characters too.
constexpr qsizetype EscapeLength = 6;

bool IsEdgeBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QLatin1String EscapedOf(QChar c)
{
    for (const TValueEscape& escape : ValueEscapes)
        if (escape.Character == c)
            return escape.Escaped;
    return {};
}

const TValueEscape* EscapeStarting(QStringView text)
{
    for (const TValueEscape& escape : ValueEscapes)
        if (text.startsWith(escape.Escaped))
            return &escape;
    return nullptr;
}

const TValueEscape* EscapeEnding(QStringView text)
{
    for (const TValueEscape& escape : ValueEscapes)
        if (text.endsWith(escape.Escaped))
            return &escape;
    return nullptr;
}

} // namespace

QString Escape(const QString& text)
{
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading) == QLatin1Char(' '))
        ++leading;
    // Text made of blanks only ends here. The trailing loop below has no bounds check and relies
    // on a character other than a blank being present.
    if (leading == text.size())
        return EscapedBlank.repeated(leading);
    qsizetype trailing = 0;
    while (text.at(text.size() - 1 - trailing) == QLatin1Char(' '))
        ++trailing;
    return EscapedBlank.repeated(leading) + text.mid(leading, text.size() - leading - trailing)
        + EscapedBlank.repeated(trailing);
}

QString Unescape(const QString& value)
{
    QString head;
    qsizetype start = 0;
    while (value.mid(start, EscapedBlank.size()) == EscapedBlank) {
        head += QLatin1Char(' ');
        start += EscapedBlank.size();
    }
    QString tail;
    qsizetype end = value.size();
    // The bound at start keeps one escape from being read from both sides: a lone "<#$20>" gives
    // one blank, not two.
    while (end - EscapedBlank.size() >= start
        && value.mid(end - EscapedBlank.size(), EscapedBlank.size()) == EscapedBlank) {
        tail += QLatin1Char(' ');
        end -= EscapedBlank.size();
    }
    return head + value.mid(start, end - start) + tail;
}

// An escape found at the edge of the core is broken up by escaping one of its brackets. The typed
// text "<#$20>" is both first and last, so it becomes "<#$3C>#$20<#$3E>", which UnescapeValue
// reads back as typed.
QString EscapeValue(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && IsEdgeBlank(text.at(start)))
        ++start;
    qsizetype end = text.size();
    while (end > start && IsEdgeBlank(text.at(end - 1)))
        --end;
    QStringView core = QStringView(text).mid(start, end - start);
    // An escape standing at either end of the text would be read back.
    const bool escapeFirst = EscapeStarting(core) != nullptr;
    const bool escapeLast = EscapeEnding(core) != nullptr;
    QString value;
    value.reserve(text.size() + 2 * EscapeLength);
    for (qsizetype i = 0; i < start; ++i)
        value += EscapedOf(text.at(i));
    if (escapeFirst) {
        value += EscapedOf(core.front());
        core = core.mid(1);
    }
    // Every escape has six characters, so even after the first one is gone there is still a ">"
    // here to take off.
    if (escapeLast)
        core.chop(1);
    value += core;
    if (escapeLast)
        value += EscapedOf(QLatin1Char('>'));
    for (qsizetype i = end; i < text.size(); ++i)
        value += EscapedOf(text.at(i));
    return value;
}

QString UnescapeValue(const QString& value)
{
    QString head;
    qsizetype start = 0;
    while (const TValueEscape* escape = EscapeStarting(QStringView(value).mid(start))) {
        head += escape->Character;
        start += EscapeLength;
    }
    QString tail;
    qsizetype end = value.size();
    while (end - start >= EscapeLength) {
        const TValueEscape* escape = EscapeEnding(QStringView(value).mid(start, end - start));
        if (!escape)
            break;
        // The tail is read from the end backwards, so each character goes in front of those found
        // before; with blanks and TABs mixed the order matters.
        tail.prepend(escape->Character);
        end -= EscapeLength;
    }
    return head + value.mid(start, end - start) + tail;
}

} // namespace Common::EdgeBlanks
