#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1250 code page, built in so that the result never depends on
// the machine's locale. The five bytes the code page leaves undefined map to
// the code points of the same value, so every byte survives a round trip.
namespace Common::Windows1250 {

// Code point of one byte.
char16_t ToUnicode(quint8 byte);

// Byte of one character; false when the code page cannot hold it.
bool TryFromUnicode(char16_t ch, quint8& byte);

QString Decode(const QByteArray& bytes);

// Characters the code page cannot hold become its default character "?".
QByteArray Encode(const QString& text);

} // namespace Common::Windows1250
