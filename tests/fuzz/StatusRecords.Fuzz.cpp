// Runs the fiscal-memory and configuration-change decoders over arbitrary
// answers: neither may raise, and one answer gives at most one record's
// lines.
#include "Common.Windows1250.h"
#include "Protocol.Commands.ConfigChanges.h"
#include "Protocol.Commands.FiscalMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Input: one byte choosing the decoder, then the answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    if (data[0] % 2 == 0) {
        const TFiscalMemoryRecord record = Protocol::Commands::FiscalMemory::DecodeRecord(answer, 7);
        if (record.Lines.size() > 150 || (record.IsEnd && record.Lines.isEmpty()))
            std::abort();
    } else {
        const TPagedReadResult result = Protocol::Commands::ConfigChanges::DecodeAnswer(answer);
        if (result.Lines.size() != (result.IsEnd ? 1 : 5))
            std::abort();
    }
    return 0;
}
