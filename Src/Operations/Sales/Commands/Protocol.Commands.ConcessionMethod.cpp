/*
 * Builds the commands that set and read the concession method, and takes the method's number out
 * of the printer's answer.
 */
#include "Protocol.Commands.ConcessionMethod.h"

#include "Protocol.Commands.Fields.h"

namespace Protocol::Commands::ConcessionMethod {

QByteArray BuildSetMethodCommand(int method)
{
    return QByteArray::number(method) + "$r";
}

QByteArray BuildReadMethodRequest()
{
    return QByteArrayLiteral("2$r");
}

int ParseMethodAnswer(const QString& answer)
{
    const qsizetype marker = answer.indexOf(QLatin1String(AnswerMarker));
    if (marker < 0)
        return -1;
    // Skips the two characters of "$R"; searching for "/" from here ignores any earlier one. In
    // "$R1/" start is 2 and end is 3, leaving "1".
    const qsizetype start = marker + 2;
    const qsizetype end = answer.indexOf(QLatin1Char('/'), start);
    int method = -1;
    if (!Fields::TryParseInt(end < 0 ? answer.mid(start) : answer.mid(start, end - start), method))
        return -1;
    return method;
}

} // namespace Protocol::Commands::ConcessionMethod
