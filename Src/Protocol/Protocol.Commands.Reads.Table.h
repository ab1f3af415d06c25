#pragma once

#include "Protocol.Commands.Reads.h"

#include <QByteArray>
#include <QStringList>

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

// "@dc": the count of the drawer's openings as sent.
struct TDrawerCounterAnswer
{
    bool Answered = false;
    QString Counter;
};

// "@p": the printed paper's length in millimetres as sent.
struct TPaperLengthAnswer
{
    bool Answered = false;
    QString Millimetres;
};

// "?PROC": the repository transmissions.
struct TRepositoryTransmissionsAnswer
{
    bool Answered = false;
    QString LastShippingDate;
    QString LastCorrectShippingDate;
    QString LastJPK;
    QString LastShippedJPK;
};

// "?e": the last e-receipt's printout number and the bits of its state.
struct TLastEReceiptAnswer
{
    bool Answered = false;
    QString PrintoutNumber;
    QString State; // the bits below, as sent
    bool Sent = false;
    bool Printed = false;
    bool QueuedForSending = false;
    bool NewKIDRequired = false;
};

// "?f": the numbers of the programmed graphics, blanks trimmed.
struct TProgrammedGraphicsAnswer
{
    bool Answered = false;
    QStringList Numbers;
};

namespace Protocol::Commands::Reads {

// The read of an operation; false and an empty spec for any other id. The
// view sends Request (framed with check digits; the answer's check digits as
// ResponseHasCRC says), decodes the answer with the session's input code page
// and shows Parse's lines; a reset is a checked command followed by a read.
bool TryGetReadCommand(int operationId, TReadSpec& spec);

// The answers of the reads whose values are read back, which their lines
// show.
TDrawerCounterAnswer ParseDrawerCounterAnswer(const QString& answer);
TPaperLengthAnswer ParsePaperLengthAnswer(const QString& answer);
TRepositoryTransmissionsAnswer ParseRepositoryTransmissionsAnswer(const QString& answer);
TLastEReceiptAnswer ParseLastEReceiptAnswer(const QString& answer);
TProgrammedGraphicsAnswer ParseProgrammedGraphicsAnswer(const QString& answer);

} // namespace Protocol::Commands::Reads
