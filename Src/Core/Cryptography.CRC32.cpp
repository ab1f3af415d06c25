#include "Cryptography.CRC32.h"

#include <QFile>

#include <zlib.h>

namespace Cryptography::CRC32 {

namespace {
// The largest prime below 64 KiB; the block size the checksum was always
// read in.
constexpr qint64 BlockSize = 65521;
} // namespace

quint32 FileCRC32(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray block(BlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = file.read(block.data(), BlockSize);
        if (count <= 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), uInt(count));
    }
    return quint32(crc);
}

QString CRC32Text(quint32 crc)
{
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace Cryptography::CRC32
