#pragma once

#include <QByteArray>
#include <QList>

class TDeviceSession;

// How the document views send a printout or a document.
namespace Documents::Views::Sending {

// Every packet is checked for the frame end before the first goes out; then
// each is sent and checked in order, and the first failure ends the sending.
void SendPackets(TDeviceSession& session, const QList<QByteArray>& packets);

} // namespace Documents::Views::Sending
