// The discount-rule answer: valid flags only with real dates, zero dates
// without them, and fields cut from the answer.
#include "Protocol.Commands.MOSK.h"
#include "Protocol.Encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString answer = Protocol::Encoding::DecodeFromPrinter(bytes, 0);
    TDiscountRuleState state;
    const bool parsed = Protocol::Commands::MOSK::ParseDiscountRuleAnswer(answer, state);
    if (!parsed && !state.StatusText.isEmpty())
        std::abort();
    if ((!state.StartValid && state.StartDate != 0) || (!state.StopValid && state.StopDate != 0))
        std::abort();
    if (state.Price.size() > answer.size() || state.Identifier.size() > answer.size()
        || state.Limit.size() > answer.size())
        std::abort();
    TDateTime stamp = 0;
    if (Protocol::Commands::MOSK::TryParseStamp(answer, stamp) && answer.size() != 14)
        std::abort();
    return 0;
}
