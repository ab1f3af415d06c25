/*
 * Converts between the port configuration string and the port dialog's fields. Parse finds each
 * pair through LookupValue and turns fixed-list values into indexes with ChooseItem; Build turns
 * the indexes back into text with ItemText. Both directions index the same constant item lists, so
 * the order of a list is part of the contract between them. ConnectionType is settled first and
 * decides which group of fields is read or written.
 */
#include "Control.PortConfigString.h"

#include "Communication.h"

namespace Control::PortConfigString {

namespace {

bool IsSeparator(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('|');
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Gives -1 when nothing matches, which ChooseItem takes as the signal to try its next fallback.
// With duplicates the lowest index wins.
int FindItem(const QStringList& items, const QString& value, bool byFirstCharacter)
{
    for (int index = 0; index < items.size(); ++index) {
        const QString& item = items.at(index);
        if (byFirstCharacter) {
            // front() may not be called on an empty string, so both sides are tested first; an
            // empty value therefore matches nothing in this mode.
            if (!value.isEmpty() && !item.isEmpty() && item.front() == value.front())
                return index;
        } else if (item.compare(value, Qt::CaseInsensitive) == 0) {
            return index;
        }
    }
    return -1;
}

QString ItemText(const QStringList& items, int index)
{
    // An index of -1 or one past the end gives an empty text instead of an out-of-range access.
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString LookupValue(const QString& config, const QString& key, const QString& defaultValue)
{
    // With "=" included, a key that is only the beginning of a longer one does not match.
    const QString wanted = key + QLatin1Char('=');
    qsizetype start = 0;
    // Equality is allowed so that an empty tail gets one harmless pass. For
    // "ConnectionTimeout=5;Timeout=7" and the key "Timeout", the pair at 0 fails, start moves past
    // the ";" at 19 to 20, the value begins at 28 and "7" is returned.
    while (start <= config.size()) {
        qsizetype at = start;
        while (at < config.size() && IsBlank(config.at(at)))
            ++at;
        if (QStringView(config).mid(at).startsWith(wanted)) {
            const qsizetype valueStart = at + wanted.size();
            qsizetype valueEnd = valueStart;
            while (valueEnd < config.size() && !IsSeparator(config.at(valueEnd)))
                ++valueEnd;
            const QString value = config.mid(valueStart, valueEnd - valueStart).trimmed();
            // The first matching pair ends the search even when its value is empty: a later pair
            // with the same key is not consulted.
            return value.isEmpty() ? defaultValue : value;
        }
        while (start < config.size() && !IsSeparator(config.at(start)))
            ++start;
        // Without a further separator this takes start to size + 1, which ends the loop.
        ++start; // past the separator
    }
    return defaultValue;
}

int ChooseItem(const QStringList& items, const QString& value, const QString& defaultValue, bool byFirstCharacter)
{
    int index = FindItem(items, value, byFirstCharacter);
    if (index < 0)
        index = FindItem(items, defaultValue, byFirstCharacter);
    if (index < 0 && !items.isEmpty())
        index = 0;
    return index;
}

const QStringList& ConnectionTypes()
{
    // The order must follow TConnectionType, since Parse stores the index as the type. Build also
    // writes the last two texts as PortName, so rewording them changes the string format.
    static const QStringList items { QStringLiteral("Serial port"), QStringLiteral("TCP/IP"),
        QStringLiteral("ZelkCommHub") };
    return items;
}

const QStringList& DesignSerialPorts()
{
    static const QStringList items { QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
        QStringLiteral("COM4"), QStringLiteral("COM5"), QStringLiteral("COM6") };
    return items;
}

const QStringList& DataBitsItems()
{
    static const QStringList items { QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8") };
    return items;
}

const QStringList& SpeedItems()
{
    static const QStringList items { QStringLiteral("110"), QStringLiteral("300"), QStringLiteral("1200"),
        QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
        QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200") };
    return items;
}

const QStringList& ParityItems()
{
    // Parse and Build use only the first letter, so the items must keep distinct initials: N, O,
    // E, S, M.
    static const QStringList items { QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
        QStringLiteral("Space"), QStringLiteral("Mark") };
    return items;
}

const QStringList& StopBitsItems()
{
    static const QStringList items { QStringLiteral("1"), QStringLiteral("2") };
    return items;
}

const QStringList& FlowControlItems()
{
    // Parse and Build rely on these positions: 0 for X, 1 for H, 2 for N.
    static const QStringList items { QStringLiteral("Xon / Xoff"), QStringLiteral("RTS / CTS"),
        QStringLiteral("None") };
    return items;
}

QStringList SystemSerialPorts()
{
    QStringList names;
    Communication::GetSerialPortNames(names);
    return names;
}

QStringList OrderSerialPorts(const QStringList& names)
{
    // The sort works in place, so it is given a copy and the caller's list stays as it was.
    QStringList ordered = names;
    Communication::SortSerialPortNames(ordered);
    return ordered;
}

void Parse(const QString& config, TPortConfigFields& fields, const TSerialPortLister& lister)
{
    const auto value = [&config](const char* key, const char* defaultValue) {
        return LookupValue(config, QLatin1String(key), QLatin1String(defaultValue));
    };

    // A name such as "COM3" is not among the types, so the default selects index 0, the serial
    // port. The list is never empty, so the result is never -1.
    fields.ConnectionType = ChooseItem(ConnectionTypes(), value("PortName", ""), ConnectionTypes().front(), false);
    switch (fields.ConnectionType) {
    case ctTCPIP:
        fields.Host = value("Host", "");
        fields.Port = value("Port", "5002");
        fields.ConnectionTimeout = value("ConnectionTimeout", "20000");
        fields.TCPIPTimeout = value("Timeout", "10000");
        break;
    case ctZelkCommHub:
        fields.HubChannelID = value("HubChannelID", "1");
        fields.HubChannelName = value("HubChannelName", "");
        fields.HubLinkName = value("HubLinkName", "");
        fields.HubTimeout = value("Timeout", "10000");
        fields.ConnectToHubAsMaster = value("ConnectToHubAsMaster", "1") == QLatin1String("1");
        break;
    default: {
        // Calling an empty std::function would throw, so a missing lister counts as one that found
        // nothing and the present port list stays.
        const QStringList found = lister ? lister() : QStringList();
        if (!found.isEmpty())
            fields.SerialPortNames = OrderSerialPorts(found);
        // The ports must be refreshed before this choice. A name not in the list selects the first
        // port: "COM9" among "COM1" to "COM6" gives "COM1". Only an empty list gives -1, and then
        // SerialPortName keeps its text.
        const int port = ChooseItem(fields.SerialPortNames, value("PortName", ""), QString(), false);
        if (port >= 0)
            fields.SerialPortName = fields.SerialPortNames.at(port);
        fields.DataBits = ChooseItem(DataBitsItems(), value("DataBits", "8"), QStringLiteral("8"), false);
        // Speed is kept as text, yet only listed speeds get through: "14400" becomes "9600".
        fields.Speed
            = ItemText(SpeedItems(), ChooseItem(SpeedItems(), value("Speed", "9600"), QStringLiteral("9600"), false));
        fields.Parity = ChooseItem(ParityItems(), value("Parity", "N"), QStringLiteral("N"), true);
        fields.StopBits = ChooseItem(StopBitsItems(), value("StopBits", "1"), QStringLiteral("1"), false);
        const QString flow = value("FlowControl", "N");
        // Matching by first character would not do here, because "H" stands for "RTS / CTS".
        // Letter case counts, and any other value means index 2, "None".
        fields.FlowControl = flow.startsWith(QLatin1Char('H')) ? 1 : flow.startsWith(QLatin1Char('X')) ? 0 : 2;
        fields.ReadTimeout = value("ReadTimeout", "40000");
        fields.WriteTimeout = value("WriteTimeout", "50");
        fields.UseReadBuffer = value("UseReadBuffer", "1") == QLatin1String("1");
        break;
    }
    }
}

QString Build(const TPortConfigFields& fields)
{
    switch (fields.ConnectionType) {
    case ctTCPIP:
        // The arguments go into a single arg call, so a "%1" inside a host or another text is not
        // replaced in turn.
        return QStringLiteral("PortName=%1;Host=%2;Port=%3;ConnectionTimeout=%4;Timeout=%5")
            .arg(
                ConnectionTypes().at(ctTCPIP), fields.Host, fields.Port, fields.ConnectionTimeout, fields.TCPIPTimeout);
    case ctZelkCommHub:
        return QStringLiteral("PortName=%1;HubChannelID=%2;HubChannelName=%3;HubLinkName=%4;Timeout=%5;"
                              "ConnectToHubAsMaster=%6")
            .arg(ConnectionTypes().at(ctZelkCommHub), fields.HubChannelID, fields.HubChannelName, fields.HubLinkName,
                fields.HubTimeout, Flag(fields.ConnectToHubAsMaster));
    default: {
        // Each entry brings its own closing ";", so an index outside the list drops the whole pair
        // and leaves the string well formed.
        static const QStringList flowPairs { QStringLiteral("FlowControl=X;"), QStringLiteral("FlowControl=H;"),
            QStringLiteral("FlowControl=N;") };
        QString result = QStringLiteral("PortName=") + fields.SerialPortName;
        // DataBits is an index, not the number of bits: 4 is written as "8".
        result += QStringLiteral(";DataBits=") + ItemText(DataBitsItems(), fields.DataBits);
        result += QStringLiteral(";Speed=") + fields.Speed;
        // Only the initial is written, "Even" as "E", which Parse matches again by first
        // character. An index of -1 writes an empty value, read back as the default "N".
        result += QStringLiteral(";Parity=") + ItemText(ParityItems(), fields.Parity).left(1);
        result += QStringLiteral(";StopBits=") + ItemText(StopBitsItems(), fields.StopBits) + QLatin1Char(';');
        result += ItemText(flowPairs, fields.FlowControl);
        result += QStringLiteral("ReadTimeout=") + fields.ReadTimeout;
        result += QStringLiteral(";WriteTimeout=") + fields.WriteTimeout;
        result += QStringLiteral(";UseReadBuffer=") + Flag(fields.UseReadBuffer);
        return result;
    }
    }
}

} // namespace Control::PortConfigString
