/*
 * Accepts a payload as a stray result only if it parses as one and leaves nothing but whitespace.
 */
#include "Protocol.Commands.StrayResult.h"

#include "Protocol.Commands.Control.h"

namespace Protocol::Commands::StrayResult {

bool IsStrayResult(const QByteArray& payload, const QByteArray& marker)
{
    // The marker decides first, so a payload holding it is never parsed.
    if (payload.contains(marker))
        return false;
    try {
        QByteArray rest;
        (void)Control::ParseAutoErrorAnswer(payload, rest);
        return rest.trimmed().isEmpty();
    } catch (const EInvalidLastErrorResponse&) {
        return false;
    }
}

} // namespace Protocol::Commands::StrayResult
