#pragma once

#include "Protocol.Commands.Reads.h"

#include <QByteArray>

// A plain read: one request, one answer turned into display lines, and for
// some a command that zeroes what the read shows.
struct TReadSpec
{
    QByteArray Request;
    bool ResponseHasCRC = false;
    // The session's ignored parameter goes in front of Request and
    // ResetRequest when they are sent.
    bool PrefixIgnoredParameter = false;
    QByteArray ResetRequest; // empty when the read has none
    TReadParser Parse;
};

namespace Protocol::Commands::Reads {

// The read of an operation; false and an empty spec for any other id. The
// view sends Request (framed with check digits; the answer's check digits as
// ResponseHasCRC says), decodes the answer with the session's input code page
// and shows Parse's lines; a reset is a checked command followed by a read.
bool TryGetReadCommand(int operationId, TReadSpec& spec);

} // namespace Protocol::Commands::Reads
