// Runs every parser of the read tables over arbitrary answers: none may
// raise, and a garbage count must not make the lines run away.
#include "Common.Windows1250.h"
#include "Protocol.Commands.Reads.ComboTable.h"
#include "Protocol.Commands.Reads.InputTable.h"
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
            TReadSpec read;
            if (Protocol::Commands::Reads::TryGetReadCommand(id, read))
                all.push_back(read.Parse);
            TReadInputSpec input;
            if (Protocol::Commands::Reads::TryGetReadInputCommand(id, input))
                all.push_back(input.Parse);
            TReadComboSpec combo;
            if (Protocol::Commands::Reads::TryGetReadComboCommand(id, combo))
                for (const TReadVariant& variant : combo.Variants)
                    all.push_back(variant.Parse);
        }
        return all;
    }();
    return parsers;
}

} // namespace

// Input: one byte choosing the parser (the read, read-input and read-combo
// parsers in id order) and, by its top bit, whether the dictionary hook is
// installed; then the answer as device bytes.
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
    if (lines.isEmpty() || lines.size() > answer.size() + 3 * Protocol::Commands::TextFields::MaxCountedItems + 100)
        std::abort();
    Protocol::Translation::TranslateHook = nullptr;
    return 0;
}
