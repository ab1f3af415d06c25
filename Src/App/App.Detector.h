#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDeviceSession;

// A printer that answered a probe.
struct TDetectedDevice
{
    QString ConfigString; // the connection string it answered on
    QString Caption; // "port @ speed bit/s" or "host:port"
    QString Info; // what the identification found
    bool IsTCP = false;
    QString Port; // serial port name
    int Speed = 0; // bit/s
    QString Host; // IPv4 address
    int TCPPort = 0;
};

// What a network search tries: the ticked ports and its two time-outs.
struct TNetDetectParams
{
    QList<int> Ports;
    int ConnectTimeout = 500; // ms
    int DetectTimeout = 500; // ms, the read time-outs of the probe
};

// The search for printers on serial ports and on the local IPv4 network. A
// printer counts as found when a fresh device session opens a link to it and
// it answers DLE with a valid status byte. Everything runs on the calling
// (GUI) thread; the progress procedure keeps the window alive and says when
// to stop.
//
// The searches take what they scan (ports, subnet, the reader of candidate
// hosts) and how they probe as parameters; SystemSerialScan and
// SystemNetworkScan give the program's own.
namespace App::Detector {

// Shows progress; setting abort stops the search before its next step.
using TProgressProc = std::function<void(const QString& text, int position, int max, bool& abort)>;
using TFoundProc = std::function<void(const TDetectedDevice& device)>;
// True when a printer answered on the connection string, with its
// identification.
using TProbeProc = std::function<bool(const QString& configString, QString& info)>;
// True when the port can be opened; else why not.
using TPortCheckProc = std::function<bool(const QString& portName, QString& reason)>;
// The printer the program is connected to over a serial port, if any.
using TCurrentDeviceProc = std::function<bool(TDetectedDevice& device)>;
using TPingProc = std::function<void(const QString& host)>;
// The hosts worth probing once the sweep has filled the neighbour table.
using THostReader = std::function<QStringList()>;
using TConnectProc = std::function<bool(const QString& host, int port, int connectTimeout)>;
// One line for the traffic log.
using TLogProc = std::function<void(const QString& text)>;

inline constexpr int SerialSpeeds[] = { 115200, 57600, 38400, 19200, 9600 };
inline constexpr int StepsPerSerialPort = 5;
inline constexpr int SerialProbeTimeout = 350; // read, write and detection, ms
inline constexpr int FirstHost = 1;
inline constexpr int LastHost = 254;

struct TSerialScan
{
    QStringList PortNames; // tried in this order
    TProbeProc Probe;
    TPortCheckProc CheckPort; // none: every port is tried
    TCurrentDeviceProc CurrentDevice; // none: no live link to skip
    TLogProc Log; // none: nothing is logged
};

struct TNetworkScan
{
    QString Template; // the address with "%d" for its last octet; empty: nothing is scanned
    QList<int> Ports;
    int ConnectTimeout = 500;
    int DetectTimeout = 500;
    TPingProc Ping; // none: no sweep
    THostReader ReadHosts;
    TConnectProc TryConnect; // none: every host is probed directly
    TProbeProc Probe;
    TLogProc Log;
};

// The machine's serial ports, ProbeConnection, CheckSerialPort,
// CurrentConnectionDevice and the program's traffic log.
TSerialScan SystemSerialScan();
// The given subnet or, when empty, LocalSubnetTemplate; PingHost,
// ReadArpAddresses with the maker's hardware prefix, TryTcpConnect,
// ProbeConnection and the traffic log.
TNetworkScan SystemNetworkScan(const QString& subnetTemplate, const TNetDetectParams& params);

QList<TDetectedDevice> DetectSerialDevices(
    const TSerialScan& scan, const TProgressProc& onProgress, const TFoundProc& onFound);
QList<TDetectedDevice> DetectNetworkDevices(
    const TNetworkScan& scan, const TProgressProc& onProgress, const TFoundProc& onFound);

// Opens a session of its own on the string, asks DLE, identifies the
// printer; the session is freed before it returns. False on any failure.
bool ProbeConnection(const QString& configString, QString& info);

// Version, number and port kind of the printer on an open session, each step
// skipped when it fails; "urządzenie fiskalne" when nothing came.
QString DescribeDevice(TDeviceSession& session);

// Parts of the identification, from the printer's answers.
QString NumberFromCashAnswer(const QString& answer);
QString PortKindFromAnswer(const QString& answer);

// Opens the port for reading and writing, for this program alone, and
// closes it at once. Reasons: "port niedostępny", "port zajęty przez inny
// program (odmowa dostępu)", "błąd otwarcia portu %d" (the system error).
bool CheckSerialPort(const QString& portName, QString& reason);

// The printer the application's session is connected to over a serial
// port, with its identification read over that link.
bool CurrentConnectionDevice(TDetectedDevice& device);

// "a.b.c.%d" of the last IPv4 address of this machine outside 127.x; empty
// when there is none.
QString LocalSubnetTemplate();
// Only "%d" (once) and "%%" as format specifiers.
bool IsValidSubnetTemplate(const QString& subnetTemplate);

// One ICMP echo request (24 bytes, IPv4); the answer is not waited for.
// Every error is ignored.
void PingHost(const QString& host);

// The complete entries of the kernel's neighbour table (/proc/net/arp):
// those whose hardware address starts with the prefix when any does, else
// all of them.
QStringList ReadArpAddresses(const QString& prefix);
// The same over the table's text.
QStringList ParseArpTable(const QString& table, const QString& prefix);

// The hardware-address prefix of the maker's devices, a setting
// ([WykrywanieSieci] "PrefiksMAC", "aa:bb:cc:" or "aa-bb-cc-"); empty by
// default, which makes every neighbour a candidate.
QString HardwarePrefix();

// A TCP connect with the time-out, closed again at once; false on any error.
bool TryTcpConnect(const QString& host, int port, int connectTimeout);

} // namespace App::Detector
