/*
 * Reads, edits and writes the text that holds a printer link's settings. The typed getters go
 * through ReadConfigValue, which finds an item, trims it and substitutes the default, and then
 * convert the result; numbers pass through ReadInt. ReplaceConfigValue changes one item in place,
 * and the two Make functions compose a whole string. Text values being written pass CheckedValue
 * first, so that a value cannot introduce separators or another key. Nothing is cached: each
 * getter searches the string again.
 */
#include "Communication.Config.Utils.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"

#include <algorithm>

namespace Communication::Config::Utils {

namespace Fields = Protocol::Commands::Fields;

namespace {

// IsSerialConnection uses this both as the default and as the comparison, which is what makes a
// missing port name count as a network link.
const QString NetworkPortName = QStringLiteral("TCP/IP");

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

// For text made only of blanks the first loop runs to the end, the second does not start, and the
// result is empty; ReadConfigValue then returns the default.
QString TrimControl(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlankOrControl(text.at(first)))
        ++first;
    while (last > first && IsBlankOrControl(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// The readers end a value at ";" or "|" and find a key by "name=" anywhere,
// so "LogFolderName=/x/Listen=1" would turn a client into a server; control
// characters would break the settings file line the string is kept in.
const QString& CheckedValue(const char* key, const QString& value)
{
    // The limit is below 0x20, so a tab or line break is refused while a space inside a folder
    // name is accepted.
    const bool breaks = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('|') || c == QLatin1Char('=') || c.unicode() < 0x20;
    });
    if (breaks)
        throw EInvalidConfigValue(
            Common::Format(Translate(QStringLiteral("Wartość \"%s\" parametru %s zawiera znak "
                                                    "niedozwolony w parametrach połączenia (; | = "
                                                    "lub znak sterujący).")),
                value, QLatin1String(key)));
    // Returns the argument itself so that the check can wrap a value inside a Format call; the
    // reference is valid only as long as the caller's string.
    return value;
}

// The default is text too and takes the same strict conversion. An empty item such as "Speed="
// gives the default, but "Speed=abc" raises an error instead of falling back.
int ReadInt(const QString& config, const char* key, const char* defaultValue)
{
    return Fields::StrToInt(ReadConfigValue(config, QLatin1String(key), QLatin1String(defaultValue)));
}

} // namespace

QString ReadConfigValue(const QString& config, const QString& key, const QString& defaultValue)
{
    // The first match wins: in "TCPIPDetectionTimeout=700;DetectionTimeout=300;" the key
    // "DetectionTimeout" reads 700.
    const qsizetype keyPos = config.indexOf(key + QLatin1Char('='));
    if (keyPos < 0)
        return defaultValue;
    const qsizetype start = keyPos + key.size() + 1;
    qsizetype end = start;
    // Also stops at the end of the text, so a last item without a separator is read whole.
    while (end < config.size() && config.at(end) != QLatin1Char(';') && config.at(end) != QLatin1Char('|'))
        ++end;
    const QString value = TrimControl(config.mid(start, end - start));
    return value.isEmpty() ? defaultValue : value;
}

QString ReplaceConfigValue(const QString& config, const QString& key, const QString& value)
{
    // Called only for its exception, before anything is built; the returned reference is not used.
    CheckedValue(key.toLatin1().constData(), value);
    const qsizetype keyPos = config.indexOf(key + QLatin1Char('='));
    if (keyPos < 0) {
        QString result = config;
        // Closes an unterminated last item first, or the new key would become part of its value:
        // "Port=1" with Host set to x becomes "Port=1;Host=x;".
        if (!result.isEmpty() && !result.endsWith(QLatin1Char(';')) && !result.endsWith(QLatin1Char('|')))
            result += QLatin1Char(';');
        return result + key + QLatin1Char('=') + value + QLatin1Char(';');
    }
    const qsizetype start = keyPos + key.size() + 1;
    qsizetype end = start;
    while (end < config.size() && config.at(end) != QLatin1Char(';') && config.at(end) != QLatin1Char('|'))
        ++end;
    QString result = config;
    // Only the span between "=" and the separator is replaced, blanks included, and the separator
    // stays: "Speed= 9600 |Parity=N;" set to 19200 becomes "Speed=19200|Parity=N;".
    result.replace(start, end - start, value);
    return result;
}

QString GetPortName(const QString& config)
{
    return ReadConfigValue(config, QStringLiteral("PortName"), QStringLiteral("COM1"));
}

int GetBaudRate(const QString& config)
{
    static constexpr int Rates[]
        = { 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };
    const int speed = ReadInt(config, "Speed", "57600");
    // Only an exact table entry passes: 9600 is returned as it is, while 9601 gives 57600.
    for (const int rate : Rates) {
        if (rate == speed)
            return rate;
    }
    return 57600;
}

int GetDataBits(const QString& config)
{
    const int bits = ReadInt(config, "DataBits", "8");
    return bits >= 5 && bits <= 7 ? bits : 8;
}

TStopBits GetStopBits(const QString& config)
{
    switch (ReadInt(config, "StopBits", "1")) {
    case 1:
        return TStopBits::One;
    case 2:
        return TStopBits::Two;
    default:
        return TStopBits::OneAndHalf;
    }
}

// The whole value has to be the single letter, so "Odd" or "o" gives None; GetFlowControl looks
// only at the first character.
TParity GetParity(const QString& config)
{
    const QString value = ReadConfigValue(config, QStringLiteral("Parity"), QStringLiteral("N"));
    if (value == QLatin1String("O"))
        return TParity::Odd;
    if (value == QLatin1String("E"))
        return TParity::Even;
    if (value == QLatin1String("M"))
        return TParity::Mark;
    if (value == QLatin1String("S"))
        return TParity::Space;
    return TParity::None;
}

TFlowControl GetFlowControl(const QString& config)
{
    const QString value = ReadConfigValue(config, QStringLiteral("FlowControl"), QStringLiteral("N"));
    if (value.startsWith(QLatin1Char('H')))
        return TFlowControl::Hardware;
    if (value.startsWith(QLatin1Char('X')))
        return TFlowControl::Software;
    return TFlowControl::None;
}

int GetReadTimeout(const QString& config)
{
    return ReadInt(config, "ReadTimeout", "1000");
}

int GetWriteTimeout(const QString& config)
{
    return ReadInt(config, "WriteTimeout", "1000");
}

int GetDetectionTimeout(const QString& config)
{
    return ReadInt(config, "DetectionTimeout", "500");
}

QString GetHost(const QString& config)
{
    return ReadConfigValue(config, QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
}

int GetPort(const QString& config)
{
    return ReadInt(config, "Port", "5000");
}

int GetConnectionTimeout(const QString& config)
{
    return ReadInt(config, "ConnectionTimeout", "1000");
}

int GetTCPIPTimeout(const QString& config)
{
    return ReadInt(config, "TCPIPTimeout", "1000");
}

int GetTCPIPDetectionTimeout(const QString& config)
{
    return ReadInt(config, "TCPIPDetectionTimeout", "500");
}

bool IsListenMode(const QString& config)
{
    // Compared as text, so unlike the numeric settings it cannot raise a conversion error; "01"
    // and "true" both mean false.
    return ReadConfigValue(config, QStringLiteral("Listen"), QStringLiteral("0")) == QLatin1String("1");
}

QString GetAllowedPeer(const QString& config)
{
    return ReadConfigValue(config, QStringLiteral("AllowedPeer"), QString());
}

bool IsSerialConnection(const QString& config)
{
    // Use this, not GetPortName, to tell the kind of link: without a "PortName" item GetPortName
    // answers "COM1", yet the result here is false.
    return ReadConfigValue(config, QStringLiteral("PortName"), NetworkPortName) != NetworkPortName;
}

int CodePageFromWord(const QString& word)
{
    // Upper-casing makes the search ignore case, and a part of the word is enough: "Windows-1250"
    // gives 1, "iso-8859-2" gives 2 and "CP852" gives 3. The tests run in order, so a word holding
    // both "ISO" and "852" gives 2; an empty word gives 0.
    const QString upper = word.toUpper();
    if (upper.contains(QLatin1String("WINDOWS")))
        return 1;
    if (upper.contains(QLatin1String("ISO")))
        return 2;
    if (upper.contains(QLatin1String("852")))
        return 3;
    return 0;
}

int GetInputCodePage(const QString& config)
{
    return CodePageFromWord(ReadConfigValue(config, QStringLiteral("InputCodePage"), QString()));
}

int GetOutputCodePage(const QString& config)
{
    return CodePageFromWord(ReadConfigValue(config, QStringLiteral("OutputCodePage"), QString()));
}

QString MakeSerialConfigString(const QString& portName, int dataBits, int speed, const QString& parity, int stopBits,
    const QString& flowControl, int readTimeout, int writeTimeout, int detectionTimeout, int createLog,
    const QString& logFolderName, int decreaseLogSize, int showLogOnException, const QString& storageFolderName,
    int checkUpdates, const QString& inputCodePage, const QString& outputCodePage)
{
    // The arguments have to follow the order of the placeholders, since nothing but position ties
    // a value to its key. The checks run while the arguments are evaluated, before Format is
    // entered, so a refused value leaves no partial string. C++ does not fix the order of that
    // evaluation, so with two bad values the message may name either.
    return Common::Format(QStringLiteral("PortName=%s;DataBits=%d;Speed=%d;Parity=%s;StopBits=%d;FlowControl=%s;"
                                         "ReadTimeout=%d;WriteTimeout=%d;DetectionTimeout=%d;CreateLog=%d;"
                                         "LogFolderName=%s;DecreaseLogSize=%d;ShowLogOnException=%d;"
                                         "StorageFolderName=%s;CheckUpdates=%d;InputCodePage=%s;OutputCodePage=%s;"),
        CheckedValue("PortName", portName), dataBits, speed, CheckedValue("Parity", parity), stopBits,
        CheckedValue("FlowControl", flowControl), readTimeout, writeTimeout, detectionTimeout, createLog,
        CheckedValue("LogFolderName", logFolderName), decreaseLogSize, showLogOnException,
        CheckedValue("StorageFolderName", storageFolderName), checkUpdates,
        CheckedValue("InputCodePage", inputCodePage), CheckedValue("OutputCodePage", outputCodePage));
}

QString MakeTCPIPConfigString(const QString& portName, const QString& host, int port, int connectionTimeout,
    int tcpipTimeout, int tcpipDetectionTimeout, int createLog, const QString& logFolderName, int decreaseLogSize,
    int showLogOnException, const QString& storageFolderName, int checkUpdates, const QString& inputCodePage,
    const QString& outputCodePage, bool listen, const QString& allowedPeer)
{
    QString result = Common::Format(
        QStringLiteral("PortName=%s;Host=%s;Port=%d;ConnectionTimeout=%d;TCPIPTimeout=%d;TCPIPDetectionTimeout=%d;"
                       "CreateLog=%d;LogFolderName=%s;DecreaseLogSize=%d;ShowLogOnException=%d;"
                       "StorageFolderName=%s;CheckUpdates=%d;InputCodePage=%s;OutputCodePage=%s;"),
        CheckedValue("PortName", portName), CheckedValue("Host", host), port, connectionTimeout, tcpipTimeout,
        tcpipDetectionTimeout, createLog, CheckedValue("LogFolderName", logFolderName), decreaseLogSize,
        showLogOnException, CheckedValue("StorageFolderName", storageFolderName), checkUpdates,
        CheckedValue("InputCodePage", inputCodePage), CheckedValue("OutputCodePage", outputCodePage));
    // No "Listen=0" is needed for a client, because IsListenMode reads a missing item as "0".
    if (listen)
        result += QStringLiteral("Listen=1;");
    // A missing item reads back as empty, the same as an empty peer, so nothing is lost by leaving
    // it out.
    if (!allowedPeer.isEmpty())
        result += QStringLiteral("AllowedPeer=") + CheckedValue("AllowedPeer", allowedPeer) + QLatin1Char(';');
    return result;
}

} // namespace Communication::Config::Utils
