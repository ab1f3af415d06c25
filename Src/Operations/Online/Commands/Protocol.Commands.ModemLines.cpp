/*
 * Builds the "^m" requests that set or read a port's modem lines and takes the state mask from the
 * answer.
 */
#include "Protocol.Commands.ModemLines.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"

namespace Protocol::Commands::ModemLines {

QByteArray BuildSetLinesCommand(int port, int setMask, int clearMask)
{
    return "0;" + QByteArray::number(port) + "^m" + QByteArray::number(setMask) + '/' + QByteArray::number(clearMask)
        + '/';
}

QByteArray BuildReadLinesCommand(int port)
{
    return "1;" + QByteArray::number(port) + "^m0/0/";
}

int ParseLines(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    // Only the first number counts: "1;2^m5/0/" gives 5, bits 0 and 2, so RTS and CTS.
    if (!cursor.SkipTo(QStringLiteral("^m")))
        return 0;
    return Protocol::Commands::Fields::IntOr(cursor.TakeTo(QStringLiteral("/")), 0);
}

} // namespace Protocol::Commands::ModemLines
