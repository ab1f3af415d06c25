// Runs the event-record decoder over arbitrary answers: it may not raise,
// gives the end line alone or a record's three lines, and only a named
// record asks for the next one.
#include "Common.Windows1250.h"
#include "Protocol.Commands.Events.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Input: one byte (unused), then the answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const TEventChunk chunk = Protocol::Commands::Events::DecodeEventRecord(answer);
    const bool end = chunk.Lines.size() == 1;
    if ((!end && chunk.Lines.size() != 3) || (end && chunk.ContinueReading))
        std::abort();
    return 0;
}
