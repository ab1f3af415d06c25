// Feeds arbitrary list answers and certificate files to the trusted
// certificates' readers: the list never holds more entries than the answer
// has lines, and a PEM file gives a certificate shorter than itself or its
// own bytes back; both raise only their own exception.
#include "Protocol.Commands.EReceiptCertificates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::EReceiptCertificates;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QList<TEReceiptCertificate> list = ParseCertificateList(bytes, 1);
        if (list.size() > bytes.count('\r'))
            std::abort();
    } catch (const EEReceiptCertificatesInvalid&) {
    }
    try {
        int count = -1;
        const QByteArray der = PEMToDER(bytes, count);
        if (count < 0 || (count == 0 && der != bytes) || (count > 0 && der.size() >= bytes.size()))
            std::abort();
    } catch (const EEReceiptCertificatesInvalid&) {
    }
    return 0;
}
