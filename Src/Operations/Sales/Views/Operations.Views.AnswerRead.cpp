/*
 * Sends a request and returns its answer, passing over stray result frames that arrive before it,
 * whether they were read normally or refused for their check digits.
 */
#include "Operations.Views.AnswerRead.h"

#include "Device.Session.h"
#include "Protocol.Commands.StrayResult.h"
#include "Protocol.FrameCodec.h"

namespace Operations::Views::AnswerRead {

namespace {

constexpr int MaxSkipped = 2;

// A result frame has no check digits; a read that expects them refuses it.
bool RefusedWasStray(TDeviceSession& session, const QByteArray& marker)
{
    // A frame that cannot be decoded counts as not stray, so the caller rethrows the original
    // error.
    try {
        const QByteArray payload = Protocol::FrameCodec::DecodeFrameNoCheck(
            Protocol::FrameCodec::SkipToFrameStart(session.LastReceivedSequence()));
        return Protocol::Commands::StrayResult::IsStrayResult(payload, marker);
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

QByteArray ReadAnswer(TDeviceSession& session, const QByteArray& request, bool requestHasCRC, bool responseHasCRC,
    const QByteArray& marker)
{
    // The request goes out only on the first pass; later ones just read. With MaxSkipped at 2, the
    // third frame is returned, or its error rethrown, without a stray test.
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == MaxSkipped;
        QByteArray answer;
        try {
            answer = attempt == 0 ? session.SendAndReceive(request, requestHasCRC, responseHasCRC)
                                  : session.ReadPacket(responseHasCRC);
        } catch (const EInvalidPacketCRC&) {
            if (last || !RefusedWasStray(session, marker))
                throw;
            continue;
        }
        if (last || !Protocol::Commands::StrayResult::IsStrayResult(answer, marker))
            return answer;
    }
}

} // namespace Operations::Views::AnswerRead
