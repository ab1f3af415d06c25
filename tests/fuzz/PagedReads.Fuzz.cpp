// Runs the paged-read parsers over arbitrary answers: none may raise, and
// each answer gives at most the lines of one record.
#include "Common.Windows1250.h"
#include "Protocol.Commands.PagedReads.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Input: one byte choosing the parser, then the answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    using namespace Protocol::Commands::PagedReads;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    TPagedReadResult result;
    switch (data[0] % 3) {
    case 0:
        result = ParseCashierRecord(answer);
        break;
    case 1:
        result = ParseGoodsRecord(answer);
        break;
    default:
        result = ParseNetworkInterfaceRecord(answer);
        break;
    }
    if (result.Lines.isEmpty() || result.Lines.size() > 8)
        std::abort();
    return 0;
}
