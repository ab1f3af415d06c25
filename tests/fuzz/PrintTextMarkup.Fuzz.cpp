#include "Protocol.PrintTextMarkup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::PrintTextMarkup;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<TPrintLine> lines = ParsePrintLines(text);
    bool stable = true;
    for (const TPrintLine& line : lines) {
        if (line.Text.contains(QLatin1Char('\r')) || line.Text.contains(QLatin1Char('\n')))
            abort();
        // A text that itself begins with ESC reads as codes once written.
        if (line.Text.startsWith(CodeEscape))
            stable = false;
    }
    // A plain empty last line writes as nothing after the last LF.
    if (!lines.isEmpty() && lines.last() == TPrintLine())
        stable = false;
    if (stable && ParsePrintLines(EncodePrintLines(lines)) != lines)
        abort();
    return 0;
}
