#pragma once

#include <QByteArray>

// One operation that sends a fixed command.
struct TSimpleCommandEntry
{
    int Id; // catalogue operation id
    const char* Command; // the whole command text
    bool Raw; // sent unframed, without a result check
};

struct TSimpleCommandSpec
{
    QByteArray Command;
    bool Raw = false;
};

namespace Protocol::Commands::SimpleCommands {

// The row of the operation; false and an empty spec for any other id.
bool TryGetSimpleCommandSpec(int operationId, TSimpleCommandSpec& spec);

} // namespace Protocol::Commands::SimpleCommands
