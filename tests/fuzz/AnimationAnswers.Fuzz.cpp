// Feeds arbitrary answers to the animation answer parsers: they never
// raise, find nothing without "@A", and list no empty or CR-holding name.
#include "Protocol.Commands.Animation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    namespace Animation = Protocol::Commands::Animation;
    for (const int codePage : { 0, 1 }) {
        const QString first = Animation::ParseFirstField(answer, codePage);
        const QStringList names = Animation::ParseAnimationList(answer, codePage);
        if (!answer.contains("@A") && (!first.isEmpty() || !names.isEmpty()))
            std::abort();
        if (first.contains(QLatin1Char('/')))
            std::abort();
        for (const QString& name : names)
            if (name.isEmpty() || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char(';')))
                std::abort();
    }
    return 0;
}
