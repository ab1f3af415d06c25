// Feeds arbitrary answers to the activity monitor's settings and force
// parsers: they never raise, a refused settings answer leaves an empty
// record, "everything" comes alone and only from the mask 1.
#include "Protocol.Commands.ESCPOSMonitor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    namespace Monitor = Protocol::Commands::ESCPOSMonitor;
    TESCPOSSettings settings;
    const bool read = Monitor::ParseSettingsAnswer(answer, settings);
    if (!read && (settings.ModeIdx != 0 || !settings.ConfirmationTimeout.isEmpty()))
        std::abort();
    if (settings.Documents[Monitor::EverythingItem])
        for (int i = 0; i < Monitor::EverythingItem; ++i)
            if (settings.Documents[size_t(i)])
                std::abort();
    if (read && Monitor::BuildSettingsCommand(settings).size() > answer.size() + 64)
        std::abort();
    const int force = Monitor::ParseForceAnswer(answer);
    if (force < -1 && !answer.contains("0!f"))
        std::abort();
    return 0;
}
