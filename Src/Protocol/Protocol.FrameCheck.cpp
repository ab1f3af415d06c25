/*
 * Throws when a payload contains the frame's end mark. The list form and the one-argument form
 * both end in the two-argument one, so there is a single test.
 */
#include "Protocol.FrameCheck.h"

#include "Common.Conversions.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Protocol.FrameCodec.h"
#include "Translation.h"

namespace Protocol::FrameCheck {

namespace {

using FrameCodec::FrameEnd;

} // namespace

void CheckFramable(const QByteArray& payload, const QByteArray& shown)
{
    // The test reads payload while the message prints shown, so masking cannot affect the result.
    if (payload.contains(FrameEnd))
        throw EUnsafeCommand(Common::Format(Translate("Komenda zawiera znacznik końca ramki i nie została wysłana: %s"),
            TConverter::StrToPrintable(shown)));
}

void CheckFramable(const QByteArray& payload)
{
    CheckFramable(payload, payload);
}

void CheckAllFramable(const QList<QByteArray>& payloads)
{
    for (const QByteArray& payload : payloads)
        CheckFramable(payload);
}

} // namespace Protocol::FrameCheck
