#include "Common.EdgeBlanks.h"

namespace Common::EdgeBlanks {

namespace {

const QString EscapedBlank = QStringLiteral("<#$20>");

} // namespace

QString Escape(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    if (start == text.size())
        return EscapedBlank.repeated(text.size());
    qsizetype end = text.size();
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return EscapedBlank.repeated(start) + text.mid(start, end - start) + EscapedBlank.repeated(text.size() - end);
}

QString Unescape(const QString& text)
{
    const qsizetype step = EscapedBlank.size();
    qsizetype leading = 0;
    while (QStringView(text).mid(leading * step).startsWith(EscapedBlank))
        ++leading;
    qsizetype start = leading * step;
    if (start == text.size())
        return QString(leading, QLatin1Char(' '));
    qsizetype trailing = 0;
    while (text.size() - (trailing + 1) * step >= start
        && QStringView(text).mid(text.size() - (trailing + 1) * step, step) == EscapedBlank)
        ++trailing;
    const qsizetype end = text.size() - trailing * step;
    return QString(leading, QLatin1Char(' ')) + text.mid(start, end - start) + QString(trailing, QLatin1Char(' '));
}

} // namespace Common::EdgeBlanks
