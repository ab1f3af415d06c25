#include "Common.IniFile.h"

#include <cstddef>
#include <cstdint>

// Parses any bytes as an INI document, then checks that writing it out and
// reading it back gives the same sections, keys and values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIniFile ini;
    ini.SetBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const TIniEncoding encoding : { TIniEncoding::Utf8Bom, TIniEncoding::Windows1250 }) {
        ini.SetEncoding(encoding);
        TIniFile reread;
        reread.SetBytes(ini.ToBytes());
        // Broken UTF-16 input (lone surrogates) cannot survive a UTF-8 round trip.
        if (encoding == TIniEncoding::Utf8Bom && ini.Text().isValidUtf16() && reread.Text() != ini.Text())
            __builtin_trap();
        for (const QString& section : ini.ReadSections()) {
            for (const auto& [key, value] : ini.ReadSectionValues(section)) {
                (void)ini.ReadInteger(section, key, 0);
                (void)ini.ReadBool(section, key, false);
            }
        }
    }
    try {
        ini.WriteString(QStringLiteral("S"), QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)),
            QStringLiteral("v"));
    } catch (const EIniFileError&) {
    }
    return 0;
}
