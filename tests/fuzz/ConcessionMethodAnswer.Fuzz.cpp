// The concession-method answer: a method number or -1, never a raise.
#include "Protocol.Commands.ConcessionMethod.h"
#include "Protocol.Encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString answer = Protocol::Encoding::DecodeFromPrinter(bytes, 0);
    const int method = Protocol::Commands::ConcessionMethod::ParseMethodAnswer(answer);
    // The check runs one way: a result other than -1 needs "$R" somewhere in the answer, but an
    // answer holding "$R" may still give -1.
    if (method != -1 && !answer.contains(QLatin1String("$R")))
        std::abort();
    return 0;
}
