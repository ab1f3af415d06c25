/*
 * Converts between a list of lines with attributes and one marked-up string. Encoding writes each
 * line's codes before its text and joins the lines with LF; parsing splits the string at line
 * breaks, then reads the codes off the front of each piece.
 */
#include "Protocol.PrintTextMarkup.h"

namespace Protocol::PrintTextMarkup {

QString EncodePrintLines(const QList<TPrintLine>& lines)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TPrintLine& line = lines.at(i);
        if (line.Bold)
            text.append(CodeEscape).append(CodeBold);
        if (line.Align == paCenter)
            text.append(CodeEscape).append(CodeCenter);
        else if (line.Align == paRight)
            text.append(CodeEscape).append(CodeRight);
        text += line.Text;
        if (i + 1 < lines.size())
            text += QLatin1Char('\n');
    }
    return text;
}

TPrintLine ParsePrintLine(const QString& line)
{
    TPrintLine result;
    qsizetype pos = 0;
    while (pos < line.size() && line.at(pos) == CodeEscape) {
        ++pos;
        if (pos >= line.size())
            break;
        const QChar code = line.at(pos);
        // An unknown character leaves the loop before pos moves past it, so it is kept as the
        // start of the text.
        if (code == CodeBold)
            result.Bold = true;
        else if (code == CodeRight)
            result.Align = paRight;
        else if (code == CodeCenter)
            result.Align = paCenter;
        else
            break;
        ++pos;
    }
    result.Text = line.mid(pos);
    return result;
}

QList<TPrintLine> ParsePrintLines(const QString& text)
{
    QString normalized = text;
    // With this, "a", CR LF, "b" becomes "a", CR, CR LF, "b" and splits into "a", an empty line
    // and "b".
    normalized.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QList<TPrintLine> lines;
    qsizetype start = 0;
    const qsizetype size = normalized.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && normalized.at(end) != QLatin1Char('\r') && normalized.at(end) != QLatin1Char('\n'))
            ++end;
        lines.append(ParsePrintLine(normalized.mid(start, end - start)));
        // Moves onto the LF so that CR LF counts as one break and not two.
        if (end < size && normalized.at(end) == QLatin1Char('\r') && end + 1 < size
            && normalized.at(end + 1) == QLatin1Char('\n'))
            ++end;
        // After a final break start reaches size and the loop ends, which is why no empty line
        // follows it.
        start = end + 1;
    }
    return lines;
}

} // namespace Protocol::PrintTextMarkup
