#include "Protocol.Commands.EReceiptCertificates.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <algorithm>

namespace Protocol::Commands::EReceiptCertificates {

namespace {

using Protocol::Translation::TranslateText;

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == 9 || u == 10 || u == 13 || u == 32;
}

bool IsFingerprintSeparator(QChar c)
{
    return IsBlank(c) || c == u'-' || c == u':';
}

QString Without(const QString& text, bool (*drop)(QChar))
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!drop(c))
            kept += c;
    return kept;
}

const QLatin1String BeginBoundary("-----BEGIN CERTIFICATE-----");
const QLatin1String EndBoundary("-----END CERTIFICATE-----");

QString PrivateKeyRefusal()
{
    return TranslateText(QStringLiteral(TRANSLATABLE("Dane zawierają klucz prywatny (blok PEM „PRIVATE KEY”). Klucz "
                                                     "prywatny nie należy do certyfikatów zaufanych i nie zostanie "
                                                     "wysłany.")));
}

} // namespace

bool IsHexText(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsHexDigit);
}

QString StripWhitespace(const QString& text)
{
    return Without(text, IsBlank);
}

int HexByteCount(const QString& hex)
{
    return int(hex.size() / 2);
}

int ChunkCount(const QString& hex)
{
    return int((hex.size() + UploadChunkLength - 1) / UploadChunkLength);
}

bool ValidateCertificateHex(const QString& hex, QString& message)
{
    message.clear();
    if (hex.isEmpty())
        message = TranslateText(QStringLiteral(TRANSLATABLE("Brak danych certyfikatu — wskaż plik.")));
    else if (!IsHexText(hex))
        message = TranslateText(
            QStringLiteral(TRANSLATABLE("Dane certyfikatu zawierają znaki spoza zapisu szesnastkowego.")));
    else if (hex.size() % 2 != 0)
        message = TranslateText(
            QStringLiteral(TRANSLATABLE("Dane certyfikatu mają nieparzystą liczbę znaków szesnastkowych.")));
    else if (HexByteCount(hex) > MaxCertificateBytes)
        message = Common::Format(
            TranslateText(QStringLiteral(TRANSLATABLE("Certyfikat ma %d bajtów, a urządzenie przyjmuje najwyżej %d."))),
            HexByteCount(hex), MaxCertificateBytes);
    else if (Online::HexHoldsPrivateKey(hex))
        message = PrivateKeyRefusal();
    return message.isEmpty();
}

QList<QByteArray> BuildUploadCommands(const QString& hex, int codePage)
{
    return Online::BuildCertificateCommands(UploadTarget, hex.toUpper(), codePage, UploadChunkLength);
}

QList<TEReceiptCertificate> ParseCertificateList(const QByteArray& answer, int codePage)
{
    const QString text = Protocol::Encoding::DecodeFromPrinter(answer, codePage);
    TReadCursor cursor;
    cursor.Init(text);
    if (!cursor.SkipTo(QString::fromLatin1(ListRequest)))
        throw EEReceiptCertificatesInvalid(
            Common::Format(Translate(TRANSLATABLE("Niepoprawna odpowiedź listy certyfikatów: %s")), text));
    const QString cr = QStringLiteral("\r");
    const int count = Fields::IntOr(cursor.TakeTo(cr), 0);
    // Entries are appended as they are read: the count only bounds the
    // loop, and the answer's end ends it (an empty fingerprint), so a
    // garbage count sizes nothing.
    QList<TEReceiptCertificate> certificates;
    for (int i = 0; i < count; ++i) {
        TEReceiptCertificate certificate;
        certificate.Fingerprint = cursor.TakeTo(cr);
        if (certificate.Fingerprint.isEmpty())
            break;
        certificate.Subject = cursor.TakeTo(cr);
        certificate.ValidFrom = cursor.TakeTo(cr);
        certificate.ValidTo = cursor.TakeTo(cr);
        certificates.append(certificate);
    }
    return certificates;
}

QString NormalizeFingerprint(const QString& text)
{
    return Without(text, IsFingerprintSeparator).toUpper();
}

bool ValidateFingerprint(const QString& fingerprint, QString& message)
{
    message.clear();
    if (fingerprint.isEmpty())
        message = TranslateText(QStringLiteral(
            TRANSLATABLE("Podaj skrót SHA-256 certyfikatu — odczytasz go z listy certyfikatów zaufanych (Odbierz).")));
    else if (!IsHexText(fingerprint))
        message = TranslateText(QStringLiteral(TRANSLATABLE("Skrót zawiera znaki spoza zapisu szesnastkowego.")));
    else if (fingerprint.size() != FingerprintLength)
        message = Common::Format(
            TranslateText(QStringLiteral(TRANSLATABLE("Skrót SHA-256 ma %d znaki szesnastkowe, podano %d."))),
            FingerprintLength, qint64(fingerprint.size()));
    return message.isEmpty();
}

QByteArray BuildDeleteCommand(const QString& fingerprint, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(QStringLiteral("@CERTD") + fingerprint + QLatin1Char('\r'), codePage);
}

QString BytesToRawString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray PEMToDER(const QByteArray& data, int& certCount)
{
    certCount = 0;
    const QString text = BytesToRawString(data);
    if (Online::HoldsPrivateKey(text))
        throw EEReceiptCertificatesInvalid(PrivateKeyRefusal());
    const qsizetype begin = text.indexOf(BeginBoundary);
    if (begin < 0)
        return data;
    for (qsizetype at = begin; at >= 0; at = text.indexOf(BeginBoundary, at + BeginBoundary.size()))
        ++certCount;
    const qsizetype bodyStart = begin + BeginBoundary.size();
    const qsizetype end = text.indexOf(EndBoundary, bodyStart);
    if (end < 0)
        throw EEReceiptCertificatesInvalid(
            TranslateText(QStringLiteral(TRANSLATABLE("Plik PEM nie ma znacznika końca certyfikatu."))));
    // A character outside the Base64 alphabet makes the body no certificate.
    const QByteArray body = StripWhitespace(text.mid(bodyStart, end - bodyStart)).toLatin1();
    const QByteArray::FromBase64Result der
        = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
    if (!der || der.decoded.isEmpty())
        throw EEReceiptCertificatesInvalid(
            TranslateText(QStringLiteral(TRANSLATABLE("Plik PEM nie zawiera danych certyfikatu."))));
    return der.decoded;
}

} // namespace Protocol::Commands::EReceiptCertificates
