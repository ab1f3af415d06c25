#pragma once

#include <QByteArray>

// Which session operation produced a captured command.
enum TDeviceCommandKind
{
    dckSend,
    dckRead,
    dckRaw,
    dckPacket,
    dckFramedSend,
    dckFramedExchange,
    dckStatusByte,
    dckStatusPacket
};

// One device command as the session captured it for a recording.
struct TDeviceCommand
{
    QByteArray Data; // payload before framing, raw bytes, or the status query byte
    TDeviceCommandKind Kind = dckSend;
    bool RequestHasCRC = false;
    bool ResponseHasCRC = false;
    bool UsePC2 = false;
    // Data held a secret that was replaced by "***"; such a command cannot be
    // replayed, only run again from its view. A recording must keep the flag.
    bool HasSecret = false;

    friend bool operator==(const TDeviceCommand&, const TDeviceCommand&) = default;
};
