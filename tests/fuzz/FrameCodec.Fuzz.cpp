#include "Protocol.FrameCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::FrameCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));

    QByteArray payload;
    const bool valid = TryDecodeFrame(text, payload);
    try {
        const QByteArray decoded = DecodeFrame(text);
        if (!valid || decoded != payload)
            std::abort();
    } catch (const EInvalidPacketFrame&) {
        if (valid || IsFrame(text))
            std::abort();
    } catch (const EInvalidPacketCRC&) {
        if (valid || !IsFrame(text))
            std::abort();
    }
    try {
        const QByteArray inner = DecodeFrameNoCheck(text);
        if (inner.size() != text.size() - 4)
            std::abort();
    } catch (const EInvalidPacketFrame&) {
        if (IsFrame(text))
            std::abort();
    }
    const QByteArray tail = SkipToFrameStart(text);
    if (!tail.isEmpty() && !tail.startsWith("\x1bP"))
        std::abort();

    // Any payload without a terminator in it comes back from its own frame.
    if (!text.contains("\x1b\\") && !text.endsWith('\x1b')) {
        QByteArray back;
        if (!TryDecodeFrame(EncodeFrame(text), back) || back != text)
            std::abort();
    }
    return 0;
}
