#include "Crypto.Certificates.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace Crypto::Certificates {

namespace {

struct TFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(PKCS12* file) const { PKCS12_free(file); }
    void operator()(X509_SIG* encrypted) const { X509_SIG_free(encrypted); }
    void operator()(PKCS8_PRIV_KEY_INFO* info) const { PKCS8_PRIV_KEY_INFO_free(info); }
    void operator()(ASN1_SEQUENCE_ANY* items) const { sk_ASN1_TYPE_pop_free(items, ASN1_TYPE_free); }
};
template <typename T> using TOwned = std::unique_ptr<T, TFree>;

// Runs one d2i reader on the bytes; whether it read something. A failed
// read leaves its reasons in the thread's error queue: they go.
template <typename T> bool Reads(T* (*reader)(T**, const unsigned char**, long), const QByteArray& der)
{
    const auto* at = reinterpret_cast<const unsigned char*>(der.constData());
    const TOwned<T> read(reader(nullptr, &at, long(der.size())));
    ERR_clear_error();
    return read != nullptr;
}

// The key structures of one algorithm each, told by their shape (libcrypto's
// own search through its decoders takes milliseconds a try): PKCS #1 RSA,
// a version and eight integers or more; DSA, a version and five integers;
// SEC 1 EC, version 1 and the key's octets, then up to two tagged fields.
bool HasPrivateKeyShape(const QByteArray& der)
{
    const auto* at = reinterpret_cast<const unsigned char*>(der.constData());
    const TOwned<ASN1_SEQUENCE_ANY> items(d2i_ASN1_SEQUENCE_ANY(nullptr, &at, long(der.size())));
    ERR_clear_error();
    if (!items)
        return false;
    const int count = sk_ASN1_TYPE_num(items.get());
    const auto typeAt = [&](int i) { return ASN1_TYPE_get(sk_ASN1_TYPE_value(items.get(), i)); };
    if (count < 2 || typeAt(0) != V_ASN1_INTEGER)
        return false;
    const long version = ASN1_INTEGER_get(sk_ASN1_TYPE_value(items.get(), 0)->value.integer);
    bool integers = true;
    for (int i = 1; i < count; ++i)
        integers = integers && typeAt(i) == V_ASN1_INTEGER;
    const bool rsa = integers && count >= 9 && (version == 0 || version == 1);
    const bool dsa = integers && count == 6 && version == 0;
    const bool ec = count <= 4 && version == 1 && typeAt(1) == V_ASN1_OCTET_STRING;
    return rsa || dsa || ec;
}

} // namespace

int CountDERCertificates(const QByteArray& der)
{
    const auto* at = reinterpret_cast<const unsigned char*>(der.constData());
    const auto* const end = at + der.size();
    int count = 0;
    while (at < end) {
        const auto* const start = at;
        const TOwned<X509> certificate(d2i_X509(nullptr, &at, long(end - at)));
        if (!certificate || at <= start || at > end) {
            ERR_clear_error();
            return 0;
        }
        ++count;
    }
    return count;
}

TDERKind IdentifyDER(const QByteArray& der)
{
    if (der.isEmpty())
        return TDERKind::Other;
    if (Reads(&d2i_PKCS12, der))
        return TDERKind::PKCS12;
    if (Reads(&d2i_X509_SIG, der) || Reads(&d2i_PKCS8_PRIV_KEY_INFO, der) || HasPrivateKeyShape(der))
        return TDERKind::PrivateKey;
    return TDERKind::Other;
}

} // namespace Crypto::Certificates
