/*
 * Runs the printer's hardware self-tests one after another and turns each answer into a line of
 * text. The table pairs a test number with its caption and result label, and a row's position
 * links it to the caller's array of ticks. For a ticked row RunTests builds the command, exchanges
 * it through the session, decodes the answer and hands the translated line to the sink before it
 * goes on to the next row. The link's time-out is changed for the whole run and put back whether
 * the loop ends, is cancelled or throws.
 */
#include "Protocol.Commands.PrinterTests.h"

#include "Common.Windows1250.h"
#include "Communication.h"
#include "Device.Session.h"
#include "Protocol.Commands.Reads.h"
#include "Translation.h"

namespace Protocol::Commands::PrinterTests {

// clang-format off
const std::array<TPrinterTest, 27> PrinterTestTable = { {
    { TRANSLATABLE("Moduł fiskalny - ROM"), TRANSLATABLE("ROM fiskalnego - "), 1 },
    { TRANSLATABLE("Moduł fiskalny - RAM"), TRANSLATABLE("RAM fiskalnego (szybki) - "), 20 },
    { TRANSLATABLE("Moduł fiskalny - RAM (wolny - PIRNO)"), TRANSLATABLE("RAM fiskalnego (wolny) - "), 6 },
    { TRANSLATABLE("Moduł fiskalny - zegar"), TRANSLATABLE("Zegar czasu rzeczywistego - "), 5 },
    { TRANSLATABLE("Moduł fiskalny - pamięć fiskalna"), TRANSLATABLE("Pamięć fiskalna - "), 7 },
    { TRANSLATABLE("Moduł fiskalny - mechanizm drukujący"), TRANSLATABLE("Mechanizm drukujący - "), 4 },
    { TRANSLATABLE("Moduł fiskalny - akumulator"), TRANSLATABLE("Akumulator - "), 2 },
    { TRANSLATABLE("Moduł fiskalny - wyświetlacz klienta"), TRANSLATABLE("Wyświetlacz klienta - "), 3 },
    { TRANSLATABLE("Moduł aplikacyjny - ROM"), TRANSLATABLE("ROM aplikacyjnego - "), 10 },
    { TRANSLATABLE("Moduł aplikacyjny - RAM"), TRANSLATABLE("RAM aplikacyjnego - "), 9 },
    { TRANSLATABLE("Moduł aplikacyjny - wyświetlacz"), TRANSLATABLE("Wyświetlacz LCD - "), 11 },
    { TRANSLATABLE("Moduł aplikacyjny - klawiatura"), TRANSLATABLE("Klawiatura - "), 12 },
    { TRANSLATABLE("Moduł aplikacyjny - czujnik zwijania"), TRANSLATABLE("Czujnik zwijania - "), 37 },
    { TRANSLATABLE("Moduł aplikacyjny - głośniczek"), TRANSLATABLE("Głośniczek - "), 13 },
    { TRANSLATABLE("Moduł aplikacyjny - diody świecące"), TRANSLATABLE("Diody świecące - "), 14 },
    { TRANSLATABLE("Moduł aplikacyjny - szuflada"), TRANSLATABLE("Szuflada - "), 15 },
    { TRANSLATABLE("Moduł aplikacyjny - zworki"), TRANSLATABLE("Zworki - "), 18 },
    { TRANSLATABLE("Moduł aplikacyjny - sygnały modemowe"), TRANSLATABLE("Sygnały modemowe - "), 19 },
    { TRANSLATABLE("Moduł aplikacyjny - pokrywa (PIRNO)"), TRANSLATABLE("Pokrywa - "), 16 },
    { TRANSLATABLE("Moduł aplikacyjny - stacyjka (PIRNO)"), TRANSLATABLE("Stacyjka - "), 17 },
    { TRANSLATABLE("Moduł aplikacyjny - EEPROM"), TRANSLATABLE("EEPROM - "), 41 },
    { TRANSLATABLE("Moduł aplikacyjny - RS232 - COM1"), TRANSLATABLE("RS232 - COM1 - "), 35 },
    { TRANSLATABLE("Moduł aplikacyjny - RS232 - COM2"), TRANSLATABLE("RS232 - COM2 - "), 31 },
    { TRANSLATABLE("Moduł aplikacyjny - RS232 - COM3"), TRANSLATABLE("RS232 - COM3 - "), 50 },
    { TRANSLATABLE("Moduł aplikacyjny - RS232 - COM4"), TRANSLATABLE("RS232 - COM4 - "), 51 },
    { TRANSLATABLE("Moduł aplikacyjny - podśw. wyśw. obsługi"), TRANSLATABLE("Podświetlenie wyświetlacza obsługi - "), 38 },
    { TRANSLATABLE("Moduł aplikacyjny - podśw. wyśw. klienta"), TRANSLATABLE("Podświetlenie wyświetlacza klienta - "), 39 },
} };
// clang-format on

QByteArray BuildRunTestCommand(int code)
{
    return QByteArray::number(code) + "$t";
}

QString DecodeTestResult(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    // An answer without the marker means that the test did not run, which is reported differently
    // from a test that ran and failed.
    if (!cursor.SkipTo(QStringLiteral("#T")))
        return QStringLiteral(TRANSLATABLE("Test nie został wykonany"));
    const QString result = cursor.TakeTo(QStringLiteral("\x1b"));
    // This check has to come before the one for "0": an empty result does not start with "0" and
    // would otherwise be reported as OK.
    if (result.isEmpty())
        return QStringLiteral(TRANSLATABLE("Test nie został wykonany"));
    // Only the first character decides. "0" gives the error text, while "1" or anything else that
    // does not begin with "0" gives OK.
    if (result.startsWith(QLatin1Char('0')))
        return QStringLiteral(TRANSLATABLE("Błąd"));
    return QStringLiteral(TRANSLATABLE("OK"));
}

void RunTests(TDeviceSession& session, const std::array<bool, 27>& ticked, const std::function<bool()>& cancelled,
    const TTestResultSink& onResult)
{
    TCommunication& link = session.Communication();
    // Read before the new value is set, since both ways out of the loop need the old one.
    const int previousTimeout = link.Timeout();
    link.SetTimeout(RunTimeoutMs);
    try {
        for (std::size_t row = 0; row < PrinterTestTable.size(); ++row) {
            // Asked for unticked rows too, and before the tick is looked at. An empty function
            // means that the run cannot be cancelled. The break leads to the normal restore below
            // the loop.
            if (cancelled && cancelled())
                break;
            // Ticks go by row, not by test number: ticked[1] stands for the second row, which
            // sends code 20.
            if (!ticked[row])
                continue;
            const TPrinterTest& test = PrinterTestTable[row];
            // The answer is taken as received.
            const QString answer
                = Common::Windows1250::Decode(session.SendAndReceive(BuildRunTestCommand(test.Code), true, false));
            // Label and verdict are translated separately and then joined, so the table's labels
            // carry their own " - ", as in "Akumulator - " followed by "OK".
            const QString line = Translate(QString::fromUtf8(test.ResultLabel)) + Translate(DecodeTestResult(answer));
            if (onResult)
                onResult(line);
        }
    } catch (...) {
        // Reached when the exchange, the decoding or the sink throws. The time-out is restored
        // before the exception goes on to the caller, and the remaining ticked tests are not run.
        link.SetTimeout(previousTimeout);
        throw;
    }
    link.SetTimeout(previousTimeout);
}

} // namespace Protocol::Commands::PrinterTests
