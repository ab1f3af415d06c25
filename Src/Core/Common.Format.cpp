/*
 * Expands a pattern in one pass from left to right: ordinary characters are copied, and a
 * specifier is parsed, turned into text by its type letter, padded and appended. A running
 * position picks the argument; it moves on with each one used, and an explicit index sets it anew.
 * Arguments carry their own kind, so a type letter of another kind converts the value or shows its
 * text instead of misreading it.
 */
#include "Common.Format.h"

#include <vector>

namespace Common {

namespace {

// The width is a minimum: longer text is returned whole.
QString Pad(const QString& text, int width, bool leftAlign)
{
    if (width <= text.size())
        return text;
    const QString fill(width - text.size(), QLatin1Char(' '));
    return leftAlign ? text + fill : fill + text;
}

QString GroupThousands(const QString& digits)
{
    QString result;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A blank goes before a digit when the count of digits left, this one included, is a
        // multiple of three: "1234567" becomes "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            result.append(QLatin1Char(' '));
        result.append(digits.at(i));
    }
    return result;
}

QString IntegerText(const TFormatArg& arg, QChar type, int precision)
{
    QString digits;
    bool negative = false;
    const int base = (type == QLatin1Char('x') || type == QLatin1Char('X')) ? 16 : 10;
    switch (arg.Kind) {
    case TFormatArg::TKind::Int:
        // Hexadecimal shows the 64-bit pattern without a sign, so -1 becomes sixteen "F" digits.
        if (base == 16)
            digits = QString::number(qulonglong(arg.Int), 16);
        else {
            negative = arg.Int < 0;
            // Negating the unsigned value also works for the smallest qlonglong, whose magnitude
            // does not fit in a qlonglong.
            digits = QString::number(negative ? -(qulonglong(arg.Int)) : qulonglong(arg.Int));
        }
        break;
    case TFormatArg::TKind::UInt:
        digits = QString::number(arg.UInt, base);
        break;
    case TFormatArg::TKind::Double:
        digits = QString::number(qlonglong(arg.Double), base);
        break;
    case TFormatArg::TKind::String:
        return arg.String;
    }
    if (base == 16)
        digits = digits.toUpper();
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FloatText(const TFormatArg& arg, QChar type, int precision, QChar decimalSeparator)
{
    double value = 0;
    switch (arg.Kind) {
    case TFormatArg::TKind::Int: value = double(arg.Int); break;
    case TFormatArg::TKind::UInt: value = double(arg.UInt); break;
    case TFormatArg::TKind::Double: value = arg.Double; break;
    case TFormatArg::TKind::String: return arg.String;
    }
    QString text = QString::number(value, 'f', precision < 0 ? 2 : precision);
    // The sign is taken off so that grouping counts digits only, and put back at the end: -1234.5
    // with "%n" gives "-1 234.50".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (type == QLatin1Char('n'))
        whole = GroupThousands(whole);
    QString result = whole;
    if (!fraction.isEmpty())
        result += decimalSeparator + fraction;
    return negative ? QLatin1Char('-') + result : result;
}

} // namespace

QString FormatArgs(const QString& pattern, std::initializer_list<TFormatArg> argList, QChar decimalSeparator)
{
    const std::vector<TFormatArg> args(argList);
    QString out;
    out.reserve(pattern.size() + 16);
    std::size_t next = 0;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%')) {
            out.append(c);
            ++i;
            continue;
        }
        if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            i += 2;
            continue;
        }
        // Parse %[index:][-][width][.precision]type
        qsizetype j = i + 1;
        // Reads at most six digits at j, which keeps the number well inside an int, and moves j
        // past them. Without digits the value becomes 0, so "%.f" means no decimals, while a
        // specifier without "." keeps precision -1.
        auto readNumber = [&](int& value) {
            const qsizetype start = j;
            value = 0;
            while (j < n && pattern.at(j).isDigit() && j - start < 6) {
                value = value * 10 + pattern.at(j).digitValue();
                ++j;
            }
            return j > start;
        };
        int index = -1;
        int number = 0;
        const qsizetype afterPercent = j;
        // Digits are an index only when ":" follows; otherwise j goes back and they are read again
        // as the width. "%3d" has width 3, "%1:d" takes the second argument.
        if (readNumber(number) && j < n && pattern.at(j) == QLatin1Char(':'))
            index = number, ++j;
        else
            j = afterPercent;
        bool leftAlign = false;
        if (j < n && pattern.at(j) == QLatin1Char('-'))
            leftAlign = true, ++j;
        int width = 0;
        readNumber(width);
        int precision = -1;
        if (j < n && pattern.at(j) == QLatin1Char('.')) {
            ++j;
            readNumber(precision);
        }
        // The pattern ended inside a specifier, so everything from its "%" on is copied as it
        // stands.
        if (j >= n) {
            out.append(pattern.mid(i));
            break;
        }
        const QChar type = pattern.at(j).toLower();
        const QString spec = pattern.mid(i, j - i + 1);
        i = j + 1;
        // Specifiers after an indexed one carry on from there: "%1:s %s" takes arguments 1 and 2,
        // counted from 0.
        if (index >= 0)
            next = std::size_t(index);
        // An unknown type letter is copied too and uses up no argument.
        if (next >= args.size() || QStringLiteral("sduxfn").indexOf(type) < 0) {
            out.append(spec);
            continue;
        }
        const TFormatArg& arg = args[next++];
        QString text;
        if (type == QLatin1Char('s')) {
            text = arg.Kind == TFormatArg::TKind::String ? arg.String
                 : arg.Kind == TFormatArg::TKind::Int    ? QString::number(arg.Int)
                 : arg.Kind == TFormatArg::TKind::UInt   ? QString::number(arg.UInt)
                                                         : QString::number(arg.Double);
            // For "%s" the precision is the greatest length: "%.3s" turns "abcdef" into "abc".
            if (precision >= 0)
                text.truncate(precision);
        } else if (type == QLatin1Char('f') || type == QLatin1Char('n')) {
            text = FloatText(arg, type, precision, decimalSeparator);
        } else {
            text = IntegerText(arg, pattern.at(j), precision);
        }
        out.append(Pad(text, width, leftAlign));
    }
    return out;
}

} // namespace Common
