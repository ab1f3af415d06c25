// One block of concession values: lines only for a block that is not the last, bounded by the capped count.
#include "Protocol.Commands.Tickets.h"
#include "Protocol.Encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Tickets = Protocol::Commands::Tickets;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString answer = Protocol::Encoding::DecodeFromPrinter(bytes, 0);
    const bool marked = answer.contains(QLatin1String(Tickets::ConcessionValuesMarker));
    try {
        const auto result = Tickets::ParseConcessionValues(answer);
        if (!marked
            || !(result.Last == result.Lines.isEmpty() && result.Lines.size() <= 5 + 3 * Tickets::MaxAnswerCount))
            std::abort();
    } catch (const ETicketsInvalid&) {
        if (marked)
            std::abort();
    }
    return 0;
}
