#include "RenderingEngine.Png.h"

#include "RenderingEngine.h"

#include <QtEndian>

#include <libdeflate.h>

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

namespace RenderingEngine::Png {

namespace {

// The fastest level: a page of long white runs packs nearly as well.
constexpr int CompressionLevel = 1;
constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype SignatureSize = 8;
// Length, type and CRC around a chunk's data.
constexpr qsizetype ChunkFrame = 12;
constexpr qsizetype HeaderDataSize = 13;
// A chunk holds at most this many bytes.
constexpr size_t MaxChunkData = 0x7FFFFFFF;

struct TCompressorDeleter
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

using TCompressor = std::unique_ptr<libdeflate_compressor, TCompressorDeleter>;

// A compressor is kept from one encoding to the next: making one takes some
// hundred kilobytes of fresh memory, which costs more than compressing a
// receipt. Encodings at the same time each get one of their own.
class TCompressorSlot
{
public:
    TCompressor Take()
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            if (FKept)
                return std::move(FKept);
        }
        TCompressor compressor(libdeflate_alloc_compressor(CompressionLevel));
        if (!compressor)
            throw std::bad_alloc();
        return compressor;
    }

    void Give(TCompressor compressor)
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        if (!FKept)
            FKept = std::move(compressor);
    }

private:
    std::mutex FMutex;
    TCompressor FKept;
};

TCompressorSlot& Compressors()
{
    static TCompressorSlot slot;
    return slot;
}

[[noreturn]] void RefuseEncoding()
{
    throw EPrintoutRenderError(QStringLiteral("Nie udało się zakodować obrazu wydruku jako PNG."));
}

// Writes the chunk whose data already stands at at + 8 and returns where the
// next one begins.
char* FinishChunk(char* at, const char* type, size_t dataSize)
{
    qToBigEndian<quint32>(quint32(dataSize), at);
    std::memcpy(at + 4, type, 4);
    const quint32 crc = libdeflate_crc32(0, at + 4, 4 + dataSize);
    qToBigEndian<quint32>(crc, at + 8 + dataSize);
    return at + ChunkFrame + qsizetype(dataSize);
}

} // namespace

QByteArray Encode(const uchar* rows, int width, int height)
{
    if (!rows || width < 1 || height < 1)
        RefuseEncoding();
    const size_t dataSize = size_t(1 + (qsizetype(width) + 7) / 8) * size_t(height);
    TCompressor compressor = Compressors().Take();
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), dataSize);
    const size_t frame = SignatureSize + 3 * ChunkFrame + HeaderDataSize;
    if (bound > size_t(std::numeric_limits<qsizetype>::max()) - frame)
        RefuseEncoding();
    // A page packs to a small part of its size, so the file is first given a
    // quarter of it: a buffer as large as a long page would be mapped afresh
    // at every call. A page that packs worse is compressed again into one of
    // the bound.
    const size_t guess = qMin(bound, dataSize / 4 + 4096);
    QByteArray file(qsizetype(frame + guess), Qt::Uninitialized);
    char* at = file.data();
    std::memcpy(at, Signature, SignatureSize);
    at += SignatureSize;

    // One-bit grey: 0 black, 1 white; deflate, no filtering but filter bytes
    // of 0, no interlacing.
    char* header = at + 8;
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    const char depthAndMethods[] = { 1, 0, 0, 0, 0 };
    std::memcpy(header + 8, depthAndMethods, sizeof depthAndMethods);
    at = FinishChunk(at, "IHDR", HeaderDataSize);

    size_t compressed = libdeflate_zlib_compress(compressor.get(), rows, dataSize, at + 8, guess);
    if (compressed == 0 && guess < bound) {
        const qsizetype offset = at - file.constData();
        file.resize(qsizetype(frame + bound));
        at = file.data() + offset;
        compressed = libdeflate_zlib_compress(compressor.get(), rows, dataSize, at + 8, bound);
    }
    Compressors().Give(std::move(compressor));
    if (compressed == 0 || compressed > MaxChunkData)
        RefuseEncoding();
    at = FinishChunk(at, "IDAT", compressed);
    at = FinishChunk(at, "IEND", 0);
    file.truncate(at - file.constData());
    return file;
}

} // namespace RenderingEngine::Png
