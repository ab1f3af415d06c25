/*
 * Turns a list of transmission log entries into the numbered keys of one INI section and back.
 * Saving gathers the pairs in a list and hands them to the document in one call. Loading takes the
 * section as a list of pairs, indexes it once by field and entry number, then builds the entries
 * by lookup. The size written for an entry is not consulted on loading, where the hexadecimal text
 * alone gives the data.
 */
#include "Protocol.Commands.TransmissionLogFile.h"

#include "Common.IniFile.h"
#include "Protocol.Commands.Fields.h"

#include <QStringView>

#include <vector>

namespace Protocol::Commands::TransmissionLogFile {

namespace {

namespace LogCommands = Protocol::Commands::TransmissionLog;

const QString CountKey = QStringLiteral("Count");
const QString DateKey = QStringLiteral("Date");
const QString PortKey = QStringLiteral("Port");
const QString SizeKey = QStringLiteral("Size");
const QString DirectionKey = QStringLiteral("Direction");
const QString LogKey = QStringLiteral("Log");

// The keys of a log section found in one pass, as the INI document would
// find each of them: names compared ignoring case, the first of equal names
// winning, an entry's index in decimal digits without a leading zero.
class TLogSectionKeys
{
public:
    enum TField
    {
        fDate,
        fPort,
        fDirection,
        fLog,
        FieldCount
    };

    explicit TLogSectionKeys(const QList<QPair<QString, QString>>& values)
        : FValues(values)
    {
        // Indexes from the number of keys up are never read.
        const qsizetype limit = values.size();
        // Each field gets one slot per pair of the section, -1 standing for a key not found, so a
        // later lookup needs no search.
        for (std::vector<qsizetype>& slots : FSlots)
            slots.assign(size_t(limit), -1);
        const QString prefixes[FieldCount] = { DateKey, PortKey, DirectionKey, LogKey };
        for (qsizetype i = 0; i < limit; ++i) {
            const QString& key = values.at(i).first;
            if (key.compare(CountKey, Qt::CaseInsensitive) == 0) {
                if (FCount < 0)
                    FCount = i;
                continue;
            }
            for (int field = 0; field < FieldCount; ++field) {
                if (!key.startsWith(prefixes[field], Qt::CaseInsensitive))
                    continue;
                // In a section of 11 pairs "Port3" gives index 3, while "Port11" reaches the limit
                // and gives -1.
                const qsizetype index = ParseIndex(QStringView(key).mid(prefixes[field].size()), limit);
                if (index >= 0 && FSlots[field][size_t(index)] < 0)
                    FSlots[field][size_t(index)] = i;
                // None of the four prefixes begins another, so a key that matched one cannot
                // belong to a later field, even when its index was refused.
                break;
            }
        }
    }

    QString Count() const { return FCount < 0 ? QString() : FValues.at(FCount).second; }
    QString Value(TField field, qsizetype index, const QString& defaultValue = QString()) const
    {
        // The index is not checked here: it must be at least 0 and below the number of pairs,
        // which the bound on the count in LoadLog ensures.
        const qsizetype at = FSlots[field][size_t(index)];
        return at < 0 ? defaultValue : FValues.at(at).second;
    }

private:
    // The index below limit that the digits spell; -1 for anything else.
    static qsizetype ParseIndex(QStringView digits, qsizetype limit)
    {
        // Eighteen digits cannot overflow a 64-bit index in the loop below. A lone "0" passes,
        // "00" and "07" do not.
        if (digits.isEmpty() || digits.size() > 18 || (digits.size() > 1 && digits.front() == u'0'))
            return -1;
        qsizetype index = 0;
        for (const QChar ch : digits) {
            if (ch < u'0' || ch > u'9')
                return -1;
            index = index * 10 + (ch.unicode() - u'0');
        }
        return index < limit ? index : -1;
    }

    // Held by reference, so the list given to the constructor must outlive this object, as the
    // local list in LoadLog does.
    const QList<QPair<QString, QString>>& FValues;
    qsizetype FCount = -1;
    std::vector<qsizetype> FSlots[FieldCount];
};

} // namespace

QString LogSectionName(const QList<TLogEntry>& log)
{
    if (log.isEmpty())
        return {};
    // Two logs whose first entries share the displayed time and the port get the same section
    // name.
    return LogCommands::FormatLogTime(log.first().DateTime) + QStringLiteral(" COM")
        + QString::number(log.first().COMNumber);
}

void SaveLog(TIniFile& file, const QList<TLogEntry>& log)
{
    if (log.isEmpty())
        return;
    QList<QPair<QString, QString>> values;
    // One "Count" and five keys an entry: a log of two entries makes 11 pairs.
    values.reserve(1 + 5 * log.size());
    values.append({ CountKey, QString::number(log.size()) });
    for (qsizetype i = 0; i < log.size(); ++i) {
        const TLogEntry& entry = log.at(i);
        const QString index = QString::number(i);
        values.append({ DateKey + index, LogCommands::FormatLogTime(entry.DateTime) });
        values.append({ PortKey + index, QString::number(entry.COMNumber) });
        values.append({ SizeKey + index, QString::number(entry.DataRaw.size()) });
        // The stored value is the reverse of the flag: 0 stands for data sent by the PC, which is
        // what LoadLog compares with.
        values.append({ DirectionKey + index, entry.SentByPC ? QStringLiteral("0") : QStringLiteral("1") });
        values.append({ LogKey + index, LogCommands::DataToHex(entry.DataRaw) });
    }
    file.WriteSectionValues(LogSectionName(log), values);
}

QList<TLogEntry> LoadLog(const TIniFile& file, const QString& section)
{
    using Protocol::Commands::Fields::IntOr;
    const QList<QPair<QString, QString>> pairs = file.ReadSectionValues(section);
    const TLogSectionKeys keys(pairs);
    // With 11 pairs a "Count" of 1000 becomes 11 and one of -3 becomes 0, which also keeps the
    // index of each lookup inside the slots.
    const qsizetype count = qBound(qsizetype(0), qsizetype(IntOr(keys.Count(), 0)), pairs.size());
    QList<TLogEntry> log;
    log.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        TLogEntry entry;
        entry.DateTime = LogCommands::ParseLogTime(keys.Value(TLogSectionKeys::fDate, i));
        entry.COMNumber = IntOr(keys.Value(TLogSectionKeys::fPort, i), 0);
        entry.SentByPC = IntOr(keys.Value(TLogSectionKeys::fDirection, i, QStringLiteral("0")), 0) == 0;
        entry.DataRaw = LogCommands::HexToData(keys.Value(TLogSectionKeys::fLog, i));
        log.append(entry);
    }
    return log;
}

} // namespace Protocol::Commands::TransmissionLogFile
