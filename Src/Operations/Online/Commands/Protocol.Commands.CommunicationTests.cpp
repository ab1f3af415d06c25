/*
 * Holds the calculations and byte sequences behind the link tests, without any input or output of
 * its own. Probe times are accumulated one by one, and the summary derives the average from their
 * sum and count only when it is asked for.
 */
#include "Protocol.Commands.CommunicationTests.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"

namespace Protocol::Commands::CommunicationTests {

namespace {

constexpr int ProgressEvery = 50;

} // namespace

int RepetitionCount(const QString& text)
{
    const int count = Protocol::Commands::Fields::IntOr(text.trimmed(), 1);
    return count > 0 ? count : 1;
}

qint64 RoundHalfToEven(qint64 sum, qint64 count)
{
    if (count <= 0)
        return 0;
    // Division truncates toward zero, so a negative remainder is shifted to make the quotient a
    // floor. For example, 5 / 2 gives 2 remainder 1, a tie that stays at the even 2, while 7 / 2
    // goes from 3 to 4; -3 / 2 becomes -2 remainder 1 and stays -2.
    qint64 quotient = sum / count;
    qint64 remainder = sum % count;
    if (remainder < 0) {
        --quotient;
        remainder += count;
    }
    if (2 * remainder > count || (2 * remainder == count && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

void TMeasurementStatistics::AddProbe(int ms)
{
    if (ms < 0) {
        ++FNoAnswer;
        return;
    }
    ++FOk;
    // The starting values, the largest int and 0, let the first answered probe set both limits,
    // even at 0 ms.
    if (ms <= FMin)
        FMin = ms;
    if (ms >= FMax)
        FMax = ms;
    FSum += ms;
}

QString TMeasurementStatistics::AttemptLine(int attempt, int ms)
{
    if (ms < 0)
        return Common::Format(Translate("Próba %d: brak odpowiedzi"), attempt);
    return Common::Format(Translate("Próba %d: %d ms"), attempt, ms);
}

QStringList TMeasurementStatistics::SummaryLines() const
{
    QStringList lines { QString() };
    if (FOk == 0)
        lines << Translate("Wykonano: 0 (brak poprawnych pomiarów)");
    else
        lines << Common::Format(Translate("Wykonano: %d, min: %d ms, średnia: %d ms, maks: %d ms"), FOk, FMin,
            RoundHalfToEven(FSum, FOk), FMax);
    if (FNoAnswer > 0)
        lines << Common::Format(Translate("Bez odpowiedzi: %d"), FNoAnswer);
    return lines;
}

bool IsProgressPass(int pass, int count)
{
    // A run of 120 passes reports at 50, 100 and 120.
    return pass == count || pass % ProgressEvery == 0;
}

qint64 AveragePassMs(qint64 elapsedMs, int passes)
{
    return passes > 0 ? elapsedMs / passes : 0;
}

QByteArray BuildPrintoutTestOpening()
{
    return "0;200;0$w";
}

QByteArray BuildPrintoutTestLine(int line)
{
    // A hex escape takes in every hex digit after it, so text starting with one must not directly
    // follow \xA8 in the same literal.
    return "200;0;0;0;0;0;0$w" + QByteArrayLiteral("Test linii ") + QByteArray::number(line) + " wydruku"
        + QByteArray(8, '\r') + "\xA8\r\xA8\r\xA8\r";
}

QByteArray BuildPrintoutTestClosing()
{
    return "1;200;0;0$w";
}

} // namespace Protocol::Commands::CommunicationTests
