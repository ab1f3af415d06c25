// Runs every parser of the read tables over arbitrary answers: none may
// raise, and a garbage count must not make the lines run away.
#include "Common.Windows1250.h"
#include "Protocol.Commands.Reads.Table.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Translation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QString Echo(const QString& text)
{
    return text;
}

const std::vector<TReadParser>& Parsers()
{
    static const std::vector<TReadParser> parsers = [] {
        std::vector<TReadParser> all;
        for (int id = 0; id <= 255; ++id) {
            TReadSpec spec;
            if (Protocol::Commands::Reads::TryGetReadCommand(id, spec))
                all.push_back(spec.Parse);
        }
        return all;
    }();
    return parsers;
}

} // namespace

// Input: one byte choosing the parser (and, by its top bit, whether the
// dictionary hook is installed), then the answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<TReadParser>& parsers = Parsers();
    const TReadParser& parse = parsers[(data[0] & 0x7F) % parsers.size()];
    Protocol::Translation::TranslateHook = (data[0] & 0x80) ? Echo : nullptr;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const QStringList lines = parse(answer);
    if (lines.isEmpty() || lines.size() > answer.size() + 2 * Protocol::Commands::TextFields::MaxCountedItems + 100)
        std::abort();
    Protocol::Translation::TranslateHook = nullptr;
    return 0;
}
