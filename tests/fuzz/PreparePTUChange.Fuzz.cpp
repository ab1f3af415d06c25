// Feeds arbitrary answers to the prepared rate-change parser: it never
// raises, a refused answer leaves the state not set, and a valid date comes
// only with a set change.
#include "Protocol.Commands.PreparePTUChange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    TPreparePTUChangeState state;
    const bool read = Protocol::Commands::PreparePTUChange::ParsePreparePTUChangeState(answer, state);
    if (!read && state.IsSet)
        std::abort();
    if (state.DateValid && !state.IsSet)
        std::abort();
    for (const QString& rate : state.Rates)
        if (rate.size() > answer.size())
            std::abort();
    return 0;
}
