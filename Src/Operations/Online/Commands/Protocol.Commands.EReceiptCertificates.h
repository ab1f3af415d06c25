#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A list answer without its marker, or a certificate file that holds
// anything but certificates.
PELMAR_DECLARE_EXCEPTION(EEReceiptCertificatesInvalid, Exception)

// One trusted e-receipt server certificate as the printer lists it.
struct TEReceiptCertificate
{
    QString Fingerprint; // SHA-256, 64 hexadecimal digits
    QString Subject;
    QString ValidFrom;
    QString ValidTo;
};

// The certificates the printer trusts on its connections to the e-receipt
// server in the maker's own protocol (five at most): upload as hexadecimal
// DER in "@CERT6" chunks, the list ("?CERTL") and the delete by fingerprint
// ("@CERTD"). The validations answer a message instead of raising.
namespace Protocol::Commands::EReceiptCertificates {

constexpr int MaxCertificateBytes = 2047;
constexpr int UploadChunkLength = 224;
constexpr int FingerprintLength = 64;
constexpr int MaxCertificates = 5;
// The certificate target of the upload commands (sent as 6).
constexpr int UploadTarget = 5;

inline constexpr char ListRequest[] = "?CERTL";

// Not empty and only 0-9, A-F, a-f.
bool IsHexText(const QString& text);
// Without TAB, LF, CR and spaces.
QString StripWhitespace(const QString& text);
// Characters div 2.
int HexByteCount(const QString& hex);
// The number of upload commands: (characters + 223) div 224.
int ChunkCount(const QString& hex);

// True and an empty message when the (blank-free) text may be uploaded;
// otherwise false and the first failing check's message, translated. The
// bytes must be one or more DER certificates and nothing else: anything
// else (a key in any form, a PKCS #12 file, text) is refused with a message
// naming what it is, since it would go to the printer and the log in the
// open.
bool ValidateCertificateHex(const QString& hex, QString& message);

// The upload commands of the text, upper-cased, in chunks of 224.
QList<QByteArray> BuildUploadCommands(const QString& hex, int codePage);

// The list answer: "?CERTL", the count and CR, then fingerprint, subject,
// valid-from and valid-to, each ended by CR, per certificate. A count that
// is no number gives none; an empty fingerprint ends the list early. The
// answer is decoded with the code page. Raises EEReceiptCertificatesInvalid
// without the marker.
QList<TEReceiptCertificate> ParseCertificateList(const QByteArray& answer, int codePage);

// Without blanks, "-" and ":", upper-cased.
QString NormalizeFingerprint(const QString& text);
// True and an empty message for 64 hexadecimal digits; otherwise false and
// the message, translated.
bool ValidateFingerprint(const QString& fingerprint, QString& message);
// "@CERTD" + fingerprint + CR.
QByteArray BuildDeleteCommand(const QString& fingerprint, int codePage);

// One character per byte, the character's code the byte's value.
QString BytesToRawString(const QByteArray& bytes);

// The DER bytes of the first certificate of a PEM file, with certCount the
// number of certificates it holds; DER certificates (one or more, nothing
// else) and empty bytes come back unchanged (certCount 0). A PEM file may
// hold text around its blocks, but only "CERTIFICATE" blocks, each one
// whole certificate. Anything else raises EEReceiptCertificatesInvalid
// with a message naming what was found: armour of any other kind in any
// case (a private key, a PGP block), a key or PKCS #12 file in DER or bare
// Base64, a block without its end boundary or certificate, or data that is
// no certificate.
QByteArray PEMToDER(const QByteArray& data, int& certCount);

} // namespace Protocol::Commands::EReceiptCertificates
