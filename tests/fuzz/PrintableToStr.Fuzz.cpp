#include "Common.Conversions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Readable text typed or read from a log, in both widths.
    (void)TConverter::PrintableToStr(QString::fromLatin1(bytes));
    (void)TConverter::PrintableToStr(QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2)));

    // Device bytes without a "<" come back from their readable form.
    if (!bytes.contains('<')) {
        if (TConverter::PrintableToStr(TConverter::StrToPrintable(bytes)) != bytes)
            std::abort();
        const QString masked = TConverter::StrToPrintable(bytes, true);
        for (const QChar ch : masked)
            if (ch.unicode() < 0x20)
                std::abort();
    }
    return 0;
}
