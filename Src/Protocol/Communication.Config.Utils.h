#pragma once

#include "Common.Exception.h"

#include <QString>

// The connection string: all settings of one printer link as one text of
// "key=value" items, each ended by ";". Readers also accept "|" as an item
// end and a last item without its end. Keys are case-sensitive; a missing
// key or a value that is empty after trimming gives the key's default.
//
// Numeric keys ("Speed", "DataBits", "StopBits", the time-outs, "Port") are
// read strictly as decimal integers: anything else raises EConvertError
// naming the value. Unknown parity, flow-control and code-page words fall
// back to none, none and Mazovia without an error.
// A text for a connection string that would not read back as written.
PELMAR_DECLARE_EXCEPTION(EInvalidConfigValue, Exception)

namespace Communication::Config::Utils {

enum class TStopBits
{
    One,
    OneAndHalf,
    Two
};

enum class TParity
{
    None,
    Odd,
    Even,
    Mark,
    Space
};

enum class TFlowControl
{
    None,
    Hardware, // RTS/CTS
    Software // XON/XOFF
};

// The value of the first "key=" anywhere in the text (a plain substring
// search, so "DetectionTimeout" also finds "TCPIPDetectionTimeout="), up to
// the next ";" or "|", trimmed of blanks and control characters; the default
// when the key is missing or the value is empty.
QString ReadConfigValue(const QString& config, const QString& key, const QString& defaultValue);

// The text with the value of the item that ReadConfigValue reads for the key
// replaced, every other item kept exactly; the item is appended when the key
// is missing. Raises EInvalidConfigValue for a value the writers refuse.
QString ReplaceConfigValue(const QString& config, const QString& key, const QString& value);

// Serial settings.
QString GetPortName(const QString& config); // "PortName", default "COM1"
int GetBaudRate(const QString& config); // "Speed"; a rate outside the table gives 57600
int GetDataBits(const QString& config); // 5, 6, 7; anything else 8
TStopBits GetStopBits(const QString& config); // 1 one, 2 two, anything else one and a half
TParity GetParity(const QString& config); // "N", "O", "E", "M", "S" (case-sensitive)
TFlowControl GetFlowControl(const QString& config); // first character "H" or "X"
int GetReadTimeout(const QString& config); // default 1000 ms
int GetWriteTimeout(const QString& config); // default 1000 ms
int GetDetectionTimeout(const QString& config); // default 500 ms

// Network settings.
QString GetHost(const QString& config); // default "127.0.0.1"
int GetPort(const QString& config); // default 5000
int GetConnectionTimeout(const QString& config); // default 1000 ms
int GetTCPIPTimeout(const QString& config); // default 1000 ms
int GetTCPIPDetectionTimeout(const QString& config); // default 500 ms
bool IsListenMode(const QString& config); // "Listen" is exactly "1"
// "AllowedPeer": the one address a listening link accepts a printer from;
// empty (the default) for any.
QString GetAllowedPeer(const QString& config);

// A serial string is one whose "PortName", read with the default "TCP/IP",
// is not exactly "TCP/IP": a string without a port name is a network one.
bool IsSerialConnection(const QString& config);

// Device code-page numbers: 0 Mazovia, 1 Windows-1250, 2 ISO-8859-2, 3 CP852.
int GetInputCodePage(const QString& config);
int GetOutputCodePage(const QString& config);
int CodePageFromWord(const QString& word);

// The two writers. They keep the exact item order of stored strings and
// always write the keys that nothing reads ("CreateLog", "LogFolderName",
// "DecreaseLogSize", "ShowLogOnException", "StorageFolderName",
// "CheckUpdates"); callers pass 0 and empty texts for them. A text value
// holding ";", "|", "=" or a control character raises EInvalidConfigValue:
// it would end its item early or plant a key that the readers find.
QString MakeSerialConfigString(const QString& portName, int dataBits, int speed, const QString& parity, int stopBits,
    const QString& flowControl, int readTimeout, int writeTimeout, int detectionTimeout, int createLog,
    const QString& logFolderName, int decreaseLogSize, int showLogOnException, const QString& storageFolderName,
    int checkUpdates, const QString& inputCodePage, const QString& outputCodePage);

// Callers pass "TCP/IP" as the port name. A client string carries no
// "Listen" item; a listening one ends in "Listen=1;". "AllowedPeer=...;"
// follows only when an allowed peer is given.
QString MakeTCPIPConfigString(const QString& portName, const QString& host, int port, int connectionTimeout,
    int tcpipTimeout, int tcpipDetectionTimeout, int createLog, const QString& logFolderName, int decreaseLogSize,
    int showLogOnException, const QString& storageFolderName, int checkUpdates, const QString& inputCodePage,
    const QString& outputCodePage, bool listen, const QString& allowedPeer = QString());

} // namespace Communication::Config::Utils
