// Feeds arbitrary answers to the online part's parsers: each takes its fields
// or raises EOnlineInvalid, and the connection-error reader never raises and
// gives a whole record (eleven lines) or none.
#include "Protocol.Commands.Online.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::Online;

// Input: one byte choosing the code page, then the answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int codePage = data[0] % 5;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto parse = [](const auto& call) {
        try {
            call();
        } catch (const EOnlineInvalid&) {
        }
    };
    int kind = 0;
    parse([&] { ParseCertificate(answer, codePage); });
    parse([&] { ParseServerAddress(answer, codePage, kind); });
    parse([&] { ParseUSBSettings(answer, codePage); });
    parse([&] {
        if (ParsePublicKeys(answer, codePage).contains(QChar(24)))
            std::abort();
    });
    parse([&] { ParseLogChunk(answer, QStringLiteral("@LOG"), codePage); });
    bool finished = false;
    const QStringList lines = ParseServerConnectionErrors(answer, codePage, finished);
    if (lines.size() != (finished ? 0 : 11))
        std::abort();
    return 0;
}
