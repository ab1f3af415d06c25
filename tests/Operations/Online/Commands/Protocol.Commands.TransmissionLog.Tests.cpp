// The printer's transmission log: its answers, time stamps, display, replay
// plan and ".log" sections.
#include "Protocol.Commands.TransmissionLog.h"

#include "Common.IniFile.h"
#include "Protocol.Commands.TransmissionLogFile.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <cmath>
#include <limits>

using namespace Protocol::Commands::TransmissionLog;
using namespace Protocol::Commands::TransmissionLogFile;

namespace {

TDateTime LogMoment(int year, int month, int day, int hour, int minute, int second, int ms)
{
    TDateTime date = 0;
    TDateTime time = 0;
    EXPECT_TRUE(Common::Conversions::TryEncodeDate(year, month, day, date));
    EXPECT_TRUE(Common::Conversions::TryEncodeTime(hour, minute, second, ms, time));
    return Common::Conversions::CombineDateTime(date, time);
}

TLogEntry Entry(const QByteArray& data, bool sentByPC, TDateTime time, int port = 1)
{
    TLogEntry entry;
    entry.COMNumber = port;
    entry.SentByPC = sentByPC;
    entry.DateTime = time;
    entry.DataRaw = data;
    return entry;
}

TEST(TransmissionLog, QueriesAndAnswers)
{
    EXPECT_EQ(BuildLogQuery(0, 1), QByteArray("0;1?m"));
    EXPECT_EQ(BuildLogQuery(1, 16), QByteArray("1;16?m"));
    EXPECT_EQ(BuildLogQuery(2, 3), QByteArray("2;3?m"));

    const struct
    {
        const char* Answer;
        bool IsData;
        int Port;
        bool SentByPC;
        const char* Time;
        int Total, Offset, Size;
        const char* Hex;
    } cases[] = {
        { "?m3/0/2024-05-06 07:08:09:010\r10/0/4/1B50233F\r", true, 3, true, "2024-05-06 07:08:09:010", 10, 0, 4,
            "1B50233F" },
        { "?m3/1/t\r10/4/2/AB", true, 3, false, "t", 10, 4, 2, "AB" }, // a continuation, its CR missing
        { "?m2/7/t\r1/0/1/41\r", true, 2, false, "t", 1, 0, 1, "41" }, // any direction but 0 is the device's
        { "junk 1;2?m16/0/t\r5/0/0/ABCD\r", true, 16, true, "t", 5, 0, 0, "" }, // no piece, no data read
        { "?m1/0/\r0/0/0/", false, 1, true, "", 0, 0, 0, "" }, // the end of the log
        { "?mX/Y/t\rZ/-/ /", false, -1, false, "t", 0, 0, 0, "" }, // fields that are no numbers
        { "?m1/0/t\r-5/0/1/41\r", false, 1, true, "t", -5, 0, 1, "41" },
        { "#m1/0/t\r5/0/1/41\r", false, -1, false, "", 0, 0, 0, "" }, // no marker, nothing read
        { "", false, -1, false, "", 0, 0, 0, "" },
    };
    for (const auto& c : cases) {
        const TTransmissionLogEntry entry = ParseLogEntry(QString::fromLatin1(c.Answer));
        SCOPED_TRACE(c.Answer);
        EXPECT_EQ(entry.IsData, c.IsData);
        EXPECT_EQ(entry.COMNumber, c.Port);
        EXPECT_EQ(entry.SentByPC, c.SentByPC);
        EXPECT_EQ(entry.DateTimeStr, QString::fromLatin1(c.Time));
        EXPECT_EQ(entry.TotalSize, c.Total);
        EXPECT_EQ(entry.DataOffset, c.Offset);
        EXPECT_EQ(entry.DataSize, c.Size);
        EXPECT_EQ(entry.HexData, QString::fromLatin1(c.Hex));
    }
}

TEST(TransmissionLog, TimeStampsAtFixedPositions)
{
    const TDateTime moment = LogMoment(2024, 5, 6, 7, 8, 9, 10);
    const struct
    {
        const char* Text;
        TDateTime Expected;
    } cases[] = {
        { "2024-05-06 07:08:09:010", moment },
        { "2024x05x06x07x08x09x010 and more", moment }, // the separators are not looked at
        { "2024-05-06 07:08:09,010", moment },
        { "1899-12-30 00:00:00:000", 0 },
        { "2024-02-30 07:08:09:010", 0 }, // no such day
        { "2024-05-06 24:00:00:000", 0 }, // no such time
        { "2024-05-06 07:08:09", 0 }, // no milliseconds
        { "2024-05-06 07:08:09:01", LogMoment(2024, 5, 6, 7, 8, 9, 1) }, // a short piece still counts
        { "20x4-05-06 07:08:09:010", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseLogTime(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
}

TEST(TransmissionLog, TimesAreShownWithColonsWhateverTheLocale)
{
    const QLocale previous;
    // Finnish writes times with "." between the fields.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(FormatLogTime(LogMoment(2024, 5, 6, 7, 8, 9, 10)), "2024-05-06 07:08:09:010");
    EXPECT_EQ(FormatLogTime(LogMoment(2024, 12, 31, 23, 59, 59, 999)), "2024-12-31 23:59:59:999");
    EXPECT_EQ(FormatLogTime(0), "1899-12-30 00:00:00:000");
    EXPECT_EQ(FormatLogTime(std::numeric_limits<double>::quiet_NaN()), "1899-12-30 00:00:00:000");
    EXPECT_EQ(FormatLogTime(1e9), "1899-12-30 00:00:00:000") << "beyond the year 9999";
    QLocale::setDefault(previous);
}

TEST(TransmissionLog, HexadecimalData)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    EXPECT_EQ(HexToData(DataToHex(all)), all);
    EXPECT_EQ(DataToHex("\x1b\\\xff"), "1B5CFF");
    const struct
    {
        const char* Text;
        QByteArray Data;
    } cases[] = {
        { "", "" },
        { "1b5C", "\x1b\\" },
        { "G1AB", QByteArray("\x00\xAB", 2) }, // a pair that is no number is byte 0
        { "ABC", "\xAB" }, // an odd character at the end is ignored
        { "0x41", QByteArray("\x00\x41", 2) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToData(QString::fromLatin1(c.Text)), c.Data) << c.Text;
}

TEST(TransmissionLog, AnswersBuildEntriesPieceByPiece)
{
    QList<TLogEntry> log;
    const auto add
        = [&](const char* answer) { return AddAnswerToLog(log, ParseLogEntry(QString::fromLatin1(answer))); };
    // A continuation while the log is empty starts an entry of its own.
    EXPECT_TRUE(add("?m2/1/2024-05-06 07:08:09:010\r4/2/2/4344\r"));
    EXPECT_TRUE(add("?m1/0/2024-05-06 07:08:10:000\r6/0/4/1B502373\r"));
    EXPECT_TRUE(add("?m1/1/1999-01-01 00:00:00:000\r6/4/2/3132\r"));
    EXPECT_FALSE(add("?m1/0/\r0/0/0/"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0), Entry("CD", false, LogMoment(2024, 5, 6, 7, 8, 9, 10), 2));
    // Only the first piece gives the entry its time and direction.
    EXPECT_EQ(log.at(1), Entry("\x1bP#s12", true, LogMoment(2024, 5, 6, 7, 8, 10, 0), 1));

    EXPECT_EQ(FormatLogEntry(log.at(1)), QStringList({ "2024-05-06 07:08:10:000 COM1 W Size=6", "<ESC>P#s12" }));
    EXPECT_EQ(FormatLog(log),
        "2024-05-06 07:08:09:010 COM2 R Size=2\nCD\n2024-05-06 07:08:10:000 COM1 W Size=6\n"
        "<ESC>P#s12");
    EXPECT_EQ(FormatLog({}), QString());
}

TEST(TransmissionLog, ReplayPlan)
{
    const TDateTime start = LogMoment(2024, 5, 6, 7, 8, 9, 0);
    const double ms = 1.0 / 86400000.0;
    const QList<TLogEntry> log = {
        Entry("\x1bP#s\x1b\\", true, start),
        Entry("0;1?m", true, start + 250 * ms), // the device's record of a log request
        Entry("x", false, start + 100 * ms), // before the entry it follows
        Entry("y", true, start + 100.4 * ms), // within a millisecond
        Entry("z", true, 0), // a time stamp that could not be read
    };
    EXPECT_FALSE(IsLogRequest(log.at(0)));
    EXPECT_TRUE(IsLogRequest(log.at(1)));
    const qint64 gaps[] = { 0, 250, 150, 0, qint64(std::llround(start * 86400000.0)) + 100 };
    for (int i = 0; i < log.size(); ++i)
        EXPECT_EQ(ReplayGapMs(log, i), gaps[i]) << i;
    EXPECT_EQ(ReplayGapMs(log, 5), 0);

    const struct
    {
        QByteArray Data;
        QByteArray Terminator;
    } cases[] = {
        { "\x1bP#S12AB\x1b\\", "\x1b\\" }, // a frame: up to the next ESC "\"
        { "\x1b\\", "\x1b\\" },
        { "\x1bPa\x1b\\b", "" }, // ESC "\" in the middle: by length
        { "\x1b\\\x1b\\", "" }, // the first one does not end it
        { "abc", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AwaitedTerminator(c.Data), c.Terminator) << c.Data.toHex().toStdString();
}

TEST(TransmissionLogFile, SectionsRoundTripAndKeepTheirNeighbours)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QList<TLogEntry> log = {
        Entry("\x1bP#s\x1b\\", true, LogMoment(2024, 5, 6, 7, 8, 9, 10), 3),
        Entry(all, false, LogMoment(2024, 5, 6, 7, 8, 9, 999), 3),
        Entry("", true, 0, 16),
    };
    TIniFile file;
    file.SetText("[Inny log]\r\nCount=1\r\n; a note\r\n");
    SaveLog(file, log);
    SaveLog(file, {});
    EXPECT_EQ(file.ReadSections(), QStringList({ "Inny log", "2024-05-06 07:08:09:010 COM3" }));
    const QString section = LogSectionName(log);
    EXPECT_EQ(file.ReadSection(section).mid(0, 7),
        QStringList({ "Count", "Date0", "Port0", "Size0", "Direction0", "Log0", "Date1" }));
    EXPECT_EQ(file.ReadString(section, "Count", ""), "3");
    EXPECT_EQ(file.ReadString(section, "Log0", ""), "1B5023731B5C");
    EXPECT_EQ(file.ReadString(section, "Size1", ""), "256");
    EXPECT_EQ(file.ReadString(section, "Direction1", ""), "1");
    EXPECT_EQ(file.ReadString(section, "Date2", ""), "1899-12-30 00:00:00:000");
    EXPECT_TRUE(file.Text().startsWith("[Inny log]\r\nCount=1\r\n; a note\r\n"));

    TIniFile again;
    again.SetBytes(file.ToBytes());
    EXPECT_EQ(LoadLog(again, section), log);

    // A shorter log saved over it leaves the longer one's last keys unread.
    SaveLog(file, log.mid(0, 1));
    EXPECT_EQ(LoadLog(file, section), log.mid(0, 1));
    EXPECT_EQ(file.ReadString(section, "Count", ""), "1");
    EXPECT_TRUE(file.ValueExists(section, "Log2"));
}

TEST(TransmissionLogFile, LoadsNoMoreEntriesThanTheSectionHasKeys)
{
    const struct
    {
        const char* Text;
        qsizetype Entries;
    } cases[] = {
        { "[L]\r\nDate0=2024-05-06 07:08:09:010\r\n", 0 }, // no Count
        { "[L]\r\nCount=-4\r\nLog0=41\r\n", 0 },
        { "[L]\r\nCount=x\r\nLog0=41\r\n", 0 },
        { "[L]\r\nCount=2147483647\r\nLog0=41\r\nLog1=42\r\n", 3 },
        { "[L]\r\ncount=1\r\nLOG0=41\r\nlog0=42\r\n", 1 },
    };
    for (const auto& c : cases) {
        TIniFile file;
        file.SetText(QString::fromLatin1(c.Text));
        const QList<TLogEntry> log = LoadLog(file, "l");
        EXPECT_EQ(log.size(), c.Entries) << c.Text;
    }

    // Missing keys: the zero time, port 0, written to the device, no data.
    TIniFile file;
    // "Log01" is no key of entry 1: the document looks up "Log1".
    file.SetText("[L]\r\nCount=2147483647\r\nLOG0=41\r\nlog0=42\r\nDirection1=x\r\nPort1=7\r\nLog01=43\r\n");
    const QList<TLogEntry> log = LoadLog(file, "L");
    ASSERT_EQ(log.size(), 6);
    EXPECT_EQ(log.at(0), Entry("A", true, 0, 0)) << "the first of equal keys wins";
    EXPECT_EQ(log.at(1), Entry("", true, 0, 7));
    EXPECT_EQ(LoadLog(file, "no such section"), QList<TLogEntry>());
}

} // namespace
