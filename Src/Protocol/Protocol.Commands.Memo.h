#pragma once

#include "Protocol.Commands.SingleValue.h"

namespace Protocol::Commands::Memo {

// The multi-line value operations. None is defined: false for every id,
// with an empty spec.
bool TryGetMemoSpec(int operationId, TSingleEditSpec& spec);

} // namespace Protocol::Commands::Memo
