// Feeds arbitrary answers to the KWZ parsers, which give all their lines or
// raise EKWZInvalid, and arbitrary bytes to the password masks, which leave
// the bytes before the password as they are and change nothing when run
// again on what they made.
#include "Protocol.Commands.KWZ.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::KWZ;

namespace {

void CheckMask(QByteArray (*mask)(const QByteArray&), const QByteArray& data, const char* marker)
{
    const QByteArray masked = mask(data);
    if (mask(masked) != masked)
        std::abort();
    const qsizetype at = data.indexOf(marker);
    if (at < 0 ? masked != data : !masked.startsWith(data.left(at + qstrlen(marker))))
        std::abort();
}

} // namespace

// Input: one byte choosing the code page, then the answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int codePage = data[0] % 5;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        if (ParseVersionAndCRC(answer, codePage).size() != 6)
            std::abort();
    } catch (const EKWZInvalid&) {
    }
    try {
        if (ParseEReceiptStatus(answer, codePage).size() != 10)
            std::abort();
    } catch (const EKWZInvalid&) {
    }
    CheckMask(MaskForceTaskPassword, answer, "0$DLOG");
    CheckMask(MaskProxyPassword, answer, "@proxy");
    return 0;
}
