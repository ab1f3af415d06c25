// Feeds arbitrary printer answers to the answer parsers of the shared
// command units: they either parse or raise their own exception, and what
// they give back stays within its bounds.
#include "Protocol.Commands.Cash.h"
#include "Protocol.Commands.Clock.h"
#include "Protocol.Commands.Control.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.Commands.ReadVersion.h"
#include "Protocol.Encoding.h"
#include "Protocol.FrameCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)Control::ParseLastErrorAnswer(bytes);
    } catch (const EInvalidLastErrorResponse&) {
    }
    try {
        QByteArray rest;
        (void)Control::ParseAutoErrorAnswer(bytes, rest);
        // The bytes handed back in rest can't outnumber those passed in.
        if (rest.size() > bytes.size())
            std::abort();
    } catch (const EInvalidLastErrorResponse&) {
    }
    // A frame taken for a result always reads as one.
    if (Control::IsResultFrame(bytes)) {
        // This call has no try around it on purpose: once IsResultFrame has accepted the bytes, an
        // exception from the parser escapes and ends the run as a failure.
        QByteArray rest;
        (void)Control::ParseAutoErrorAnswer(
            Protocol::FrameCodec::DecodeFrameNoCheck(Protocol::FrameCodec::SkipToFrameStart(bytes)), rest);
    }

    const QString answer = Protocol::Encoding::DecodeFromPrinter(bytes, 0);
    if (Cash::ParseCashLevel(answer).size() > answer.size())
        std::abort();
    for (TProtocolDialect dialect : { pdOrvanta, pdOrvantaCompatible }) {
        // The try sits inside the loop so that a refusal in the first dialect still lets the
        // second one be tested.
        try {
            (void)ReadVersion::ParseVersionAnswer(dialect, answer);
        } catch (const EInvalidVersionResponse&) {
        }
    }
    TDateTime clock = 0;
    // A parsed clock must lie within the two bounds, both included; a failed parse must leave the
    // 0 set above.
    if (Clock::ParseClockAnswer(answer, clock) ? (clock < -693593 || clock > 2958466) : clock != 0)
        std::abort();
    int chars = 0;
    quint8 paper = 0;
    const bool width = PrinterInfo::ParseLineWidthAnswer(answer, chars, paper);
    // The character count is checked only after a successful parse, but the paper code must stay
    // in range even when parsing fails, so a refused answer can't leave a stray code behind.
    if ((width && (chars <= 0 || chars > PrinterInfo::MaxLineCharCount)) || paper > PrinterInfo::PaperCode80mm)
        std::abort();
    const int family = PrinterInfo::DetectPrinterFamily(answer);
    if (family < PrinterInfo::FamilyUnknown || family > PrinterInfo::FamilyFixed42)
        std::abort();
    return 0;
}
