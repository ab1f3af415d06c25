/*
 * Passes texts through the installed hook, or hands them back unchanged while there is none. A
 * display line is taken apart first, so that the hook sees the label and the value without the
 * indent, and is then put together again.
 */
#include "Protocol.Translation.h"

namespace Protocol::Translation {

TTranslateHook TranslateHook = nullptr;

QString TranslateText(const QString& text)
{
    return TranslateHook ? TranslateHook(text) : text;
}

QString TranslateLine(const QString& line)
{
    if (!TranslateHook)
        return line;
    qsizetype indent = 0;
    while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
        ++indent;
    const QString prefix = line.left(indent);
    const QString rest = line.mid(indent);
    // Only the first ": " divides: "  A: b: c" asks the hook for "A" and for "b: c".
    const qsizetype separator = rest.indexOf(QLatin1String(": "));
    if (separator < 0)
        return prefix + TranslateHook(rest);
    const QString label = TranslateHook(rest.left(separator));
    const QString value = TranslateHook(rest.mid(separator + 2));
    return prefix + label + QLatin1String(": ") + value;
}

QStringList TranslateLines(const QStringList& lines)
{
    if (!TranslateHook)
        return lines;
    QStringList result;
    result.reserve(lines.size());
    for (const QString& line : lines)
        result.append(TranslateLine(line));
    return result;
}

} // namespace Protocol::Translation
