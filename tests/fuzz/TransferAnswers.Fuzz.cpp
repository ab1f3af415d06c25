// Feeds arbitrary printer answers to the generated-report, e-document and
// extended-status parsers and the JWS decoder: they raise their own exceptions or the
// decompression error, never crash, and a chunk's data is a piece of the
// answer.
#include "Common.Conversions.h"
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
        EDocumentRead::DecodeJWSPayload(answer);
    } catch (const EEDocumentReadInvalid&) {
    } catch (const EZDecompressionError&) {
    }
    GeneratedReport::DecodeBase64Padded(answer);
    TExtendedStatus status;
    if (Protocol::Status::TryParseExtendedStatus(answer, status))
        Protocol::Status::BusyText(status);
    ExtendedStatus::DescribeExtendedStatus(QString::fromLatin1(answer));
    return 0;
}
