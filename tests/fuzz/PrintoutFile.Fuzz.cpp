#include "Common.IniFile.h"
#include "Documents.PrintoutFile.h"

#include <cstddef>
#include <cstdint>

// Reads any bytes as a printout file (".wnf"), then checks that the lines
// written back read the same, and that cutting and converting them holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Documents::PrintoutFile;
    TIniFile ini;
    ini.SetBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString section = QString::fromLatin1(EditorSection);
    const QList<TPrintoutLine> lines = ReadPrintoutLines(ini, section);
    if (lines.size() > MaxLines)
        __builtin_trap();

    for (const bool wide : { false, true })
        for (const TPrintoutLine& line : FitPrintoutLines(lines, 64, wide))
            if (line.Kind == plkText && line.Text.size() > 82)
                __builtin_trap();
    if (ToNonFiscalLines(lines).size() != lines.size())
        __builtin_trap();

    // Writing searches the section per key; a few hundred lines show the
    // round trip as well as ten thousand would.
    if (lines.size() > 500)
        return 0;
    TIniFile written;
    written.SetEncoding(TIniEncoding::Utf8Bom);
    WritePrintoutLines(written, section, lines);
    TIniFile reread;
    reread.SetBytes(written.ToBytes());
    // Lone surrogates cannot survive UTF-8, and the INI format trims any
    // white space at a value's ends, of which only the blank is escaped.
    bool valid = true;
    for (const TPrintoutLine& line : lines) {
        const QString value = EncodeLineText(line.Text);
        valid = valid && line.Text.isValidUtf16() && value.trimmed() == value && !value.startsWith(QChar(0xFEFF));
    }
    if (valid && ReadPrintoutLines(reread, section) != lines)
        __builtin_trap();
    return 0;
}
