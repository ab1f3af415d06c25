#include "Control.PortTranslation.h"

#include "Common.Exception.h"
#include "Communication.Config.Utils.h"
#include "Control.PortConfigString.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace Control::PortTranslation {

namespace {

using Control::PortConfigString::LookupValue;

// What the core's readers take when the value is the detection time-out the
// control does not offer.
constexpr int DetectionTimeoutMs = 500;

int Number(const QString& config, const char* key, const char* defaultValue)
{
    const QString text = LookupValue(config, QLatin1String(key), QLatin1String(defaultValue));
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid number for %2").arg(text, QLatin1String(key)));
    return value;
}

bool Breaks(const QString& value)
{
    return std::any_of(value.begin(), value.end(), [](QChar c) { return c == QLatin1Char('=') || c.unicode() < 0x20; });
}

TCoreConnection Refused(const QString& reason)
{
    TCoreConnection result;
    result.Refusal = reason;
    return result;
}

// A string of "key=value" pairs; the first piece may instead be a port name
// as the system or the control names it, with the speed after ":"
// ("COM3:9600", "ttyUSB0", "/dev/ttyS1"), which stands for its PortName and
// Speed pairs. Anything else does not say which port to open.
std::optional<QString> PairsOf(const QString& config)
{
    static const QRegularExpression separators(QStringLiteral("[;|]"));
    static const QRegularExpression bareName(
        QStringLiteral("^(COM[0-9]+|ZelkCommHub|tty[A-Za-z0-9_.-]+|/dev/[^\\s:]+)(?::([0-9]+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList pairs;
    QString named;
    for (const QString& piece : config.split(separators)) {
        const QString text = piece.trimmed();
        if (text.isEmpty())
            continue;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0) {
            pairs << text;
            continue;
        }
        const QRegularExpressionMatch match = bareName.match(text);
        if (equals >= 0 || !pairs.isEmpty() || !named.isEmpty() || !match.hasMatch())
            return std::nullopt;
        named = QStringLiteral("PortName=") + match.captured(1);
        if (match.hasCaptured(2))
            named += QStringLiteral(";Speed=") + match.captured(2);
    }
    if (named.isEmpty() && pairs.isEmpty())
        return std::nullopt;
    if (!named.isEmpty())
        pairs.prepend(named);
    return pairs.join(QLatin1Char(';'));
}

} // namespace

TCoreConnection Translate(const QString& portConfigString)
{
    namespace Utils = Communication::Config::Utils;
    const std::optional<QString> pairs = PairsOf(portConfigString);
    if (!pairs)
        return Refused(portConfigString.trimmed().isEmpty()
                ? QStringLiteral("No port is set: the port configuration string is empty.")
                : QStringLiteral("The port configuration string \"%1\" is not a list of key=value pairs "
                                 "and names no port.")
                      .arg(portConfigString));
    const QString& config = *pairs;
    const QString portName = LookupValue(config, QStringLiteral("PortName"), QStringLiteral("COM1"));

    if (portName.compare(QLatin1String("ZelkCommHub"), Qt::CaseInsensitive) == 0)
        return Refused(QStringLiteral("ZelkCommHub connections are not available on Linux; "
                                      "use a serial port or TCP/IP."));

    TCoreConnection result;
    if (portName.compare(QLatin1String("TCP/IP"), Qt::CaseInsensitive) == 0) {
        const QString host = LookupValue(config, QStringLiteral("Host"), QString());
        const int port = Number(config, "Port", "5002");
        const int connectionTimeout = Number(config, "ConnectionTimeout", "20000");
        result.Timeout = Number(config, "Timeout", "10000");
        if (host.isEmpty())
            return Refused(QStringLiteral("The TCP/IP connection has no host."));
        if (Breaks(host))
            return Refused(QStringLiteral("The host \"%1\" holds a character a port string cannot carry.").arg(host));
        result.ConfigString = Utils::MakeTCPIPConfigString(QStringLiteral("TCP/IP"), host, port, connectionTimeout,
            result.Timeout, DetectionTimeoutMs, 0, QString(), 0, 0, QString(), 0, QString(), QString(), false);
    } else {
        const int dataBits = Number(config, "DataBits", "8");
        const int speed = Number(config, "Speed", "9600");
        const int stopBits = Number(config, "StopBits", "1");
        result.Timeout = Number(config, "ReadTimeout", "40000");
        const int writeTimeout = Number(config, "WriteTimeout", "50");
        const QString parity = LookupValue(config, QStringLiteral("Parity"), QStringLiteral("N")).left(1);
        const QString flow = LookupValue(config, QStringLiteral("FlowControl"), QStringLiteral("N")).left(1);
        if (Breaks(portName))
            return Refused(
                QStringLiteral("The port name \"%1\" holds a character a port string cannot carry.").arg(portName));
        result.ConfigString = Utils::MakeSerialConfigString(portName, dataBits, speed,
            Breaks(parity) ? QString() : parity, stopBits, Breaks(flow) ? QString() : flow, result.Timeout,
            writeTimeout, DetectionTimeoutMs, 0, QString(), 0, 0, QString(), 0, QString(), QString());
    }
    result.Usable = true;
    return result;
}

} // namespace Control::PortTranslation
