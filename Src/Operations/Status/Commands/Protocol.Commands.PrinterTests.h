#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

class TDeviceSession;

// The printer's built-in hardware self-tests, one "<code>$t" command each;
// the answer carries the result after "#T".

struct TPrinterTest
{
    const char* Caption; // the list item
    const char* ResultLabel; // the start of the result line
    int Code; // the test number sent
};

namespace Protocol::Commands::PrinterTests {

// The link's read time-out while the tests run: a test may take long
// before the printer answers.
constexpr int RunTimeoutMs = 60000;

// In the order of the list, which is the order they run in.
extern const std::array<TPrinterTest, 27> PrinterTestTable;

// Code in decimal followed by "$t".
QByteArray BuildRunTestCommand(int code);

// "OK", "Błąd" or "Test nie został wykonany" (untranslated).
QString DecodeTestResult(const QString& answer);

// Called with each translated result line as soon as its test is done (it
// may process pending events, so a cancel click is seen).
using TTestResultSink = std::function<void(const QString& line)>;

// Runs the ticked tests (ticked[i] for row i) in table order with the
// session's main link time-out raised to RunTimeoutMs, restored on every
// exit. cancelled is asked before each test; a failure of a test passes on.
void RunTests(TDeviceSession& session, const std::array<bool, 27>& ticked, const std::function<bool()>& cancelled,
    const TTestResultSink& onResult);

} // namespace Protocol::Commands::PrinterTests
