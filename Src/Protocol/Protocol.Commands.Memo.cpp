/*
 * Answers every operation id with false and an emptied spec.
 */
#include "Protocol.Commands.Memo.h"

namespace Protocol::Commands::Memo {

bool TryGetMemoSpec(int operationId, TSingleEditSpec& spec)
{
    spec = {};
    return false;
}

} // namespace Protocol::Commands::Memo
