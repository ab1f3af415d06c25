#pragma once

#include <QByteArray>

// What a blob handed to a certificate upload holds, read by libcrypto: the
// upload takes X.509 certificates and must tell a key or a PKCS #12 file
// apart from them, whatever their form.
namespace Crypto::Certificates {

// The number of X.509 certificates the bytes hold in DER, one after
// another with nothing between or after them; 0 when anything else is in
// them (or they are empty).
int CountDERCertificates(const QByteArray& der);

enum class TDERKind
{
    Other,
    // PKCS #8 (plain or encrypted), PKCS #1 RSA, SEC 1 EC, DSA.
    PrivateKey,
    PKCS12,
};

// What DER bytes begin with, as far as a refusal must name it.
TDERKind IdentifyDER(const QByteArray& der);

} // namespace Crypto::Certificates
