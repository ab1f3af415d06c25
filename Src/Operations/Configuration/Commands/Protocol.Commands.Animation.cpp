/*
 * Builds the "@A" commands as finished byte strings and reads two kinds of answer back. Names pass
 * through the code page on the way out, and whole answers are decoded before they are searched.
 * Nothing is kept between calls, so the caller sends the upload commands in list order and checks
 * a name with IsValidName before building.
 */
#include "Protocol.Commands.Animation.h"

#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Animation {

namespace {

using Protocol::Encoding::EncodeForPrinter;

// Without a payload both size fields are 0 and the second CR closes an empty data part.
QByteArray NamedCommand(const char* subcommand, const QString& name, int codePage)
{
    return QByteArray(subcommand) + ";0@A0/0/" + EncodeForPrinter(name, codePage) + "\r\r";
}

QString AfterMarker(const QByteArray& answer, int codePage, const QString& end)
{
    TReadCursor cursor;
    cursor.Init(Protocol::Encoding::DecodeFromPrinter(answer, codePage));
    if (!cursor.SkipTo(QStringLiteral("@A")))
        return {};
    return cursor.TakeTo(end);
}

} // namespace

QList<QByteArray> BuildUploadCommands(const QByteArray& data, const QString& name, int codePage)
{
    QList<QByteArray> commands;
    const QByteArray total = QByteArray::number(data.size());
    const QByteArray encodedName = EncodeForPrinter(name, codePage);
    const char* prefix = "0";
    // ChunkSize is a multiple of 3, so full chunks encode without "=" padding and just the last
    // may carry it. 50000 bytes give chunks of 23808, 23808 and 2384 bytes, the last with a Base64
    // length of 3180.
    for (qsizetype position = 0; position < data.size(); position += ChunkSize) {
        const QByteArray encoded = data.mid(position, ChunkSize).toBase64();
        commands << QByteArray(prefix) + ";1@A" + total + '/' + QByteArray::number(encoded.size()) + '/' + encodedName
                + '\r' + encoded + '\r';
        prefix = "1";
    }
    return commands;
}

QByteArray BuildActivateCommand(const QString& name, int codePage)
{
    return NamedCommand("20", name, codePage);
}

QByteArray BuildDeleteCommand(const QString& name, int codePage)
{
    return NamedCommand("9", name, codePage);
}

QByteArray BuildReadCRCRequest(const QString& name, int codePage)
{
    return NamedCommand("10", name, codePage);
}

QByteArray BuildStopShowingCommand()
{
    return "20;0@A0/0/\r\r";
}

QByteArray BuildDeleteAllCommand()
{
    return "99;0@A0/0/\r\r";
}

QByteArray BuildReadListRequest()
{
    return "30;0@A0/0/\r\r";
}

QByteArray BuildReadActiveNameRequest()
{
    return "21;0@A0/0/0\r\r";
}

QString ParseFirstField(const QByteArray& answer, int codePage)
{
    return AfterMarker(answer, codePage, QStringLiteral("/"));
}

QStringList ParseAnimationList(const QByteArray& answer, int codePage)
{
    // Without the marker the text is empty and so is the list; "a;;b" followed by CR gives "a" and
    // "b".
    return AfterMarker(answer, codePage, QStringLiteral("\r")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool IsValidName(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace Protocol::Commands::Animation
