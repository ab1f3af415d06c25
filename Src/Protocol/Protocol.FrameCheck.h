#pragma once

#include <QByteArray>
#include <QList>

// The one check that a payload can travel inside the printer's frame: the
// first ESC "\" in it would end the frame early and the rest would reach the
// printer as a command of its own. Raises EUnsafeCommand (Device.Session.h)
// with the offending payload in its message.
namespace Protocol::FrameCheck {

// shown is the payload as the message may show it (a session passes it with
// its secrets masked).
void CheckFramable(const QByteArray& payload, const QByteArray& shown);
void CheckFramable(const QByteArray& payload);

// Every payload of an action, before the first is sent: a refused one never
// leaves the printer with half a transaction.
void CheckAllFramable(const QList<QByteArray>& payloads);

} // namespace Protocol::FrameCheck
