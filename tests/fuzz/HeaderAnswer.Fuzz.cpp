// Feeds arbitrary header answers (and header files) to the header parser:
// it parses or raises EHeaderInvalid or EConvertError, whatever counts the
// answer claims, and a parsed header writes back and checks without harm.
#include "Common.Exception.h"
#include "Protocol.Commands.Header.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::Header;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const int codePage : { 0, 1 }) {
        THeader header;
        bool tenLines = false;
        try {
            ParseHeader(bytes, header, tenLines, codePage);
        } catch (const EHeaderInvalid&) {
            continue;
        } catch (const EConvertError&) {
            continue;
        }
        // Every line and field took at least one character of the answer.
        qsizetype fields = 0;
        for (const THeaderLine& line : header.Lines)
            fields += line.Fields.size();
        if (header.Lines.size() + fields > bytes.size())
            std::abort();
        (void)BuildHeaderWriteCommand(header, tenLines, codePage);
        try {
            ValidateHeaderContents(header);
            ValidateHeaderLineLengths(header, 42, false);
        } catch (const EHeaderInvalid&) {
        }
    }
    return 0;
}
