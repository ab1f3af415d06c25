#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A list answer without its marker, or a PEM file without a whole
// certificate.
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
// otherwise false and the first failing check's message, translated. Bytes
// holding a PEM private key are refused: a key has no place among trusted
// certificates, and it would go to the printer and the log in the open.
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
// number of certificates it holds; bytes without a PEM certificate come back
// unchanged (certCount 0). Raises EEReceiptCertificatesInvalid when the
// bytes hold a PEM private key, or when the first certificate has no end
// boundary or no valid Base64 body.
QByteArray PEMToDER(const QByteArray& data, int& certCount);

} // namespace Protocol::Commands::EReceiptCertificates
