/*
 * Builds the requests of the printer's port tunnel and takes its answers apart, keeping no state
 * between calls. The builders with numeric arguments share one framing helper, and both parsers
 * first look for the "^x" marker. Queue data stays hexadecimal text here until a caller passes it
 * through the decoder.
 */
#include "Protocol.Commands.Tunneling.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Tunneling {

namespace {

QByteArray Decimal(int value)
{
    return QByteArray::number(value);
}

QByteArray Request(int function, int port, int queue, const QByteArray& rest)
{
    // Function 2 on port 99 and queue 1 with the rest "16/" gives "2;99;1^x16/" and CR.
    return Decimal(function) + ';' + Decimal(port) + ';' + Decimal(queue) + "^x" + rest + '\r';
}

// The answer's text past "^x"; the numbers and hexadecimal digits it
// carries are ASCII.
TReadCursor AfterMarker(const QByteArray& answer, bool& found)
{
    // Callers must test the found flag before they use the cursor, since it stands past the marker
    // only when there was one.
    TReadCursor cursor;
    cursor.Init(QString::fromLatin1(answer));
    found = cursor.SkipTo(QStringLiteral("^x"));
    return cursor;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QByteArray BuildResetQueuesCommand(int port, int queue)
{
    return Request(0, port, queue, "0//");
}

QByteArray BuildQueueSizeQuery(int port, int queue)
{
    return Request(1, port, queue, "0/");
}

QByteArray BuildReadQueueCommand(int port, int count)
{
    return Request(2, port, ReceiveQueue, Decimal(count) + '/');
}

QByteArray BuildWriteQueueCommand(int port, const QByteArray& hexData)
{
    // The data "01" for port 99 gives "3;99;2^x1/01" and CR.
    return Request(3, port, SendQueue, Decimal(int(hexData.size() / 2)) + '/' + hexData);
}

QByteArray BuildTunnelCommand(const QString& function, const QString& port, const QString& queue, const QString& count,
    const QString& data, int codePage)
{
    using Protocol::Encoding::EncodeForPrinter;
    return EncodeForPrinter(function, codePage) + ';' + EncodeForPrinter(port, codePage) + ';'
        + EncodeForPrinter(queue, codePage) + "^x" + EncodeForPrinter(count, codePage) + '/'
        + EncodeForPrinter(data, codePage) + '\r';
}

int ParseFirstField(const QByteArray& answer)
{
    bool found = false;
    TReadCursor cursor = AfterMarker(answer, found);
    if (!found)
        return 0;
    return Fields::IntOr(cursor.TakeTo(QStringLiteral("/")), 0);
}

QByteArray ParseQueueData(const QByteArray& answer)
{
    bool found = false;
    TReadCursor cursor = AfterMarker(answer, found);
    if (!found)
        return {};
    // Passes over the first number, which ParseFirstField reads from the same answer.
    cursor.SkipTo(QStringLiteral("/"));
    return cursor.TakeTo(QStringLiteral("\r")).toLatin1();
}

QByteArray DecodeQueueData(const QByteArray& hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexDigit(hex.at(i));
        const int low = HexDigit(hex.at(i + 1));
        // A bad pair still adds a byte, so the bytes after it keep their positions. "4A" gives 4 *
        // 16 + 10 = 74.
        bytes += char(high < 0 || low < 0 ? 0 : high * 16 + low);
    }
    return bytes;
}

QByteArray EncodeQueueData(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

} // namespace Protocol::Commands::Tunneling
