/*
 * Turns the lines of a printout into numbered printer commands and loads such lines from a text
 * file. A file passes a size check, a bounded read and an error check before its bytes are
 * decoded, so a caller gets either the whole text or an EPrintoutFileError.
 */
#include "Protocol.Commands.PrintoutTransmission.h"

#include "Common.Format.h"
#include "Common.TextFile.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QFile>

namespace Protocol::Commands::PrintoutTransmission {

namespace {

constexpr char FirstMark = '0';
constexpr char MiddleMark = '1';
constexpr char LastMark = '9';

} // namespace

QList<QByteArray> BuildLineCommands(const QString& operation, const QStringList& lines, int codePage)
{
    using Protocol::Encoding::EncodeForPrinter;
    QList<QByteArray> commands;
    const QByteArray head = EncodeForPrinter(operation, codePage) + "^w\r\r\r\r\r";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The test for the first line comes first, so a single line is marked 0 and not 9. Three
        // lines are marked 0, 1 and 9.
        const char mark = i == 0 ? FirstMark : (i == lines.size() - 1 ? LastMark : MiddleMark);
        commands << head + QByteArray::number(i) + "/1/" + mark + '/' + EncodeForPrinter(lines.at(i), codePage)
                + "\r\r";
    }
    return commands;
}

QStringList DecodePrintoutLines(const QByteArray& bytes)
{
    return Common::TextFile::DecodeLines(bytes);
}

QStringList ReadPrintoutFile(const QString& fileName)
{
    QFile file(fileName);
    // QFile gives size 0 for a file that does not exist, so that case passes here and is reported
    // by the failed open below.
    if (file.size() > MaxFileSize)
        throw EPrintoutFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(file.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw EPrintoutFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // A file that grows while it is read is still cut off here.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        throw EPrintoutFileError(
            Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, qint64(bytes.size())));
    // A read that fails midway returns only the bytes it got, so without this check a truncated
    // printout would pass as complete.
    if (file.error() != QFileDevice::NoError)
        throw EPrintoutFileError(
            Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    return DecodePrintoutLines(bytes);
}

} // namespace Protocol::Commands::PrintoutTransmission
