// Feeds arbitrary list answers and certificate files to the trusted
// certificates' readers: the list never holds more entries than the answer
// has lines; a file passes only as DER certificates (given back as they
// are) or as PEM whose first certificate comes back shorter than the file;
// hexadecimal text passes only as DER certificates. All raise only their
// own exception.
#include "Crypto.Certificates.h"
#include "Protocol.Commands.EReceiptCertificates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::EReceiptCertificates;
using Crypto::Certificates::CountDERCertificates;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QList<TEReceiptCertificate> list = ParseCertificateList(bytes, 1);
        if (list.size() > bytes.count('\r'))
            std::abort();
    } catch (const EEReceiptCertificatesInvalid&) {
    }
    const bool certificates = CountDERCertificates(bytes) > 0;
    try {
        int count = -1;
        const QByteArray der = PEMToDER(bytes, count);
        if (count < 0 || (count == 0 && (der != bytes || (!bytes.isEmpty() && !certificates)))
            || (count > 0 && (der.size() >= bytes.size() || CountDERCertificates(der) != 1)))
            std::abort();
    } catch (const EEReceiptCertificatesInvalid&) {
    }
    if (!bytes.isEmpty() && bytes.size() <= MaxCertificateBytes) {
        QString message;
        if (ValidateCertificateHex(QString::fromLatin1(bytes.toHex()), message) != certificates
            || message.isEmpty() != certificates)
            std::abort();
    }
    return 0;
}
