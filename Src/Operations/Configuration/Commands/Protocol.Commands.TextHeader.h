#pragma once

#include <QByteArray>
#include <QString>

// The free-text receipt header: written with "$f", read with "^u".
namespace Protocol::Commands::TextHeader {

// The language index of the plain command form.
constexpr int PolishLanguage = 3;

// "0", for a language other than Polish ";0;", the index, ";" and the fiscal
// flag, then "$f", the text in the code page, the byte 0xFF (whatever the
// code page) and the cash and cashier lines.
QByteArray BuildTextHeaderCommand(int languageIdx, bool isFiscal, const QString& text, const QString& cashName,
    const QString& cashierName, int codePage);

// "^u" for a negative index, otherwise the index, ";", the fiscal flag and
// "^u" (Polish included).
QByteArray BuildTextHeaderReadRequest(int languageIdx, bool isFiscal);

// Everything after the first "#U"; empty without one.
QByteArray ExtractTextHeader(const QByteArray& answer);

} // namespace Protocol::Commands::TextHeader
