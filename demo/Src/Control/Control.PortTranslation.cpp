#include "Control.PortTranslation.h"

#include "Communication.Config.Utils.h"
#include "Control.PortConfigString.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace Control::PortTranslation {

namespace {

using Control::PortConfigString::LookupValue;

// What the core's readers take when the value is the detection time-out the
// control does not offer.
constexpr int DetectionTimeoutMs = 500;
constexpr int HighestTcpPort = 65535;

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

// The values of a string of pairs. A value that cannot be used is noted
// and read as 0, so that one pass over the keys finds the first fault.
class TReader
{
public:
    explicit TReader(const QString& config)
        : FConfig(config)
    {
    }

    QString Text(const char* key, const char* defaultValue) const
    {
        return LookupValue(FConfig, QLatin1String(key), QLatin1String(defaultValue));
    }

    // A decimal integer the core's numbers hold.
    int Number(const char* key, const char* defaultValue)
    {
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = Text(key, defaultValue);
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        if (!integer.match(text).hasMatch())
            Refuse(QStringLiteral("%1=%2 is not a whole number.").arg(QLatin1String(key), text));
        else if (!ok)
            Refuse(QStringLiteral("%1=%2 is out of range.").arg(QLatin1String(key), text));
        return ok ? value : 0;
    }

    // Speeds, ports and time-outs: a time-out of 0 or less would mean no
    // wait at all.
    int Positive(const char* key, const char* defaultValue, int highest = std::numeric_limits<int>::max())
    {
        const int value = Number(key, defaultValue);
        const QString pair = QLatin1String(key) + QLatin1Char('=') + QString::number(value);
        if (value < 1)
            Refuse(QStringLiteral("%1 is not a positive number.").arg(pair));
        else if (value > highest)
            Refuse(QStringLiteral("%1 is out of range (1 to %2).").arg(pair).arg(highest));
        return value;
    }

    void Refuse(const QString& reason)
    {
        if (FRefusal.isEmpty())
            FRefusal = reason;
    }

    const QString& Refusal() const { return FRefusal; }

private:
    const QString& FConfig;
    QString FRefusal;
};

// A string of "key=value" pairs; the first piece may instead be a port name
// as the system or the control names it, with the speed after ":"
// ("COM3:9600", "ttyUSB0", "/dev/ttyS1"), which stands for its PortName and
// Speed pairs. Empty, with the reason, when the string does not say which
// port to open or says one thing twice: the reader takes the first of two
// values, which would open a port the user did not mean without a word.
QString PairsOf(const QString& config, QString& refusal)
{
    static const QRegularExpression separators(QStringLiteral("[;|]"));
    static const QRegularExpression bareName(
        QStringLiteral("^(COM[0-9]+|ZelkCommHub|tty[A-Za-z0-9_.-]+|/dev/[^\\s:]+)(?::([0-9]+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString notPairs = QStringLiteral("The port configuration string \"%1\" is not a list of key=value pairs "
                                            "and names no port.")
                                 .arg(config);
    QStringList pairs;
    QHash<QString, QString> values;
    const auto add = [&](const QString& key, const QString& value) {
        const auto known = values.constFind(key);
        if (known != values.constEnd() && *known != value && refusal.isEmpty())
            refusal = QStringLiteral("The port configuration string gives %1 twice: \"%2\" and \"%3\".")
                          .arg(key, *known, value);
        values.insert(key, value);
        pairs << key + QLatin1Char('=') + value;
    };
    for (const QString& piece : config.split(separators)) {
        const QString text = piece.trimmed();
        if (text.isEmpty())
            continue;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0) {
            add(text.left(equals), text.mid(equals + 1).trimmed());
            continue;
        }
        const QRegularExpressionMatch match = bareName.match(text);
        if (equals >= 0 || !pairs.isEmpty() || !match.hasMatch()) {
            refusal = notPairs;
            return {};
        }
        add(QStringLiteral("PortName"), match.captured(1));
        if (match.hasCaptured(2))
            add(QStringLiteral("Speed"), match.captured(2));
    }
    if (pairs.isEmpty()) {
        refusal = config.trimmed().isEmpty() ? QStringLiteral("No port is set: the port configuration string is empty.")
                                             : notPairs;
        return {};
    }
    if (values.contains(QStringLiteral("PortName")) && values.value(QStringLiteral("PortName")).isEmpty())
        refusal = QStringLiteral("The port configuration string names no port: PortName is empty.");
    return refusal.isEmpty() ? pairs.join(QLatin1Char(';')) : QString();
}

} // namespace

TCoreConnection Translate(const QString& portConfigString, std::optional<int> readStepMs)
{
    namespace Utils = Communication::Config::Utils;
    QString refusal;
    const QString config = PairsOf(portConfigString, refusal);
    if (config.isEmpty())
        return Refused(refusal);
    TReader reader(config);
    const QString portName = reader.Text("PortName", "COM1");

    if (portName.compare(QLatin1String("ZelkCommHub"), Qt::CaseInsensitive) == 0)
        return Refused(QStringLiteral("ZelkCommHub connections are not available on Linux; "
                                      "use a serial port or TCP/IP."));

    TCoreConnection result;
    if (portName.compare(QLatin1String("TCP/IP"), Qt::CaseInsensitive) == 0) {
        const QString host = reader.Text("Host", "");
        const int port = reader.Positive("Port", "5002", HighestTcpPort);
        const int connectionTimeout = reader.Positive("ConnectionTimeout", "20000");
        result.Timeout = reader.Positive("Timeout", "10000");
        if (host.isEmpty())
            return Refused(QStringLiteral("The TCP/IP connection has no host."));
        if (Breaks(host))
            return Refused(QStringLiteral("The host \"%1\" holds a character a port string cannot carry.").arg(host));
        if (!reader.Refusal().isEmpty())
            return Refused(reader.Refusal());
        result.ConfigString = Utils::MakeTCPIPConfigString(QStringLiteral("TCP/IP"), host, port, connectionTimeout,
            readStepMs.value_or(result.Timeout), DetectionTimeoutMs, 0, QString(), 0, 0, QString(), 0, QString(),
            QString(), false);
    } else {
        const int dataBits = reader.Number("DataBits", "8");
        const int speed = reader.Positive("Speed", "9600");
        const int stopBits = reader.Number("StopBits", "1");
        result.Timeout = reader.Positive("ReadTimeout", "40000");
        const int writeTimeout = reader.Positive("WriteTimeout", "50");
        const QString parity = reader.Text("Parity", "N").left(1);
        const QString flow = reader.Text("FlowControl", "N").left(1);
        if (Breaks(portName))
            return Refused(
                QStringLiteral("The port name \"%1\" holds a character a port string cannot carry.").arg(portName));
        if (!reader.Refusal().isEmpty())
            return Refused(reader.Refusal());
        result.ConfigString
            = Utils::MakeSerialConfigString(portName, dataBits, speed, Breaks(parity) ? QString() : parity, stopBits,
                Breaks(flow) ? QString() : flow, readStepMs.value_or(result.Timeout), writeTimeout, DetectionTimeoutMs,
                0, QString(), 0, 0, QString(), 0, QString(), QString());
    }
    result.Usable = true;
    return result;
}

} // namespace Control::PortTranslation
