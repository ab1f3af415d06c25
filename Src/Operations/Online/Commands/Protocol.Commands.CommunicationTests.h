#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <limits>

// The link tests: timed status probes with their statistics, repeated DLE
// and ENQ queries, and a non-fiscal printout sent line by line. Pure
// functions.
namespace Protocol::Commands::CommunicationTests {

// The trimmed text as a decimal number; 1 when it is none or not above 0.
int RepetitionCount(const QString& text);

// sum / count rounded to the nearest integer, halves to the even one; 0 for
// no count.
qint64 RoundHalfToEven(qint64 sum, qint64 count);

// The probe times of a measurement and the lines that sum them up.
class TMeasurementStatistics
{
public:
    // A time in whole milliseconds, or a negative one for a probe that got
    // no answer.
    void AddProbe(int ms);

    int Ok() const { return FOk; }
    int NoAnswer() const { return FNoAnswer; }

    // "Próba %d: %d ms", or "Próba %d: brak odpowiedzi" for a negative time;
    // translated.
    static QString AttemptLine(int attempt, int ms);
    // After an empty line, "Wykonano: %d, min: %d ms, średnia: %d ms, maks:
    // %d ms" (or "Wykonano: 0 (brak poprawnych pomiarów)" without a good
    // probe) and, when probes got no answer, "Bez odpowiedzi: %d";
    // translated.
    QStringList SummaryLines() const;

private:
    int FOk = 0;
    int FNoAnswer = 0;
    int FMin = std::numeric_limits<int>::max();
    int FMax = 0;
    qint64 FSum = 0;
};

// The status test shows its progress after every fiftieth pass and the last.
bool IsProgressPass(int pass, int count);
// Milliseconds a pass, rounded down; 0 before the first pass.
qint64 AveragePassMs(qint64 elapsedMs, int passes);

// The printout test: the non-fiscal printout 200 opened, one line of text
// with its eight CR and three A8 bytes (each followed by CR, sent as they are
// whatever the output code page), and the printout closed.
QByteArray BuildPrintoutTestOpening();
QByteArray BuildPrintoutTestLine(int line);
QByteArray BuildPrintoutTestClosing();

} // namespace Protocol::Commands::CommunicationTests
