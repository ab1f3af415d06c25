/*
 * Collects the printer's recorded serial traffic and prepares it for display and replay. Each
 * answer to a query is parsed into a piece, and pieces are joined into entries of a list that the
 * caller owns. The formatting and replay functions then work on those entries alone. Pieces must
 * be added in the order they were received, because a continuation is attached to whatever entry
 * is last.
 */
#include "Protocol.Commands.TransmissionLog.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.FrameCodec.h"
#include "Protocol.SequenceCodec.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace Protocol::Commands::TransmissionLog {

namespace {

// A TDateTime counts days, the time of day being the fraction: 24 * 60 * 60 * 1000.
constexpr double MillisecondsPerDay = 86400000.0;

int HexDigitValue(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Whole milliseconds since the zero date.
qint64 RoundedMilliseconds(TDateTime value)
{
    const double ms = value * MillisecondsPerDay;
    // A fraction of a day seldom holds a millisecond exactly, so rounding is used where truncation
    // could lose one. Infinite or NaN values give 0, as llround has no defined result for them.
    return std::isfinite(ms) ? qint64(std::llround(ms)) : 0;
}

} // namespace

QByteArray BuildLogQuery(int mode, int port)
{
    // Mode 0 on port 1 gives "0;1?m".
    return QByteArray::number(mode) + ';' + QByteArray::number(port) + "?m";
}

TTransmissionLogEntry ParseLogEntry(const QString& answer)
{
    using Protocol::Commands::Fields::IntOr;
    TTransmissionLogEntry entry;
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("?m")))
        return entry;
    const QString slash = QStringLiteral("/");
    const QString cr = QStringLiteral("\r");
    entry.COMNumber = IntOr(cursor.TakeTo(slash), -1);
    // Only an explicit 0 means the computer sent the data; a missing direction reads as -1 and so
    // counts as sent by the device.
    entry.SentByPC = IntOr(cursor.TakeTo(slash), -1) == 0;
    entry.DateTimeStr = cursor.TakeTo(cr);
    entry.TotalSize = IntOr(cursor.TakeTo(slash), 0);
    entry.DataOffset = IntOr(cursor.TakeTo(slash), 0);
    entry.DataSize = IntOr(cursor.TakeTo(slash), 0);
    if (entry.DataSize > 0)
        entry.HexData = cursor.TakeTo(cr);
    // The total decides, not the size of this piece, so an entry whose piece is empty still
    // counts.
    entry.IsData = entry.TotalSize > 0;
    return entry;
}

TDateTime ParseLogTime(const QString& text)
{
    TDateTime date = 0;
    TDateTime time = 0;
    // Index 11 is the twelfth character, where the hour starts.
    if (!TConverter::TryStrToDate(text, date) || !TConverter::TryStrToTime(text.mid(11), time))
        return 0;
    return Common::Conversions::CombineDateTime(date, time);
}

QString FormatLogTime(TDateTime dateTime)
{
    QDate date(1899, 12, 30);
    int msecOfDay = 0;
    if (!Common::Conversions::DecodeDateTime(dateTime, date, msecOfDay)) {
        // Both values are set again, so the fallback does not depend on what a failed decoding
        // left in them.
        date = QDate(1899, 12, 30);
        msecOfDay = 0;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(msecOfDay);
    return QStringLiteral("%1-%2-%3 %4:%5:%6:%7")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.msec(), 3, 10, QLatin1Char('0'));
}

QString DataToHex(const QByteArray& data)
{
    return Protocol::Commands::Online::BytesToHex(data);
}

QByteArray HexToData(const QString& text)
{
    QByteArray data;
    data.reserve(text.size() / 2);
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigitValue(text.at(i));
        const int low = HexDigitValue(text.at(i + 1));
        // A bad pair still yields a byte, which keeps the bytes after it at their offsets:
        // "1BG141" gives 0x1B, 0, 0x41.
        data.append(high < 0 || low < 0 ? char(0) : char(high * 16 + low));
    }
    return data;
}

bool AddAnswerToLog(QList<TLogEntry>& log, const TTransmissionLogEntry& answer)
{
    if (!answer.IsData)
        return false;
    // Port and direction are not compared with the last entry. A continuation that meets an empty
    // log starts an entry of its own, so its data is kept.
    if (answer.DataOffset != 0 && !log.isEmpty()) {
        log.last().DataRaw += HexToData(answer.HexData);
        return true;
    }
    TLogEntry entry;
    entry.COMNumber = answer.COMNumber;
    entry.SentByPC = answer.SentByPC;
    entry.DateTime = ParseLogTime(answer.DateTimeStr);
    entry.DataRaw = HexToData(answer.HexData);
    log.append(entry);
    return true;
}

QStringList FormatLogEntry(const TLogEntry& entry)
{
    // The size shown is that of the bytes gathered so far, not the total the printer announced.
    return { FormatLogTime(entry.DateTime) + QStringLiteral(" COM") + QString::number(entry.COMNumber)
            + (entry.SentByPC ? QStringLiteral(" W") : QStringLiteral(" R")) + QStringLiteral(" Size=")
            + QString::number(entry.DataRaw.size()),
        Protocol::SequenceCodec::EncodeSequence(entry.DataRaw) };
}

QString FormatLog(const QList<TLogEntry>& log)
{
    QString text;
    for (const TLogEntry& entry : log) {
        const QStringList lines = FormatLogEntry(entry);
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += lines.join(QLatin1Char('\n'));
    }
    return text;
}

bool IsLogRequest(const TLogEntry& entry)
{
    return entry.DataRaw.contains("?m");
}

qint64 ReplayGapMs(const QList<TLogEntry>& log, qsizetype index)
{
    if (index <= 0 || index >= log.size())
        return 0;
    // Each time is rounded before subtracting, and the absolute value keeps the wait from being
    // negative when the later entry has the earlier time.
    return qAbs(RoundedMilliseconds(log.at(index).DateTime) - RoundedMilliseconds(log.at(index - 1).DateTime));
}

QByteArray AwaitedTerminator(const QByteArray& data)
{
    const QByteArray& frameEnd = Protocol::FrameCodec::FrameEnd;
    const qsizetype first = data.indexOf(frameEnd);
    // The test for first >= 0 is needed: for a single byte without a frame end, indexOf gives -1
    // and 1 - 2 is -1 as well. In 10 bytes a first frame end at 8 is returned; one at 3 gives an
    // empty result, even if another closes the data.
    return first >= 0 && first == data.size() - frameEnd.size() ? frameEnd : QByteArray();
}

} // namespace Protocol::Commands::TransmissionLog
