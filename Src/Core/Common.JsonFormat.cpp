/*
 * Lays out JSON text in one pass over its characters. The state machine in Format knows what may
 * come next, and the Scan functions find where a token ends so that it can be copied unchanged.
 * Each scanner takes the position of a token's first character and returns the position just past
 * it; its -1 makes Format give up with false. Open containers sit on an explicit stack, and the
 * result is built in a local string that reaches the caller only once the whole text has been
 * accepted.
 */
#include "Common.JsonFormat.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace Common::JsonFormat {

namespace {

bool IsBlank(QChar c)
{
    // QChar::isSpace would take more than JSON's four blanks, a no-break space for one.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsDigit(QChar c)
{
    // ASCII only: QChar::isDigit would also accept the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The end of the string token that starts at pos (its opening quote), or -1.
// Any character stands for itself; an escape is a backslash and one ASCII
// character, "\u" with four hexadecimal digits (Qt takes "\q" as "q").
qsizetype ScanString(const QString& text, qsizetype pos)
{
    const qsizetype size = text.size();
    for (++pos; pos < size; ++pos) {
        const QChar c = text.at(pos);
        if (c == u'"')
            return pos + 1;
        if (c != u'\\')
            continue;
        // Steps over the escaped character, so an escaped quote does not end the string. A
        // backslash at the very end of the text fails here.
        if (++pos >= size || text.at(pos).unicode() >= 0x80)
            return -1;
        if (text.at(pos) == u'u') {
            // With the "u" at position 3 in a text of 8, 8 - 3 - 1 = 4 characters are left, just
            // enough.
            if (size - pos - 1 < 4)
                return -1;
            for (int i = 1; i <= 4; ++i)
                if (!IsHexDigit(text.at(pos + i)))
                    return -1;
            pos += 4;
        }
    }
    return -1;
}

// The end of the number token at pos, or -1. The token is taken as far as
// the characters of a number reach and then read as a whole, as Qt does:
// "1." and ".5" pass, "1e" and "-" do not.
qsizetype ScanNumber(const QString& text, qsizetype pos)
{
    const qsizetype size = text.size();
    const qsizetype start = pos;
    if (pos < size && text.at(pos) == u'-')
        ++pos;
    // A leading zero stands alone: of "012" only "0" is taken, and Format then fails on the "1",
    // where a comma or a closing bracket is due.
    if (pos < size && text.at(pos) == u'0') {
        ++pos;
    } else {
        while (pos < size && IsDigit(text.at(pos)))
            ++pos;
    }
    if (pos < size && text.at(pos) == u'.') {
        ++pos;
        while (pos < size && IsDigit(text.at(pos)))
            ++pos;
    }
    if (pos < size && (text.at(pos) == u'e' || text.at(pos) == u'E')) {
        ++pos;
        if (pos < size && (text.at(pos) == u'-' || text.at(pos) == u'+'))
            ++pos;
        while (pos < size && IsDigit(text.at(pos)))
            ++pos;
    }
    // A character that starts no number gives an empty token, which neither conversion accepts, so
    // Format can send any unexpected character here.
    const QByteArray token = QStringView(text).mid(start, pos - start).toLatin1();
    bool ok = false;
    // Fractions, exponents and integers beyond 64 bits, such as 12345678901234567890, fail here
    // and get their second chance as a double.
    token.toLongLong(&ok);
    if (!ok)
        token.toDouble(&ok);
    return ok ? pos : -1;
}

// The end of the literal at pos, or -1.
qsizetype ScanLiteral(const QString& text, qsizetype pos)
{
    for (const char* literal : { "true", "false", "null" }) {
        const QLatin1String word(literal);
        // mid stops at the end of the text, so a cut-off "tru" just compares unequal. What follows
        // the word is left to Format, which rejects the "x" of "truex".
        if (QStringView(text).mid(pos, word.size()) == word)
            return pos + word.size();
    }
    return -1;
}

} // namespace

namespace {

// maxLength below 0: no limit.
bool Format(const QString& text, QString& formatted, int indent, qsizetype maxLength, bool& tooLong)
{
    // What the next non-blank character may be. The OrClose states let a container close right
    // after it opens but not after a comma: in "[1,]" the "]" meets Value and fails as a number.
    enum TExpect
    {
        Value, // after "," in an array, or after ":"
        ValueOrClose, // after "["
        Key, // after "," in an object
        KeyOrClose, // after "{"
        Colon,
        CommaOrClose,
    };
    struct TLevel
    {
        bool IsObject;
        // Members or elements so far; close only asks whether there were any.
        int Count;
    };

    const qsizetype size = text.size();
    qsizetype pos = 0;
    if (size > 0 && text.at(0) == QChar(0xFEFF))
        ++pos;
    const auto skipBlanks = [&] {
        while (pos < size && IsBlank(text.at(pos)))
            ++pos;
    };
    skipBlanks();
    // Besides refusing a bare value, this ensures that a level is open whenever a later state
    // calls levels.back().
    if (pos >= size || (text.at(pos) != u'{' && text.at(pos) != u'['))
        return false;

    QString out;
    out.reserve(maxLength < 0 ? size + size / 2 : std::min(size + size / 2, maxLength + 1));
    std::vector<TLevel> levels;
    const auto newLine = [&](size_t depth) {
        out += u'\n';
        // At depth 10 with an indent of 2 this gives 8 * 2 = 16 blanks.
        out += QString(qsizetype(std::min(depth, size_t(MaxIndentDepth))) * indent, u' ');
    };
    // A value starts: an array's element goes on a line of its own.
    const auto startValue = [&] {
        if (levels.empty())
            return;
        // An object's value stays on its key's line and was already counted with the key.
        if (!levels.back().IsObject) {
            ++levels.back().Count;
            newLine(levels.size());
        }
    };
    const auto close = [&] {
        const bool isObject = levels.back().IsObject;
        // The bracket lines up with the line that opened the container, one level less deep than
        // its content, so this must run before the pop.
        if (levels.back().Count > 0)
            newLine(levels.size() - 1);
        out += isObject ? u'}' : u']';
        levels.pop_back();
    };

    TExpect expect = Value;
    for (;;) {
        skipBlanks();
        if (pos >= size)
            return false;
        const QChar c = text.at(pos);
        switch (expect) {
        case ValueOrClose:
        case Value:
            if (expect == ValueOrClose && c == u']') {
                close();
                ++pos;
                expect = CommaOrClose;
                break;
            }
            // Has to follow the test for "]": otherwise an empty array would count an element and
            // be split over two lines.
            startValue();
            if (c == u'{' || c == u'[') {
                // Tested before the push, so 1024 open levels are accepted and the next opening
                // bracket is refused.
                if (levels.size() >= size_t(MaxDepth))
                    return false;
                const bool isObject = c == u'{';
                levels.push_back({ isObject, 0 });
                out += c;
                ++pos;
                expect = isObject ? KeyOrClose : ValueOrClose;
                break;
            }
            {
                qsizetype end = -1;
                if (c == u'"')
                    end = ScanString(text, pos);
                else if (c == u't' || c == u'f' || c == u'n')
                    end = ScanLiteral(text, pos);
                else
                    end = ScanNumber(text, pos);
                if (end < 0)
                    return false;
                out += QStringView(text).mid(pos, end - pos);
                pos = end;
            }
            expect = CommaOrClose;
            break;
        case KeyOrClose:
        case Key: {
            if (expect == KeyOrClose && c == u'}') {
                close();
                ++pos;
                expect = CommaOrClose;
                break;
            }
            if (c != u'"')
                return false;
            const qsizetype end = ScanString(text, pos);
            if (end < 0)
                return false;
            ++levels.back().Count;
            newLine(levels.size());
            out += QStringView(text).mid(pos, end - pos);
            pos = end;
            expect = Colon;
            break;
        }
        case Colon:
            if (c != u':')
                return false;
            out += QLatin1String(": ");
            ++pos;
            expect = Value;
            break;
        case CommaOrClose:
            if (c == u',') {
                out += u',';
                ++pos;
                expect = levels.back().IsObject ? Key : Value;
            } else if (c == (levels.back().IsObject ? u'}' : u']')) {
                // The state stays CommaOrClose, since a closed container is itself a finished
                // value of the one around it.
                close();
                ++pos;
            } else {
                return false;
            }
            break;
        }
        // Tested once per step, so out passes the limit by at most one step's output. Standing
        // before the end test, it counts the last closing bracket too.
        if (maxLength >= 0 && out.size() > maxLength) {
            tooLong = true;
            return false;
        }
        // Only the top container's closing bracket empties the stack here; this break is outside
        // the switch and so ends the loop.
        if (levels.empty())
            break;
    }
    skipBlanks();
    if (pos < size)
        return false;
    formatted = out;
    return true;
}

} // namespace

bool TryFormat(const QString& text, QString& formatted, int indent)
{
    bool tooLong = false;
    return Format(text, formatted, indent, -1, tooLong);
}

bool TryFormatWithin(const QString& text, qsizetype maxLength, QString& formatted, bool& tooLong, int indent)
{
    tooLong = false;
    // Format reads a negative limit as none, so it is raised to 0, where the first bracket already
    // sets tooLong.
    return Format(text, formatted, indent, std::max<qsizetype>(maxLength, 0), tooLong);
}

QString FormatOrKeep(const QString& text, int indent)
{
    QString formatted;
    return TryFormat(text, formatted, indent) ? formatted : text;
}

} // namespace Common::JsonFormat
