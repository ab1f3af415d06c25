// Runs the last-receipt decoder over arbitrary answers with every summary
// and line version: it may not raise, gives at most one summary's lines, and
// a short answer ends a list with no lines.
#include "Common.Windows1250.h"
#include "Protocol.Commands.LastReceipt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Input: one byte choosing the versions, then the answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const int summaryVersion = data[0] % 6;
    const int lineVersion = (data[0] / 6) % 4;
    const TLastReceiptResult result
        = Protocol::Commands::LastReceipt::DecodeAnswer(answer, summaryVersion, lineVersion);
    if (result.Lines.size() > 49 || result.IsEnd != (answer.size() < 4) || (result.IsEnd && !result.Lines.isEmpty()))
        std::abort();
    return 0;
}
