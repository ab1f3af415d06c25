// Runs the JPK chunk and range decoders over arbitrary answers: neither may
// raise, a chunk that ends the read also ends its document, and no id runs
// over the 64-bit range.
#include "Common.Windows1250.h"
#include "Protocol.Commands.JPK.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

// Input: one byte choosing the decoder, the current id and the bound, then
// the answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const int choice = data[0];
    if (choice % 2 == 0) {
        Protocol::Commands::JPK::DecodeRangeAnswer(answer);
        return 0;
    }
    const qint64 id = (choice / 2) % 2 ? std::numeric_limits<qint64>::max() : 7;
    const qint64 bound = (choice / 4) % 2 ? std::numeric_limits<qint64>::max() : choice / 8;
    const TJPKResult result = Protocol::Commands::JPK::DecodeChunk(answer, id, bound);
    if (result.ReadEnd != result.NoMoreData || (result.NoMoreData && !result.EndOfFile) || result.Lines.size() > 5)
        std::abort();
    return 0;
}
