// Feeds arbitrary answers and scanned texts to the fiscalization parsers:
// the stored NIP, the inspection and lock date, and the serviceman QR code.
// None raises; a refused QR text changes nothing.
#include "Protocol.Commands.Fiscalization.h"
#include "Protocol.Commands.InspectionDate.h"
#include "QRCode.ServicemanJSON.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (Protocol::Commands::Fiscalization::ParseNIPAnswer(bytes, 1).size() > bytes.size())
        std::abort();
    for (const bool withPassword : { false, true }) {
        TInspectionDateState state;
        const bool found = Protocol::Commands::InspectionDate::ParseInspectionDateAnswer(bytes, withPassword, state, 0);
        if (!found && (state.DateValid || !state.Phone.isEmpty() || !state.Password.isEmpty()))
            std::abort();
        if (found && state.Date == 0)
            std::abort();
    }
    TServicemanQRData qr;
    qr.Name = QStringLiteral("unchanged");
    QString refused;
    const auto result = QRCode::ServicemanJSON::ParseJSON(QString::fromUtf8(bytes), qr, refused);
    if (result != QRCode::ServicemanJSON::TParseResult::Parsed && qr.Name != QStringLiteral("unchanged"))
        std::abort();
    if (result == QRCode::ServicemanJSON::TParseResult::Parsed
        && (Protocol::Commands::Fiscalization::HoldsControlCharacter(qr.ServicePointText, true)
            || Protocol::Commands::Fiscalization::HoldsControlCharacter(qr.Name + qr.Surname + qr.Identifier, false)))
        std::abort();
    return 0;
}
