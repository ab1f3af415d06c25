// The concession index list: at most the capped count, a raise only without its marker.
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
    // Taken from the same decoded text the parser gets, so both judge the same characters.
    const bool marked = answer.contains(QLatin1String(Tickets::ConcessionIndexesMarker));
    try {
        const auto result = Tickets::ParseConcessionIndexes(answer);
        // A normal return needs the marker, and the catch below aborts if it was present, so an
        // unmarked answer has to raise ETicketsInvalid.
        if (!marked || !(result.size() <= Tickets::MaxAnswerCount))
            std::abort();
    } catch (const ETicketsInvalid&) {
        if (marked)
            std::abort();
    }
    return 0;
}
