#pragma once

#include <QByteArray>

// The Adler-32 checksum of zlib streams.
namespace Cryptography::Adler32 {

// Start value of a fresh checksum (1).
void Adler32Init(quint32& value);

// Continues a running checksum over len bytes.
quint32 Adler32Update(quint32 value, const void* data, qsizetype len);

// Checksum of a whole block, starting from 1.
quint32 Adler32(const void* data, qsizetype len);
quint32 Adler32(const QByteArray& bytes);

} // namespace Cryptography::Adler32
