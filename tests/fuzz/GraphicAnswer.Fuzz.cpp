// Feeds arbitrary slot answers to the graphic answer parser and arbitrary
// graphic texts to the decoder: never a crash, never more bytes than the
// declared sides allow, and a decoded picture encodes back.
#include "Protocol.Commands.Graphic.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::Graphic;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TGraphicAnswer answer;
    if (ParseGraphicAnswer(bytes, answer) && answer.Data.size() > bytes.size())
        std::abort();
    int width = 0;
    int height = 0;
    QByteArray bits;
    if (DecodeGraphicHex(bytes, width, height, bits)) {
        if (width > MaxGraphicSide || height > MaxGraphicSide)
            std::abort();
        if (width > 0 && height > 0) {
            if (bits.size() != qsizetype((width + 7) / 8) * height)
                std::abort();
            if (EncodeGraphicHex(width, height, bits).size() != 8 + 2 * bits.size())
                std::abort();
        }
    }
    return 0;
}
