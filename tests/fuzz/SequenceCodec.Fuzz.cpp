#include "Protocol.FrameCodec.h"
#include "Protocol.SequenceCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::SequenceCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Typed or stored notation, in both widths.
    const QByteArray decoded = DecodeSequence(QString::fromLatin1(bytes));
    (void)DecodeSequence(QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2)));

    // Bytes without a "<" come back from their notation.
    if (!bytes.contains('<') && DecodeSequence(EncodeSequence(bytes)) != bytes)
        std::abort();

    // Both rebuild a frame whose check digits are those of its payload.
    auto checked = [](const QByteArray& frame) {
        return frame.size() >= 6 && frame.startsWith("\x1bP") && frame.endsWith("\x1b\\")
            && frame.mid(frame.size() - 4, 2) == Protocol::FrameCodec::CheckHex(frame.mid(2, frame.size() - 6));
    };
    for (const QByteArray& sequence : { bytes, decoded }) {
        if (!checked(ReframeWithCheck(sequence)))
            std::abort();
        const QByteArray fixed = FixFrameCheck(sequence);
        if (fixed != sequence && !checked(fixed))
            std::abort();
    }
    return 0;
}
