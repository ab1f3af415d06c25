// Runs the self-test result decoder over arbitrary answers: it may not raise
// and always names one of its three results.
#include "Common.Windows1250.h"
#include "Protocol.Commands.PrinterTests.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Input: one byte (unused, so the seeds match the other targets), then the
// answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const QString result = Protocol::Commands::PrinterTests::DecodeTestResult(answer);
    if (result != QLatin1String("OK") && result != QString::fromUtf8("Błąd")
        && result != QString::fromUtf8("Test nie został wykonany"))
        std::abort();
    return 0;
}
