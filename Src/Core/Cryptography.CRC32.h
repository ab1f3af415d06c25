#pragma once

#include <QString>
#include <QtGlobal>

// The CRC-32 of zlib (reflected polynomial 0xEDB88320) over whole files, so
// that support can tell two builds of the program apart.
namespace Cryptography::CRC32 {

// The checksum of every byte of the file; 0 when the file cannot be opened.
quint32 FileCRC32(const QString& fileName);

// Eight upper-case hexadecimal digits.
QString CRC32Text(quint32 crc);

} // namespace Cryptography::CRC32
