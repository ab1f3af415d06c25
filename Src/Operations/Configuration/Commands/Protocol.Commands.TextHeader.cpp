/*
 * Builds the byte strings that write and read the free-text receipt header, and cuts the text out
 * of the reply; the functions keep no state and leave the sending to their caller.
 */
#include "Protocol.Commands.TextHeader.h"

#include "Protocol.Commands.Reports.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::TextHeader {

namespace {

QByteArray FlagByte(bool value)
{
    return value ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

} // namespace

QByteArray BuildTextHeaderCommand(int languageIdx, bool isFiscal, const QString& text, const QString& cashName,
    const QString& cashierName, int codePage)
{
    QByteArray command = "0";
    // Language 3 keeps the short form "0$f"; language 1 with the fiscal flag set gives
    // "0;0;1;1$f".
    if (languageIdx != PolishLanguage)
        command += ";0;" + QByteArray::number(languageIdx) + ';' + FlagByte(isFiscal);
    command += "$f";
    command += Protocol::Encoding::EncodeForPrinter(text, codePage);
    // The end mark is the byte 0xFF in every code page, so it goes after the conversion.
    command += char(0xFF);
    command += Protocol::Commands::Reports::BuildCashCashierLines(cashName, cashierName, codePage);
    return command;
}

QByteArray BuildTextHeaderReadRequest(int languageIdx, bool isFiscal)
{
    if (languageIdx < 0)
        return "^u";
    return QByteArray::number(languageIdx) + ';' + FlagByte(isFiscal) + "^u";
}

QByteArray ExtractTextHeader(const QByteArray& answer)
{
    const qsizetype at = answer.indexOf("#U");
    // Adding 2 steps over the marker itself; a reply that ends right after it gives an empty
    // result too.
    return at < 0 ? QByteArray() : answer.mid(at + 2);
}

} // namespace Protocol::Commands::TextHeader
