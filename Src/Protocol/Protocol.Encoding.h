#pragma once

#include <QByteArray>
#include <QString>

// Texts to and from the printer's code page, chosen by its number: 0 Mazovia,
// 1 Windows-1250, 2 ISO-8859-2, 3 CP852. Any other number passes the text
// through byte for byte (the low byte of each character, each byte as the
// character of that value).
namespace Protocol::Encoding {

// Every command builder passes each text field through this with the
// session's output code page.
QByteArray EncodeForPrinter(const QString& text, int codePage);

// Answer parsers decode text fields with the session's input code page.
QString DecodeFromPrinter(const QByteArray& bytes, int codePage);

} // namespace Protocol::Encoding
