#include "Common.Conversions.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The first byte picks the mode and the flags; the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        (void)TConverter::ZDecompress(stream, flags & 1, flags & 2, flags & 4);
    } catch (const EZDecompressionError&) {
    }

    // The same bytes compressed by zlib come back whole.
    uLongf packedSize = compressBound(uLong(stream.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()), flags % 10)
        != Z_OK)
        std::abort();
    packed.truncate(qsizetype(packedSize));
    if (TConverter::ZDecompress(packed, true, true, false) != stream)
        std::abort();
    // The same deflate data without the zlib header and trailer.
    if (TConverter::ZDecompress(packed.mid(2, packed.size() - 6), false, true, false) != stream)
        std::abort();
    return 0;
}
