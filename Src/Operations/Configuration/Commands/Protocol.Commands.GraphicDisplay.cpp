/*
 * Builds the complete byte commands for the customer's graphic display, converting display lines
 * to the printer's code page while picture and QR data bypass that conversion.
 */
#include "Protocol.Commands.GraphicDisplay.h"

#include "Protocol.Encoding.h"

namespace Protocol::Commands::GraphicDisplay {

using Protocol::Encoding::EncodeForPrinter;

QByteArray BuildTextCommand(const QStringList& lines, const QList<bool>& negatives, int codePage)
{
    int mask = 0;
    for (int i = 0; i < negatives.size() && i < TextLines; ++i)
        if (negatives[i])
            mask |= 1 << i;
    QByteArray command = "200;" + QByteArray::number(mask) + "$d";
    for (int i = 0; i < TextLines; ++i) {
        if (i < lines.size())
            command += EncodeForPrinter(lines[i], codePage);
        command += '\r';
    }
    return command;
}

QByteArray BuildCashRegisterModeCommand()
{
    return "4$d";
}

QByteArray BuildPictureCommand(const QByteArray& data, bool asBase64)
{
    // For 512 bytes of data the Base64 text has 684 characters and the hexadecimal one 1024.
    if (asBase64)
        return "98$d" + data.toBase64() + '\r';
    return "99$d" + data.toHex().toUpper() + '\r';
}

QByteArray BuildQRCodeCommand(int clockMode, const QString& line1, const QString& line2, const QString& line3,
    const QString& codeData, int codePage)
{
    QByteArray command = "2;" + QByteArray::number(clockMode) + "!d";
    // Pointers let the loop visit the three lines without copying the strings.
    for (const QString* line : { &line1, &line2, &line3 })
        command += EncodeForPrinter(*line, codePage) + '\r';
    // The code's data go as typed: the view keeps them to printable ASCII.
    return command + codeData.toLatin1() + '\r';
}

} // namespace Protocol::Commands::GraphicDisplay
