/*
 * Sends packets through the session in list order, after checking the whole list, so a bad packet
 * stops everything beforehand.
 */
#include "Documents.Views.Sending.h"

#include "Device.Session.h"
#include "Protocol.FrameCheck.h"

namespace Documents::Views::Sending {

void SendPackets(TDeviceSession& session, const QList<QByteArray>& packets)
{
    Protocol::FrameCheck::CheckAllFramable(packets);
    for (const QByteArray& packet : packets)
        session.ExecuteChecked(packet);
}

} // namespace Documents::Views::Sending
