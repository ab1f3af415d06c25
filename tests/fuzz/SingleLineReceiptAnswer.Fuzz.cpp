// The single-line receipt's answer: the number is a piece of the answer.
#include "Protocol.Commands.SingleLineReceipt.h"
#include "Protocol.Encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString answer = Protocol::Encoding::DecodeFromPrinter(bytes, 0);
    const QString number = Protocol::Commands::SingleLineReceipt::ParseReceiptNumber(answer);
    if (number.size() > answer.size() || number.contains(QLatin1Char('/')))
        std::abort();
    return 0;
}
