/*
 * Finds the fixed command of an operation by a linear scan of a constant table and copies the
 * matching row into the caller's spec.
 */
#include "Protocol.Commands.SimpleCommands.h"

#include <array>

namespace Protocol::Commands::SimpleCommands {

namespace {

constexpr std::array<TSimpleCommandEntry, 9> SimpleCommands = { {
    { 48, "@SRP", false }, // printer restart
    { 43, "\x07", true }, // beep: the BEL byte alone
    { 98, "$m", false },
    { 174, "1@db", false },
    { 149, "@dc", false },
    { 115, "^d0/0/", false },
    { 188, "@RUN252/", false },
    { 170, "4#p", false },
    { 51, "*a", false },
} };

} // namespace

bool TryGetSimpleCommandSpec(int operationId, TSimpleCommandSpec& spec)
{
    // Cleared before the scan, so an unknown id cannot leave the command or raw flag of an earlier
    // lookup behind.
    spec = {};
    for (const TSimpleCommandEntry& entry : SimpleCommands)
        if (entry.Id == operationId) {
            spec.Command = QByteArray(entry.Command);
            spec.Raw = entry.Raw;
            return true;
        }
    return false;
}

} // namespace Protocol::Commands::SimpleCommands
