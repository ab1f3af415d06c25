#include "Protocol.Commands.PrinterSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The first byte picks the code page; the rest is the printer's answer,
// whose values are written back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Protocol::Commands::PrinterSettings;
    if (size == 0)
        return 0;
    const int codePage = data[0] % 5;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QList<TPrinterSetting> settings = ParseSettingsAnswer(answer, codePage);
    // No secret value survives the mask (a frame's text ends at its ESC "\").
    const qsizetype frameEnd = answer.indexOf("\x1B\\");
    const QByteArray text = frameEnd < 0 ? answer : answer.left(frameEnd);
    for (const TPrinterSetting& setting : ParseSettingsAnswer(MaskSecretSettings(text), codePage))
        if (IsSecretParam(setting.Index) && !setting.Value.isEmpty() && setting.Value != QStringLiteral("***"))
            std::abort();
    TCodePrintParams params = DefaultCodePrintParams();
    ApplyCodePrintSettings(settings, params);
    try {
        // A command that is built carries no control character but its
        // line ends.
        for (const char byte : BuildWriteSettingsCommand(settings, codePage))
            if ((static_cast<unsigned char>(byte) < 0x20 && byte != '\r') || byte == 0x7F)
                std::abort();
    } catch (const EPrinterSettingInvalid&) {
        // A value holding a control character: refused, nothing built.
    }
    return 0;
}
