#include "Protocol.Commands.AppStatus.h"
#include "Protocol.Commands.NetworkInterfaceState.h"
#include "Protocol.Commands.PrintoutTransmission.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Printer answers of the status area's reads, read as Windows-1250 would
// give them (one character per byte), and printout files loaded for sending.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString answer = QString::fromLatin1(bytes);

    using namespace Protocol::Commands;
    for (int type = -1; type <= 3; ++type) {
        const QStringList lines = NetworkInterfaceState::DecodeAnswer(type, answer);
        if (lines.size() != 1 && lines.size() != 2)
            std::abort();
    }
    // Fixed lines plus at most three options each.
    const qsizetype application = AppStatus::DecodeApplicationAnswer(answer).size();
    if (application < 5 || application > 8)
        std::abort();
    const qsizetype status = AppStatus::DecodeStatusAnswer(answer).size();
    if (status < 5 || status > 8)
        std::abort();

    const QStringList lines = PrintoutTransmission::DecodePrintoutLines(bytes);
    if (PrintoutTransmission::BuildLineCommands(QStringLiteral("20"), lines, 0).size() != lines.size())
        std::abort();
    return 0;
}
