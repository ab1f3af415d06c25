#pragma once

#include <QByteArray>
#include <QString>

// The printer's network address "^n" and network service "^U". Only digits,
// points and blanks: no code page applies.
namespace Protocol::Commands::NetworkSettings {

// Four octets of three digits joined by "."; each octet from its "."-part,
// trimmed, 0 when missing or not a number, clamped to 0..255.
QString FormatIPAddress(const QString& text);

// "^n", the address, mask and gateway each ended by CR, then 15 blanks and CR.
QByteArray BuildAddressCommand(const QString& ip, const QString& mask, const QString& gateway);

// "<type>;<flags>^U<server port>/<host ip>\r<host port>/<protocol>/"; flags 1
// active, 2 RS232 when disconnected; ports 0 when not a number.
QByteArray BuildServiceCommand(int serviceType, bool active, bool rs232IfDisconnected, const QString& serverPort,
    const QString& hostIP, const QString& hostPort, int protocol);

} // namespace Protocol::Commands::NetworkSettings
