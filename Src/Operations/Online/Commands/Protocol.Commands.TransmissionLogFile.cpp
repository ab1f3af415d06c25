#include "Protocol.Commands.TransmissionLogFile.h"

#include "Common.IniFile.h"
#include "Protocol.Commands.Fields.h"

#include <QHash>

namespace Protocol::Commands::TransmissionLogFile {

namespace {

using namespace Protocol::Commands::TransmissionLog;

const QString CountKey = QStringLiteral("Count");
const QString DateKey = QStringLiteral("Date");
const QString PortKey = QStringLiteral("Port");
const QString SizeKey = QStringLiteral("Size");
const QString DirectionKey = QStringLiteral("Direction");
const QString LogKey = QStringLiteral("Log");

// The section's values by key, looked up ignoring case; the first of equal
// keys wins, as in the INI document itself.
class TSectionValues
{
public:
    explicit TSectionValues(const QList<QPair<QString, QString>>& values)
    {
        FValues.reserve(values.size());
        for (qsizetype i = values.size(); i-- > 0;)
            FValues.insert(values.at(i).first.toCaseFolded(), values.at(i).second);
    }

    QString Value(const QString& key, qsizetype index, const QString& defaultValue = QString()) const
    {
        return FValues.value((key + QString::number(index)).toCaseFolded(), defaultValue);
    }
    QString Value(const QString& key) const { return FValues.value(key.toCaseFolded()); }

private:
    QHash<QString, QString> FValues;
};

} // namespace

QString LogSectionName(const QList<TLogEntry>& log)
{
    if (log.isEmpty())
        return {};
    return FormatLogTime(log.first().DateTime) + QStringLiteral(" COM") + QString::number(log.first().COMNumber);
}

void SaveLog(TIniFile& file, const QList<TLogEntry>& log)
{
    if (log.isEmpty())
        return;
    QList<QPair<QString, QString>> values;
    values.reserve(1 + 5 * log.size());
    values.append({ CountKey, QString::number(log.size()) });
    for (qsizetype i = 0; i < log.size(); ++i) {
        const TLogEntry& entry = log.at(i);
        const QString index = QString::number(i);
        values.append({ DateKey + index, FormatLogTime(entry.DateTime) });
        values.append({ PortKey + index, QString::number(entry.COMNumber) });
        values.append({ SizeKey + index, QString::number(entry.DataRaw.size()) });
        values.append({ DirectionKey + index, entry.SentByPC ? QStringLiteral("0") : QStringLiteral("1") });
        values.append({ LogKey + index, DataToHex(entry.DataRaw) });
    }
    file.WriteSectionValues(LogSectionName(log), values);
}

QList<TLogEntry> LoadLog(const TIniFile& file, const QString& section)
{
    using Protocol::Commands::Fields::IntOr;
    const QList<QPair<QString, QString>> pairs = file.ReadSectionValues(section);
    const TSectionValues values(pairs);
    const qsizetype count = qBound(qsizetype(0), qsizetype(IntOr(values.Value(CountKey), 0)), pairs.size());
    QList<TLogEntry> log;
    log.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        TLogEntry entry;
        entry.DateTime = ParseLogTime(values.Value(DateKey, i));
        entry.COMNumber = IntOr(values.Value(PortKey, i), 0);
        entry.SentByPC = IntOr(values.Value(DirectionKey, i, QStringLiteral("0")), 0) == 0;
        entry.DataRaw = HexToData(values.Value(LogKey, i));
        log.append(entry);
    }
    return log;
}

} // namespace Protocol::Commands::TransmissionLogFile
