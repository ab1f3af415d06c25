#pragma once

#include <QByteArray>

class TDeviceSession;

// The reads of the sales views that take the next frame as their answer.
// In the error-handling modes that send an automatic result frame after a
// command, such a frame can come before the answer; it is skipped when it
// does not hold the answer's marker.
namespace Operations::Views::AnswerRead {

// SendAndReceive, then the next frame for as long as what came is a result
// frame and not the answer (at most twice). A result frame refused for its
// missing check digits counts as such a frame too.
QByteArray ReadAnswer(TDeviceSession& session, const QByteArray& request, bool requestHasCRC, bool responseHasCRC,
    const QByteArray& marker);

} // namespace Operations::Views::AnswerRead
