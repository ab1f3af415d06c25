#include "Protocol.Commands.PrinterSettings.h"

#include <cstddef>
#include <cstdint>

// The first byte picks the code page; the rest is the printer's answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Protocol::Commands::PrinterSettings;
    if (size == 0)
        return 0;
    const int codePage = data[0] % 5;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QList<TPrinterSetting> settings = ParseSettingsAnswer(answer, codePage);
    TCodePrintParams params = DefaultCodePrintParams();
    ApplyCodePrintSettings(settings, params);
    (void)BuildWriteSettingsCommand(settings, codePage);
    return 0;
}
