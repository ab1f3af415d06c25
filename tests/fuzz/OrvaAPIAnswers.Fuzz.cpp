// Feeds arbitrary answers to the device API parsers: each takes its fields
// or raises EOrvaAPIInvalid; a payment result has seven to ten lines, and a
// key is never longer than the answer that carried it.
#include "Protocol.Commands.OrvaAPI.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::OrvaAPI;

// Input: one byte choosing the code page and whether the state fields are
// read, then the answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int codePage = data[0] % 5;
    const bool withState = (data[0] & 0x80) != 0;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto parse = [](const auto& call) {
        try {
            call();
        } catch (const EOrvaAPIInvalid&) {
        }
    };
    parse([&] { ParseGeneralSettings(answer, codePage); });
    parse([&] { ParseServerSettings(answer, codePage); });
    parse([&] { ParseECREFTSettings(answer, codePage); });
    parse([&] {
        const QStringList lines = ParseEFTPaymentResult(answer, withState, codePage);
        const qsizetype fieldLines = withState ? 9 : 7;
        if (lines.size() != fieldLines && lines.size() != fieldLines + 1)
            std::abort();
    });
    parse([&] {
        if (ParseAESKeyReply(answer).size() > answer.size())
            std::abort();
    });
    return 0;
}
