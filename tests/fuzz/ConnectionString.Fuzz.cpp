/*
 * Runs the connection-string readers over arbitrary text. Raw values are checked for leftover
 * separators and blanks, and an allowed peer is parsed, printed and parsed again. Readers called
 * directly must not raise at all, while those passed through Read may raise EConvertError.
 */
#include "Common.Exception.h"
#include "Communication.Config.Utils.h"
#include "Communication.Socket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Communication::Config::Utils;

namespace {

// A reader may only fail with the conversion error.
template <typename Reader> void Read(Reader reader, const QString& config)
{
    // Any other exception type passes through and fails the run.
    try {
        (void)reader(config);
    } catch (const EConvertError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString config = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* key : { "PortName", "Host", "Speed", "Listen", "InputCodePage" }) {
        const QString value = ReadConfigValue(config, QLatin1String(key), QString());
        // The empty test comes first because front() and back() need at least one character; codes
        // up to 0x20 count as blank.
        const bool untrimmed = !value.isEmpty() && (value.front().unicode() <= 0x20 || value.back().unicode() <= 0x20);
        if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('|')) || untrimmed)
            abort();
    }
    (void)GetPortName(config);
    (void)GetHost(config);
    (void)GetParity(config);
    (void)GetFlowControl(config);
    (void)IsListenMode(config);
    // An allowed peer that reads as an address reads back the same from its
    // dotted form.
    quint32 address = 0;
    if (Communication::Socket::ParseIPv4(GetAllowedPeer(config), address)) {
        // The highest byte is written first: 0x0A0B0C0D gives the parts 10, 11, 12 and 13.
        const QString dotted = QStringLiteral("%1.%2.%3.%4")
                                   .arg(address >> 24)
                                   .arg((address >> 16) & 0xFF)
                                   .arg((address >> 8) & 0xFF)
                                   .arg(address & 0xFF);
        quint32 again = 0;
        if (!Communication::Socket::ParseIPv4(dotted, again) || again != address)
            abort();
    }
    (void)IsSerialConnection(config);
    (void)GetInputCodePage(config);
    (void)GetOutputCodePage(config);
    // Read is a template and takes a reader of any return type, whereas the braced list below
    // needs all its readers to share one type.
    Read(GetStopBits, config);
    for (auto reader : { GetBaudRate, GetDataBits, GetReadTimeout, GetWriteTimeout, GetDetectionTimeout, GetPort,
             GetConnectionTimeout, GetTCPIPTimeout, GetTCPIPDetectionTimeout })
        Read(reader, config);
    return 0;
}
