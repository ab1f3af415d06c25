// Feeds arbitrary answers to the port tunnel's readers: the first field is
// the signed decimal number between "^x" and "/" or 0, the queue data is a
// piece of the answer without CR, and hexadecimal text gives one byte per
// pair of characters; none raises.
#include "Protocol.Commands.Tunneling.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::Tunneling;

namespace {

// The text between the first "^x" and the next "/".
QByteArray FirstField(const QByteArray& answer)
{
    const qsizetype marker = answer.indexOf("^x");
    return marker < 0 ? QByteArray() : answer.mid(marker + 2).split('/').value(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const int first = ParseFirstField(answer);
    if (first != 0) {
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+\\z"));
        const QByteArray field = FirstField(answer);
        if (!number.match(QString::fromLatin1(field)).hasMatch() || field.toInt() != first)
            std::abort();
    }
    const QByteArray queueData = ParseQueueData(answer);
    if (queueData.contains('\r') || (!queueData.isEmpty() && !answer.contains(queueData)))
        std::abort();
    const QByteArray bytes = DecodeQueueData(answer);
    if (bytes.size() != answer.size() / 2 || DecodeQueueData(EncodeQueueData(bytes)) != bytes)
        std::abort();
    return 0;
}
