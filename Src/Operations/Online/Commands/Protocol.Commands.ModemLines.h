#pragma once

#include <QByteArray>
#include <QString>

// The modem control lines of the printer's auxiliary ports "PP1" (2) and
// "PP2" (3): bit 0 RTS, bit 1 DTR, bit 2 CTS, bit 3 DSR. Pure functions.
namespace Protocol::Commands::ModemLines {

// Sets the lines of one mask and clears those of the other:
// "0;", Port, "^m", SetMask, "/", ClearMask, "/".
QByteArray BuildSetLinesCommand(int port, int setMask, int clearMask);

// Asks for the port's line states: "1;", Port, "^m0/0/".
QByteArray BuildReadLinesCommand(int port);

// The state mask: the number after "^m" up to "/"; 0 when it is none or
// "^m" is missing.
int ParseLines(const QString& answer);

} // namespace Protocol::Commands::ModemLines
