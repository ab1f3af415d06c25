#pragma once

#include <QString>

#include <optional>

// The port configuration string of the control in the protocol core's terms.
// The core finds its keys anywhere in the string (a plain substring search),
// so the control's string is not handed over as it is: the translation reads
// each key at a pair start and writes a fresh core string with the core's
// own writers. Serial keys keep their values ("UseReadBuffer", which the
// core has no use for, is dropped); the TCP/IP "Timeout" becomes the core's
// "TCPIPTimeout", which "ConnectionTimeout" does not hide.
namespace Control::PortTranslation {

struct TCoreConnection
{
    bool Usable = false; // false: Refusal says why, nothing can be opened
    QString Refusal;
    QString ConfigString; // for TDeviceSession::Open
    int Timeout = 0; // the read time-out the string asks for, in ms
};

// Refuses, never raises: an empty string, a string that is no list of
// "key=value" pairs (a port name with an optional ":speed" may stand first:
// "COM3:9600"), an empty "PortName", a key given twice with different
// values ("COM3:9600;Speed=115200"), a number that is none or out of range,
// a speed, port or time-out below 1, a "ZelkCommHub" string, a TCP/IP string
// without a host, and a value holding "=" or a control character.
//
// With readStepMs the core's link reads in steps that long (a wait for a
// notification polls in them); Timeout stays the string's own.
TCoreConnection Translate(const QString& portConfigString, std::optional<int> readStepMs = std::nullopt);

} // namespace Control::PortTranslation
