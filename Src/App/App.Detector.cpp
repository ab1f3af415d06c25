/*
 * Searches for printers on serial ports and in the local network. Both searches run on a structure
 * of callbacks, which the two System functions fill with the real tests. A candidate first passes
 * a cheap test, a port lock or a plain TCP connection; then ProbeConnection opens a full session
 * on it and asks the printer to describe itself. The network search depends on order: pings go out
 * first so that the kernel fills its ARP table, which is then read for addresses to try. The
 * progress callback can stop either search, which then returns what it has found so far.
 */
#include "App.Detector.h"

#include "App.Session.h"
#include "Common.Format.h"
#include "Communication.Config.Utils.h"
#include "Communication.h"
#include "Communication.SerialPort.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.h"
#include "Protocol.Commands.Cash.h"
#include "Protocol.Commands.ReadVersion.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Communication::Config::Utils;

namespace App::Detector {

namespace {

constexpr char ProbeCodePage[] = "Mazovia";
constexpr int PingPayloadSize = 24;
// A ping is sent to make the kernel resolve the neighbour's hardware address, not for its reply,
// so the wait is kept to about a millisecond per host.
constexpr int PingReceiveTimeoutMs = 1;
constexpr char ArpTableFile[] = "/proc/net/arp";
// The neighbour table of a busy network stays far below this.
constexpr qint64 MaxArpTableSize = 4 * 1024 * 1024;
constexpr int ArpFlagComplete = 0x2;
constexpr char PrefixKey[] = "PrefiksMAC";
// The communication-port information read; request and answer carry check
// digits.
constexpr char PortKindRequest[] = "50$i";
constexpr char PortKindMarker[] = "50$I";

void Log(const TLogProc& log, const QString& text)
{
    if (log)
        log(text);
}

bool Progress(const TProgressProc& onProgress, const QString& text, int position, int max)
{
    bool abort = false;
    if (onProgress)
        onProgress(text, position, max, abort);
    return abort;
}

void Found(QList<TDetectedDevice>& devices, const TFoundProc& onFound, const TDetectedDevice& device)
{
    devices.append(device);
    if (onFound)
        onFound(device);
}

QString SerialCaption(const QString& port, int speed)
{
    return Common::Format(QStringLiteral("%s @ %d bit/s"), port, speed);
}

QString HostAddressText(const QString& subnetTemplate, int host)
{
    return Common::Format(subnetTemplate, host);
}

void WriteTrafficLog(const QString& text)
{
    App::Session::WriteLog(text);
}

// Reads the kernel's table whole; it is small, but a bound keeps it so.
QString ReadSmallFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(MaxArpTableSize));
}

// The ones' complement sum of big-endian 16-bit words; an odd last byte counts as the high half of
// a word. Bytes FF FF 00 02 add up to 0x10001, the carry folds back to give 0x0002, and the
// complement is 0xFFFD.
quint16 InternetChecksum(const QByteArray& data)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        sum += (quint8(data[i]) << 8) | quint8(data[i + 1]);
    if (data.size() % 2)
        sum += quint8(data.back()) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

// Unprivileged ICMP ("ping") socket; false when the system does not allow
// one for this user.
bool SendIcmpEcho(const QHostAddress& address)
{
    const int socketDescriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socketDescriptor < 0)
        return false;
    QByteArray packet(8 + PingPayloadSize, '\0');
    packet[0] = char(ICMP_ECHO);
    packet[7] = 1; // sequence number
    for (int i = 0; i < PingPayloadSize; ++i)
        packet[8 + i] = char('a' + i % 23);
    // Summed while bytes 2 and 3 are still zero, as the checksum field has to count as zero in its
    // own sum; the result is then stored high byte first.
    const quint16 checksum = InternetChecksum(packet);
    packet[2] = char(checksum >> 8);
    packet[3] = char(checksum & 0xFF);
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address.toIPv4Address());
    ::sendto(socketDescriptor, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr*>(&target),
        sizeof target);
    pollfd waiting { socketDescriptor, POLLIN, 0 };
    ::poll(&waiting, 1, PingReceiveTimeoutMs);
    ::close(socketDescriptor);
    // Tells that a ping socket was available, not that the host answered: the results of sendto
    // and poll are not looked at. PingHost falls back to the system's command on false, and a
    // silent host must not cause that.
    return true;
}

} // namespace

TSerialScan SystemSerialScan()
{
    TSerialScan scan;
    Communication::GetSerialPortNames(scan.PortNames);
    scan.Probe = ProbeConnection;
    scan.CheckPort = CheckSerialPort;
    scan.CurrentDevice = CurrentConnectionDevice;
    scan.Log = WriteTrafficLog;
    return scan;
}

TNetworkScan SystemNetworkScan(const QString& subnetTemplate, const TNetDetectParams& params)
{
    TNetworkScan scan;
    scan.Template = subnetTemplate.isEmpty() ? LocalSubnetTemplate() : subnetTemplate;
    scan.Ports = params.Ports;
    scan.ConnectTimeout = params.ConnectTimeout;
    scan.DetectTimeout = params.DetectTimeout;
    scan.Ping = PingHost;
    // Read once here and captured by value, so the callback still has the prefix after this
    // function has returned.
    const QString prefix = HardwarePrefix();
    scan.ReadHosts = [prefix] { return ReadArpAddresses(prefix); };
    scan.TryConnect = TryTcpConnect;
    scan.Probe = ProbeConnection;
    scan.Log = WriteTrafficLog;
    return scan;
}

// Goes through the ports in order and tries the speeds of each until one answers, so a port yields
// at most one device. Callbacks in scan may be empty: without CheckPort a port goes straight to
// probing, and without Probe no port yields a device.
QList<TDetectedDevice> DetectSerialDevices(
    const TSerialScan& scan, const TProgressProc& onProgress, const TFoundProc& onFound)
{
    QList<TDetectedDevice> devices;
    QString currentPort;
    TDetectedDevice current;
    // Comes before the loop because the program itself holds this port's lock, so CheckPort would
    // report it as taken. The device is described over the open session, and its port is passed
    // over below.
    if (scan.CurrentDevice && scan.CurrentDevice(current)) {
        currentPort = current.Port;
        Found(devices, onFound, current);
    }

    const int max = StepsPerSerialPort * int(scan.PortNames.size());
    QSet<QString> tried;
    for (int i = 0; i < scan.PortNames.size(); ++i) {
        const QString& port = scan.PortNames.at(i);
        if (Progress(onProgress, port, StepsPerSerialPort * i, max))
            return devices;
        if (!currentPort.isEmpty() && port.compare(currentPort, Qt::CaseInsensitive) == 0) {
            Log(scan.Log,
                Common::Format(
                    Translate(QStringLiteral("Wykrywanie %s: port bieżącego połączenia (urządzenie znane)")), port));
            continue;
        }
        if (tried.contains(port.toLower())) {
            Log(scan.Log,
                Common::Format(Translate(QStringLiteral("Wykrywanie %s: pominięto — port już zsondowany")), port));
            continue;
        }
        // Entered before CheckPort, so a name listed twice is tested once even if its port turns
        // out to be busy. Lower case makes names that differ in case count as one.
        tried.insert(port.toLower());
        QString reason;
        if (scan.CheckPort && !scan.CheckPort(port, reason)) {
            Log(scan.Log, Common::Format(Translate(QStringLiteral("Wykrywanie %s: pominięto — %s")), port, reason));
            continue;
        }

        bool answered = false;
        int step = 0;
        for (const int speed : SerialSpeeds) {
            ++step;
            if (Progress(onProgress, SerialCaption(port, speed), StepsPerSerialPort * i + step, max))
                return devices;
            const QString config = MakeSerialConfigString(port, 8, speed, QStringLiteral("N"), 1, QStringLiteral("N"),
                SerialProbeTimeout, SerialProbeTimeout, SerialProbeTimeout, 0, QString(), 0, 0, QString(), 0,
                QLatin1String(ProbeCodePage), QLatin1String(ProbeCodePage));
            QString info;
            if (scan.Probe && scan.Probe(config, info)) {
                TDetectedDevice device;
                device.ConfigString = config;
                device.Port = port;
                device.Speed = speed;
                device.Info = info;
                device.Caption = SerialCaption(port, speed);
                Found(devices, onFound, device);
                answered = true;
                break;
            }
        }
        if (!answered)
            Log(scan.Log,
                Common::Format(
                    Translate(QStringLiteral("Wykrywanie %s: port otwarty, brak odpowiedzi drukarki")), port));
    }
    return devices;
}

// Works in two passes with separate progress ranges: a ping to each host number from FirstHost to
// LastHost, then a check of each listed address on each port. An empty port list or an unusable
// template ends it before the first ping.
QList<TDetectedDevice> DetectNetworkDevices(
    const TNetworkScan& scan, const TProgressProc& onProgress, const TFoundProc& onFound)
{
    QList<TDetectedDevice> devices;
    if (scan.Ports.isEmpty())
        return devices;
    if (!IsValidSubnetTemplate(scan.Template)) {
        Log(scan.Log, Translate(QStringLiteral("Wykrywanie w sieci: nie ustalono podsieci.")));
        return devices;
    }

    for (int host = FirstHost; host <= LastHost; ++host) {
        const QString address = HostAddressText(scan.Template, host);
        if (Progress(onProgress, QStringLiteral("Ping ") + address, host, LastHost))
            return devices;
        if (scan.Ping)
            scan.Ping(address);
    }

    const QStringList addresses = scan.ReadHosts ? scan.ReadHosts() : QStringList();
    Log(scan.Log,
        Common::Format(
            Translate(QStringLiteral("Wykrywanie w sieci: adresów w ARP do sprawdzenia: %d")), int(addresses.size())));

    const int max = int(addresses.size() * scan.Ports.size());
    int step = 0;
    for (const QString& address : addresses) {
        for (const int port : scan.Ports) {
            ++step;
            if (Progress(onProgress, Common::Format(Translate(QStringLiteral("Sprawdzanie %s:%d")), address, port),
                    step, max))
                return devices;
            // A port that refuses a plain connection is dropped here, before the costlier session.
            // There is no break after a hit, so one address can give a device on several ports.
            if (scan.TryConnect && !scan.TryConnect(address, port, scan.ConnectTimeout))
                continue;
            const QString config = MakeTCPIPConfigString(QStringLiteral("TCP/IP"), address, port, scan.ConnectTimeout,
                scan.DetectTimeout, scan.DetectTimeout, 0, QString(), 0, 0, QString(), 0, QLatin1String(ProbeCodePage),
                QLatin1String(ProbeCodePage), false);
            QString info;
            if (scan.Probe && scan.Probe(config, info)) {
                TDetectedDevice device;
                device.ConfigString = config;
                device.IsTCP = true;
                device.Host = address;
                device.TCPPort = port;
                device.Info = info;
                device.Caption = Common::Format(QStringLiteral("%s:%d"), address, port);
                Found(devices, onFound, device);
            }
        }
    }
    return devices;
}

bool ProbeConnection(const QString& configString, QString& info)
{
    try {
        TDeviceSession session;
        session.Open(configString);
        if (!session.IsOpen())
            return false;
        // This read is the proof that a printer is there: DescribeDevice swallows the errors of
        // its queries and would return a general name even for a mute port.
        session.ReadDleStatus(true);
        info = DescribeDevice(session);
        return true;
    } catch (...) {
        // A port that does not open or a printer that does not answer is
        // simply not found.
        return false;
    }
}

// Takes the letters and digits after the last slash and stops at the first other character. In
// "1/20/AB12 x" the last slash is at index 4, so reading starts at 5 and gives "AB12"; without a
// slash lastIndexOf is -1 and reading starts at 0.
QString NumberFromCashAnswer(const QString& answer)
{
    QString number;
    for (qsizetype i = answer.lastIndexOf(QLatin1Char('/')) + 1; i < answer.size(); ++i) {
        const QChar ch = answer.at(i);
        const bool asciiLetterOrDigit = ch.unicode() < 128 && ch.isLetterOrNumber();
        if (!asciiLetterOrDigit)
            break;
        number += ch;
    }
    return number;
}

QString PortKindFromAnswer(const QString& answer)
{
    const qsizetype marker = answer.indexOf(QLatin1String(PortKindMarker));
    if (marker < 0)
        return {};
    // For "..50$IUSB" and a carriage return the marker is at 2, start is 6 and the result is
    // "USB". When no carriage return follows, the length -1 takes the rest of the text.
    const qsizetype start = marker + qsizetype(std::strlen(PortKindMarker));
    const qsizetype end = answer.indexOf(QLatin1Char('\r'), start);
    return answer.mid(start, end < 0 ? -1 : end - start).trimmed();
}

// Builds the text from three independent queries, each in its own try block, so a query that fails
// leaves what the earlier ones added. Untranslated, a full result reads like "X (wersja 2), nr
// AB12, port USB"; the general name at the end serves when none gave anything.
QString DescribeDevice(TDeviceSession& session)
{
    using namespace Protocol::Commands;
    const auto decode = [&session](const QByteArray& bytes) {
        return Protocol::Encoding::DecodeFromPrinter(bytes, session.InputCodePage());
    };

    QString text;
    try {
        const QByteArray answer = session.SendAndReceive(ReadVersion::BuildVersionRequest(pdOrvantaCompatible),
            ReadVersion::VersionRequestHasCRC(pdOrvantaCompatible),
            ReadVersion::VersionResponseHasCRC(pdOrvantaCompatible));
        const TVersionInfo version = ReadVersion::ParseVersionAnswer(pdOrvantaCompatible, decode(answer));
        text = version.PrinterType.trimmed();
        if (!version.ProgramVersion.isEmpty())
            text = Common::Format(Translate(QStringLiteral("%s (wersja %s)")), text, version.ProgramVersion).trimmed();
    } catch (...) {
        // Each step is optional: an older printer may lack it.
    }
    try {
        const QByteArray answer = session.SendAndReceive(Cash::BuildCashLevelRequest(), false, false);
        const QString number = NumberFromCashAnswer(decode(answer));
        if (!number.isEmpty())
            text = Common::Format(Translate(QStringLiteral("%s, nr %s")), text, number).trimmed();
    } catch (...) {
    }
    try {
        const QByteArray answer = session.SendAndReceive(QByteArray(PortKindRequest), true, true);
        const QString kind = PortKindFromAnswer(decode(answer));
        if (!kind.isEmpty())
            text = Common::Format(Translate(QStringLiteral("%s, port %s")), text, kind).trimmed();
    } catch (...) {
    }
    return text.isEmpty() ? Translate(QStringLiteral("urządzenie fiskalne")) : text;
}

bool CheckSerialPort(const QString& portName, QString& reason)
{
    reason.clear();
    const QByteArray path = TSerialPort::DevicePath(portName).toLocal8Bit();
    // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the port from becoming
    // the program's controlling terminal.
    const int descriptor = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int error = descriptor < 0 ? errno : 0;
    // A lock held elsewhere is turned into EACCES, so it gives the same "in use" reason as a
    // refused open. Closing the descriptor drops the lock again, which leaves the port free for
    // the probe that follows.
    if (descriptor >= 0) {
        // The links lock their port the same way.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
            error = EACCES;
        ::close(descriptor);
    }
    if (error == 0)
        return true;
    if (error == ENOENT || error == ENODEV || error == ENXIO)
        reason = Translate(QStringLiteral("port niedostępny"));
    else if (error == EACCES || error == EPERM || error == EBUSY)
        reason = Translate(QStringLiteral("port zajęty przez inny program (odmowa dostępu)"));
    else
        reason = Common::Format(Translate(QStringLiteral("błąd otwarcia portu %d")), error);
    return false;
}

// The device argument is written on success alone; a caller that gets false finds it unchanged.
bool CurrentConnectionDevice(TDetectedDevice& device)
{
    TDeviceSession& session = App::Session::Session();
    if (!session.IsConnected())
        return false;
    const QString config = session.Communication().ConfigString();
    if (!IsSerialConnection(config))
        return false;
    TDetectedDevice current;
    current.ConfigString = config;
    current.Port = ReadConfigValue(config, QStringLiteral("PortName"), QString());
    bool isNumber = false;
    current.Speed = ReadConfigValue(config, QStringLiteral("Speed"), QString()).toInt(&isNumber);
    if (!isNumber)
        current.Speed = 0;
    if (current.Port.isEmpty())
        return false;
    // The application's own link: the identification takes the busy runner
    // like any other action on it. Should another action hold it, the port
    // is left to the search, which finds it locked and skips it.
    bool identified = false;
    Operations::Views::Busy::RunBusy([&] {
        current.Info = DescribeDevice(session);
        identified = true;
    });
    if (!identified)
        return false;
    current.Caption = SerialCaption(current.Port, current.Speed);
    device = current;
    return true;
}

QString LocalSubnetTemplate()
{
    QString result;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const QString text = address.toString();
        if (text.startsWith(QLatin1String("127.")))
            continue;
        // Keeps the text up to and including the last dot, so "x.y.z.17" becomes "x.y.z.%d": the
        // subnet is taken to be the addresses that share the first three numbers. A later address
        // overwrites an earlier one, so the last suitable one decides.
        const QString network = text.left(text.lastIndexOf(QLatin1Char('.')) + 1);
        if (!network.isEmpty())
            result = network + QStringLiteral("%d");
    }
    return result;
}

// The template goes to Common::Format with one number, so it must have exactly one %d. A doubled
// percent sign is accepted; a percent sign before another character or at the very end is refused.
bool IsValidSubnetTemplate(const QString& subnetTemplate)
{
    int placeholders = 0;
    for (qsizetype i = 0; i < subnetTemplate.size(); ++i) {
        if (subnetTemplate.at(i) != QLatin1Char('%'))
            continue;
        const QChar next = i + 1 < subnetTemplate.size() ? subnetTemplate.at(i + 1) : QChar();
        if (next == QLatin1Char('d'))
            ++placeholders;
        else if (next != QLatin1Char('%'))
            return false;
        // Steps over the second character of the pair, so that in "%%d" the d is not taken for a
        // placeholder: the count stays 0 and the template is refused.
        ++i;
    }
    return placeholders == 1;
}

void PingHost(const QString& host)
{
    const QHostAddress address(host);
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return;
    if (SendIcmpEcho(address))
        return;
    // Without ping sockets the system's ping (set-uid or with its
    // capability) does it; the answer is not awaited.
    QProcess::startDetached(QStringLiteral("ping"),
        { QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
            QStringLiteral("1"), QStringLiteral("-s"), QString::number(PingPayloadSize), address.toString() });
}

// Filters in two stages: first the resolved entries, then those that contain the hardware prefix.
// If no entry contains it, the second filter is dropped, so a wrong or missing prefix widens the
// search instead of emptying it.
QStringList ParseArpTable(const QString& table, const QString& prefix)
{
    struct TEntry
    {
        QString Address;
        QString Line;
    };
    QList<TEntry> entries;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression leadingAddress(QStringLiteral("^[0-9.]+"));
    for (const QString& rawLine : table.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        const QString address = leadingAddress.match(line).captured(0);
        if (address.isEmpty())
            continue; // the header
        // Columns: address, hardware type, flags, hardware address, mask,
        // device. Entries still being resolved (or failed) have no address.
        const QStringList columns = line.split(blanks, Qt::SkipEmptyParts);
        bool isNumber = false;
        // Base 16 accepts the table's 0x notation: 0x2 and 0x6 have the bit and pass, 0x0 is left
        // out. A line with fewer than three columns keeps isNumber false and is dropped too.
        const int flags = columns.size() > 2 ? columns.at(2).toInt(&isNumber, 16) : 0;
        if (!isNumber || !(flags & ArpFlagComplete))
            continue;
        entries.append({ address, line.toLower() });
    }

    QString wanted = prefix.trimmed().toLower();
    // The table has hardware addresses with colons and its lines were lower-cased above, so
    // "AA-BB-CC" has to become "aa:bb:cc" to match.
    wanted.replace(QLatin1Char('-'), QLatin1Char(':'));
    const bool anyHasPrefix = !wanted.isEmpty()
        && std::any_of(entries.cbegin(), entries.cend(), [&](const TEntry& e) { return e.Line.contains(wanted); });
    QStringList addresses;
    for (const TEntry& entry : entries) {
        if (!anyHasPrefix || entry.Line.contains(wanted))
            addresses.append(entry.Address);
    }
    return addresses;
}

QStringList ReadArpAddresses(const QString& prefix)
{
    return ParseArpTable(ReadSmallFile(QLatin1String(ArpTableFile)), prefix);
}

QString HardwarePrefix()
{
    return Configuration::Config().ReadString(
        QLatin1String(Configuration::WykrywanieSieci::Section), QLatin1String(PrefixKey), QString());
}

bool TryTcpConnect(const QString& host, int port, int connectTimeout)
{
    // Only literal addresses: a search never resolves names.
    const QHostAddress address(host);
    // The range is checked before the cast below, since quint16 would turn 65616 into 80.
    if (address.isNull() || port < 1 || port > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(address, quint16(port));
    // waitForConnected takes -1 as no time limit; with qMax a zero or negative setting waits one
    // millisecond instead.
    const bool connected = socket.waitForConnected(qMax(1, connectTimeout));
    socket.abort();
    return connected;
}

} // namespace App::Detector
