/*
 * Cuts a header picture's file into numbered upload commands and builds the command that deletes
 * it.
 */
#include "Protocol.Commands.GraphicHeader.h"

namespace Protocol::Commands::GraphicHeader {

QByteArray BytesToHex(const QByteArray& data)
{
    return data.toHex().toUpper();
}

QList<QByteArray> BuildHeaderUploadCommands(int alignment, const QByteArray& data)
{
    QList<QByteArray> commands;
    const QByteArray total = QByteArray::number(data.size());
    for (qsizetype start = 0; start < data.size(); start += ChunkSize) {
        const QByteArray chunk = data.mid(start, ChunkSize);
        // Sizes count file bytes, not hexadecimal digits: 300 bytes give end positions 128, 256
        // and 300 with lengths 128, 128 and 44.
        commands.append("0^f" + QByteArray::number(alignment) + '/' + total + '/'
            + QByteArray::number(start + chunk.size()) + '/' + QByteArray::number(chunk.size()) + '/'
            + BytesToHex(chunk) + '\r');
    }
    return commands;
}

QByteArray BuildHeaderDeleteCommand()
{
    return "1^f0/0/0/0/\r";
}

} // namespace Protocol::Commands::GraphicHeader
