// Feeds arbitrary printer answers to the generated-report, e-document and
// extended-status parsers and the JWS decoder: they raise their own exceptions or the
// decompression error, never crash, a chunk's data is a piece of the
// answer, and the JPK text stays within its bounds.
#include "Common.Conversions.h"
#include "Common.JsonFormat.h"
#include "Protocol.Commands.EDocumentRead.h"
#include "Protocol.Commands.ExtendedStatus.h"
#include "Protocol.Commands.GeneratedReport.h"
#include "Protocol.Status.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TGeneratedReportChunk chunk = GeneratedReport::ParseGeneratedReportAnswer(answer);
        if (!chunk.Data.isEmpty() && !answer.contains(chunk.Data))
            std::abort();
    } catch (const EGeneratedReportInvalid&) {
    }
    try {
        GeneratedReport::IsReportBeingPrepared(answer);
    } catch (const EGeneratedReportInvalid&) {
    }
    try {
        const TEDocumentChunk chunk = EDocumentRead::ParseEDocumentAnswer(answer);
        if (!chunk.Data.isEmpty() && !answer.contains(chunk.Data))
            std::abort();
    } catch (const EEDocumentReadInvalid&) {
    }
    try {
        if (EDocumentRead::DecodeJWSPayload(answer).size() > EDocumentRead::MaxJPKPayloadSize)
            std::abort();
    } catch (const EEDocumentReadInvalid&) {
    } catch (const EZDecompressionError&) {
    }
    // However much the payload inflates, the JPK page's text grows with the
    // answer by the layout's fixed multiple at most, up to its bounds.
    constexpr qsizetype LayoutGrowth = 2 + Common::JsonFormat::MaxIndentDepth * 2;
    if (EDocumentRead::JPKText(answer).size()
        > LayoutGrowth * answer.size() + EDocumentRead::MaxJPKTextLength + EDocumentRead::MaxJPKPayloadSize + 1024)
        std::abort();
    GeneratedReport::DecodeBase64Padded(answer);
    TExtendedStatus status;
    if (Protocol::Status::TryParseExtendedStatus(answer, status))
        Protocol::Status::BusyText(status);
    ExtendedStatus::DescribeExtendedStatus(QString::fromLatin1(answer));
    return 0;
}
