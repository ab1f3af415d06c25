/*
 * Loads arbitrary bytes as dictionary lines, then translates each line's text from its seventh
 * character on; only EInvalidDictionaryLine is tolerated.
 */
#include "Translation.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines =
        Translation::DictionaryLinesFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        Translation::ParseDictionaryLines(lines);
        Translation::SetLanguage(Translation::LanguageEnglish);
        for (const QString& line : lines)
            (void)Translate(line.mid(6));
    } catch (const EInvalidDictionaryLine&) {
    }
    // Reached after a refused dictionary too, since the catch falls through.
    Translation::ResetForTesting();
    return 0;
}
