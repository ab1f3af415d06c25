#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// X.509 certificates made with libcrypto for the tests: self-signed with a
// fresh Ed25519 key (so the signature, and the size, do not vary), valid
// from 2026-01-01 for ten years.
namespace TestCertificates {

// DER bytes of a certificate with the common name; padding adds an unknown
// non-critical extension of that many bytes.
QByteArray MakeCertificate(const QString& commonName, int padding = 0);

// DER bytes of exactly derSize bytes (from about 300 up).
QByteArray MakeCertificateOfSize(const QString& commonName, int derSize);

// The certificate as libcrypto writes PEM: LF line ends, 64 characters a
// line.
QByteArray ToPEM(const QByteArray& der);

// SHA-256 of the bytes in upper-case hexadecimal.
QByteArray Fingerprint(const QByteArray& der);

// Data a certificate upload must refuse, with the refusal naming what it
// is, in Polish.
struct TNotACertificate
{
    const char* Name;
    QByteArray Bytes;
    QString Refusal;
};

// Made fresh with libcrypto once per run: private keys in every form a
// file may hold them (PEM of each kind, lower-case armour, DER PKCS #8
// plain and encrypted, PKCS #1, SEC 1, bare Base64, a PGP block), PKCS #12
// with an empty password, a key beside a certificate, other PEM blocks, a
// certificate with bytes after it and plain text.
const QList<TNotACertificate>& NotCertificates();

// What the certificate says: the subject as an RFC 2253 text and the
// validity bounds as "DD-MM-YYYY HH:NN"; false when the bytes are no
// certificate.
bool Describe(const QByteArray& der, QString& subject, QString& validFrom, QString& validTo);

} // namespace TestCertificates
