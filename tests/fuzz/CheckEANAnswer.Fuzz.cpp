// The goods-check answer: empty outputs without its marker.
#include "Protocol.Commands.MOSK.h"
#include "Protocol.Encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString answer = Protocol::Encoding::DecodeFromPrinter(bytes, 0);
    QString status;
    QString price;
    const bool parsed = Protocol::Commands::MOSK::ParseCheckEANAnswer(answer, status, price);
    // The first test aborts when the return value and the status disagree: true with an empty
    // status, or false with a filled one. A failed parse must also leave price empty.
    if (parsed == status.isEmpty() || (!parsed && !price.isEmpty()) || price.size() > answer.size())
        std::abort();
    return 0;
}
