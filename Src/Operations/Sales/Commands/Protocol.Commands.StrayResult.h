#pragma once

#include <QByteArray>

// In the error-handling modes that answer every command with an automatic
// result frame ("<code>#Z"), that frame can reach a read before the read's
// own answer (a late one from the command before, say). A read that takes
// the next frame as its answer tells the two apart by its answer's marker.
namespace Protocol::Commands::StrayResult {

// True when the payload is an automatic result frame and not an answer
// holding the marker: the read should take the next frame instead.
bool IsStrayResult(const QByteArray& payload, const QByteArray& marker);

} // namespace Protocol::Commands::StrayResult
