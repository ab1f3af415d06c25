#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The control's port configuration string: pairs "key=value" joined by ";"
// (readers also accept "|"), keys matched with letter case, values trimmed.
// The connection type is told by the value of "PortName": "TCP/IP",
// "ZelkCommHub" or, for anything else, a serial port name.
//
// The fields below are those of the port editor's dialog; Parse and Build
// are its whole logic, kept free of widgets.
namespace Control::PortConfigString {

// The value of the first "key=" that starts a pair (at the start of the
// string, or after ";" or "|" and any blanks), up to the next ";" or "|",
// trimmed; the default when there is none or it is empty. A key standing
// inside a longer one ("Timeout" in "ConnectionTimeout") is no match.
QString LookupValue(const QString& config, const QString& key, const QString& defaultValue);

// The item the value selects (letter case ignored), or with byFirstCharacter
// the item whose first character equals the value's (letter case kept);
// when none does, the item the default selects; then the first item; -1 for
// an empty list.
int ChooseItem(const QStringList& items, const QString& value, const QString& defaultValue, bool byFirstCharacter);

enum TConnectionType
{
    ctSerialPort,
    ctTCPIP,
    ctZelkCommHub
};

// The list items of the dialog.
const QStringList& ConnectionTypes(); // "Serial port", "TCP/IP", "ZelkCommHub"
const QStringList& DesignSerialPorts(); // "COM1" to "COM6"
const QStringList& DataBitsItems();
const QStringList& SpeedItems();
const QStringList& ParityItems();
const QStringList& StopBitsItems();
const QStringList& FlowControlItems(); // "Xon / Xoff", "RTS / CTS", "None"

// The dialog's fields as it is designed. Fixed lists hold the selected
// index (-1 for none); editable lists hold their text.
struct TPortConfigFields
{
    int ConnectionType = ctSerialPort;

    QStringList SerialPortNames = DesignSerialPorts();
    QString SerialPortName = QStringLiteral("COM1");
    int DataBits = 4; // "8"
    QString Speed = QStringLiteral("9600");
    int Parity = 0; // "None"
    int StopBits = 0; // "1"
    int FlowControl = 2; // "None"
    QString ReadTimeout = QStringLiteral("40000");
    QString WriteTimeout = QStringLiteral("500");
    bool UseReadBuffer = true;

    QString Host;
    QString Port = QStringLiteral("5002");
    QString ConnectionTimeout = QStringLiteral("20000");
    QString TCPIPTimeout = QStringLiteral("10000");

    QString HubChannelID = QStringLiteral("1");
    QString HubChannelName;
    QString HubLinkName;
    QString HubTimeout = QStringLiteral("10000");
    bool ConnectToHubAsMaster = true;

    friend bool operator==(const TPortConfigFields&, const TPortConfigFields&) = default;
};

// The machine's serial port names as the system enumerates them; an empty
// list means they cannot be read.
using TSerialPortLister = std::function<QStringList()>;

// The serial ports the core's lister finds.
QStringList SystemSerialPorts();

// "COM1" to "COM256" first in number order, the other names after them in
// the order given.
QStringList OrderSerialPorts(const QStringList& names);

// Reads a string into the fields of its connection type (the serial port
// list refilled from the lister first, unless it gives nothing); the fields
// of the other two types keep what they had.
void Parse(const QString& config, TPortConfigFields& fields, const TSerialPortLister& lister);

// The string of the selected connection type, texts as they stand.
QString Build(const TPortConfigFields& fields);

} // namespace Control::PortConfigString
