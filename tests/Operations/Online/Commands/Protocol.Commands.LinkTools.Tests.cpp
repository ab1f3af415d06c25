// The modem-line commands and the link tests' statistics and printout.
#include "Protocol.Commands.CommunicationTests.h"
#include "Protocol.Commands.ModemLines.h"

#include "TestValues.h"

#include <gtest/gtest.h>

namespace {

using namespace Protocol::Commands;

TEST(ModemLines, CommandsAndStateMasks)
{
    EXPECT_EQ(ModemLines::BuildSetLinesCommand(3, 9, 2), QByteArray("0;3^m9/2/"));
    EXPECT_EQ(ModemLines::BuildSetLinesCommand(2, 0, 0), QByteArray("0;2^m0/0/"));
    EXPECT_EQ(ModemLines::BuildReadLinesCommand(2), QByteArray("1;2^m0/0/"));
    const struct
    {
        const char* Answer;
        int Mask;
    } cases[] = {
        { "^m5/", 5 },
        { "1;2^m15/0/", 15 },
        { "^m5", 5 },
        { "^m/3/", 0 },
        { "^mx/", 0 },
        { "5/", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModemLines::ParseLines(QString::fromLatin1(c.Answer)), c.Mask) << c.Answer;
}

TEST(CommunicationTests, RepetitionsAndRounding)
{
    const struct
    {
        const char* Text;
        int Count;
    } repetitions[] = { { "10", 10 }, { " 7 ", 7 }, { "0", 1 }, { "-3", 1 }, { "x", 1 }, { "", 1 } };
    for (const auto& c : repetitions)
        EXPECT_EQ(CommunicationTests::RepetitionCount(QString::fromLatin1(c.Text)), c.Count) << c.Text;

    const struct
    {
        qint64 Sum, Count, Average;
    } averages[] = { { 25, 2, 12 }, { 27, 2, 14 }, { 43, 3, 14 }, { 44, 3, 15 }, { 7, 2, 4 }, { 5, 2, 2 }, { 0, 5, 0 },
        { 9, 0, 0 } };
    for (const auto& c : averages)
        EXPECT_EQ(CommunicationTests::RoundHalfToEven(c.Sum, c.Count), c.Average) << c.Sum << "/" << c.Count;
}

TEST(CommunicationTests, MeasurementLines)
{
    using CommunicationTests::TMeasurementStatistics;
    const struct
    {
        QList<int> Times;
        QStringList Summary;
    } cases[] = {
        { { 12, 15, 16 }, { "", U("Wykonano: 3, min: 12 ms, średnia: 14 ms, maks: 16 ms") } },
        { { 12, 13 }, { "", U("Wykonano: 2, min: 12 ms, średnia: 12 ms, maks: 13 ms") } },
        { { 13, 14 }, { "", U("Wykonano: 2, min: 13 ms, średnia: 14 ms, maks: 14 ms") } },
        { { 0, -1, 9 }, { "", U("Wykonano: 2, min: 0 ms, średnia: 4 ms, maks: 9 ms"), U("Bez odpowiedzi: 1") } },
        { { -1, -1, -1 }, { "", U("Wykonano: 0 (brak poprawnych pomiarów)"), U("Bez odpowiedzi: 3") } },
        { {}, { "", U("Wykonano: 0 (brak poprawnych pomiarów)") } },
    };
    for (const auto& c : cases) {
        TMeasurementStatistics statistics;
        for (const int ms : c.Times)
            statistics.AddProbe(ms);
        EXPECT_EQ(statistics.SummaryLines(), c.Summary);
    }
    EXPECT_EQ(TMeasurementStatistics::AttemptLine(2, 15), U("Próba 2: 15 ms"));
    EXPECT_EQ(TMeasurementStatistics::AttemptLine(3, -1), U("Próba 3: brak odpowiedzi"));
}

TEST(CommunicationTests, ProgressAndPrintout)
{
    QList<int> shown;
    for (int pass = 1; pass <= 120; ++pass)
        if (CommunicationTests::IsProgressPass(pass, 120))
            shown << pass;
    EXPECT_EQ(shown, QList<int>({ 50, 100, 120 }));
    EXPECT_EQ(CommunicationTests::AveragePassMs(99, 50), 1);
    EXPECT_EQ(CommunicationTests::AveragePassMs(99, 0), 0);

    EXPECT_EQ(CommunicationTests::BuildPrintoutTestOpening(), QByteArray("0;200;0$w"));
    EXPECT_EQ(CommunicationTests::BuildPrintoutTestLine(12),
        QByteArray("200;0;0;0;0;0;0$wTest linii 12 wydruku\r\r\r\r\r\r\r\r\xA8\r\xA8\r\xA8\r"));
    EXPECT_EQ(CommunicationTests::BuildPrintoutTestClosing(), QByteArray("1;200;0;0$w"));
}

} // namespace
