#include "Common.EdgeBlanks.h"

namespace Common::EdgeBlanks {

namespace {

const QString EscapedBlank = QStringLiteral("<#$20>");

} // namespace

QString Escape(const QString& text)
{
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading) == QLatin1Char(' '))
        ++leading;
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
    while (end - EscapedBlank.size() >= start
        && value.mid(end - EscapedBlank.size(), EscapedBlank.size()) == EscapedBlank) {
        tail += QLatin1Char(' ');
        end -= EscapedBlank.size();
    }
    return head + value.mid(start, end - start) + tail;
}

} // namespace Common::EdgeBlanks
