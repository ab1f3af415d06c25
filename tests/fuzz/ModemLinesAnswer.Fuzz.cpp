// Feeds arbitrary answers to the modem-line state reader: it never fails and
// reads 0 for an answer without "^m".
#include "Protocol.Commands.ModemLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const int lines = Protocol::Commands::ModemLines::ParseLines(answer);
    if (!answer.contains(QStringLiteral("^m")) && lines != 0)
        std::abort();
    return 0;
}
