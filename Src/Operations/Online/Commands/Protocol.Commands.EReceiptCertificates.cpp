/*
 * Checks certificate data before it is sent to the printer and handles the upload, list and delete
 * commands for trusted certificates. PEMToDER turns file bytes into DER, and
 * ValidateCertificateHex tests the hexadecimal form of such bytes before BuildUploadCommands cuts
 * it into commands. Both leave the recognition of certificates to Crypto::Certificates and, when
 * there are none, use the same helpers to name what the data holds instead. The validations return
 * false with a message, while PEMToDER and ParseCertificateList raise
 * EEReceiptCertificatesInvalid. The command builders check nothing themselves, so validation has
 * to come first.
 */
#include "Protocol.Commands.EReceiptCertificates.h"

#include "Common.Format.h"
#include "Crypto.Certificates.h"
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

// Spelled out for ASCII because QChar's own digit test also accepts the digits of other scripts.
bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

// TAB, LF, CR and space; other Unicode blanks, such as the no-break space, are not dropped and so
// fail the later checks.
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

// ArmourMarkers compares these with case, so a certificate boundary in lower case is found as a
// marker but not as a certificate's.
const QLatin1String BeginBoundary("-----BEGIN CERTIFICATE-----");
const QLatin1String EndBoundary("-----END CERTIFICATE-----");
// The longest label a refusal quotes.
constexpr qsizetype MaxQuotedLabel = 64;

QString PrivateKeyRefusal()
{
    return TranslateText(
        QStringLiteral(TRANSLATABLE("Dane zawierają klucz prywatny, nie certyfikat. Klucz prywatny nie "
                                    "należy do certyfikatów zaufanych i nie zostanie wysłany.")));
}

QString NoCertificateRefusal()
{
    return TranslateText(QStringLiteral(TRANSLATABLE("Dane nie są certyfikatem X.509 (DER albo PEM).")));
}

QString NoPEMCertificateData()
{
    return TranslateText(QStringLiteral(TRANSLATABLE("Plik PEM nie zawiera danych certyfikatu.")));
}

// A "-----BEGIN …" or "-----END …" line of PEM armour, found whatever its
// case: a key armoured in lower case is still a key.
struct TArmourMarker
{
    // Offset of the first of the five dashes.
    qsizetype At = 0;
    qsizetype End = 0; // behind the exact certificate boundary, else unused
    bool Begin = false;
    bool Certificate = false; // exactly one of the two certificate boundaries
    // What stands between BEGIN or END and the closing dashes or line end, trimmed, for example
    // "RSA PRIVATE KEY".
    QString Label;
};

// Lists the markers in the order of the text, without pairing them; PEMToDER does the pairing.
// Dashes not followed by BEGIN or END are passed over.
QList<TArmourMarker> ArmourMarkers(const QString& text)
{
    static const QLatin1String dashes("-----");
    QList<TArmourMarker> markers;
    // Moves on by one character, so in a run of six dashes before BEGIN the marker is still found,
    // at the second dash.
    for (qsizetype at = text.indexOf(dashes); at >= 0; at = text.indexOf(dashes, at + 1)) {
        const bool begin = QStringView(text).mid(at + dashes.size()).startsWith(u"BEGIN", Qt::CaseInsensitive);
        const bool end = QStringView(text).mid(at + dashes.size()).startsWith(u"END", Qt::CaseInsensitive);
        if (!begin && !end)
            continue;
        TArmourMarker marker;
        marker.At = at;
        marker.Begin = begin;
        // Skips the dashes and the word itself, 5 letters for BEGIN and 3 for END.
        const qsizetype labelStart = at + dashes.size() + (begin ? 5 : 3);
        qsizetype labelEnd = labelStart;
        // The label also stops at a line end or the end of the text, so a marker without closing
        // dashes is still reported.
        while (labelEnd < text.size() && text[labelEnd] != u'\r' && text[labelEnd] != u'\n'
            && !QStringView(text).mid(labelEnd).startsWith(dashes))
            ++labelEnd;
        marker.Label = text.mid(labelStart, labelEnd - labelStart).trimmed();
        const QLatin1String boundary = begin ? BeginBoundary : EndBoundary;
        marker.Certificate = QStringView(text).mid(at).startsWith(boundary);
        marker.End = at + boundary.size();
        markers.append(marker);
        // The loop adds one, so the search resumes at the label's end, where the closing dashes
        // may also open the next marker.
        at = labelEnd - 1;
    }
    return markers;
}

// The label comes from the file and may hold anything at any length, so the message gets its
// printable ASCII characters alone, 64 at most.
QString QuotedLabel(const QString& label)
{
    QString quoted;
    for (const QChar c : label)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && quoted.size() < MaxQuotedLabel)
            quoted += c;
    return quoted;
}

// The refusal of armour other than certificates': a private key before a
// PGP block before any other; empty when every marker is a certificate's.
QString ArmourRefusal(const QList<TArmourMarker>& markers)
{
    QString pgp;
    QString other;
    // A private key ends the search at once, while the first PGP label and the first other label
    // are merely remembered. A key that stands after a PGP block is therefore still the one
    // reported.
    for (const TArmourMarker& marker : markers) {
        if (marker.Certificate)
            continue;
        // Matches anywhere in the label, so "ENCRYPTED PRIVATE KEY" counts, and so does "PGP
        // PRIVATE KEY BLOCK", which never reaches the PGP branch.
        if (marker.Label.contains(QLatin1String("PRIVATE KEY"), Qt::CaseInsensitive))
            return PrivateKeyRefusal();
        if (marker.Label.startsWith(QLatin1String("PGP"), Qt::CaseInsensitive)) {
            if (pgp.isEmpty())
                pgp = Common::Format(
                    TranslateText(QStringLiteral(TRANSLATABLE("Dane zawierają blok PGP „%s”, nie certyfikat X.509."))),
                    QuotedLabel(marker.Label));
        } else if (other.isEmpty()) {
            other = Common::Format(TranslateText(QStringLiteral(TRANSLATABLE(
                                       "Dane zawierają blok PEM „%s”, nie certyfikat. Wgrać można tylko bloki "
                                       "„CERTIFICATE”."))),
                QuotedLabel(marker.Label));
        }
    }
    return pgp.isEmpty() ? other : pgp;
}

// Text around the armour: comments and the descriptions tools print there.
// Control characters make it something else.
bool IsTextOutsideArmour(QStringView text)
{
    // Characters from 0x80 up pass, so descriptions with accented letters are accepted. Empty text
    // passes too, as when a file starts directly with its first block.
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return IsBlank(c) || (c.unicode() >= 0x20 && c.unicode() != 0x7F); });
}

// An empty result means that the kind has no message of its own, and NotCertificatesRefusal then
// goes on to its next test.
QString DERRefusal(Crypto::Certificates::TDERKind kind)
{
    switch (kind) {
    case Crypto::Certificates::TDERKind::PrivateKey:
        return PrivateKeyRefusal();
    case Crypto::Certificates::TDERKind::PKCS12:
        return TranslateText(QStringLiteral(TRANSLATABLE("Dane są plikiem PKCS #12 (certyfikaty razem z kluczem "
                                                         "prywatnym), nie certyfikatem. Wgrać można tylko certyfikat "
                                                         "X.509 w postaci DER albo PEM.")));
    case Crypto::Certificates::TDERKind::Other:
        break;
    }
    return {};
}

// What bytes that are no DER certificates hold: armour other than a
// certificate's, a key or PKCS #12 file in DER or in bare Base64, or
// nothing the upload knows.
QString NotCertificatesRefusal(const QByteArray& bytes)
{
    using Crypto::Certificates::IdentifyDER;
    // Each test runs only while the ones before it found nothing, and the general refusal comes
    // last, so the caller gets a message in every case.
    const QString text = BytesToRawString(bytes);
    QString refusal = ArmourRefusal(ArmourMarkers(text));
    if (refusal.isEmpty())
        refusal = DERRefusal(IdentifyDER(bytes));
    if (refusal.isEmpty()) {
        // Base64 without armour is decoded merely to name its content; it is refused whatever
        // comes out. Decoding stops at the first foreign character, so ordinary text is not half
        // decoded and misread.
        const QByteArray::FromBase64Result decoded
            = QByteArray::fromBase64Encoding(StripWhitespace(text).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            refusal = DERRefusal(IdentifyDER(decoded.decoded));
    }
    return refusal.isEmpty() ? NoCertificateRefusal() : refusal;
}

} // namespace

bool IsHexText(const QString& text)
{
    // Emptiness is tested apart because all_of is true for an empty range.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsHexDigit);
}

QString StripWhitespace(const QString& text)
{
    return Without(text, IsBlank);
}

int HexByteCount(const QString& hex)
{
    // An odd last digit is dropped, so ValidateCertificateHex checks for an even length before it
    // relies on this count.
    return int(hex.size() / 2);
}

int ChunkCount(const QString& hex)
{
    // Rounds up: 448 characters give 671 div 224 = 2 commands, 449 give 3, and an empty text gives
    // 0.
    return int((hex.size() + UploadChunkLength - 1) / UploadChunkLength);
}

bool ValidateCertificateHex(const QString& hex, QString& message)
{
    // The order of the checks matters. fromHex skips characters that are not hexadecimal, so these
    // must be refused before decoding, or the bytes tested would differ from the text sent. The
    // size limit allows 4094 digits; 4096 make 2048 bytes and are refused without being decoded.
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
    else if (const QByteArray der = QByteArray::fromHex(hex.toLatin1());
             Crypto::Certificates::CountDERCertificates(der) == 0)
        message = NotCertificatesRefusal(der);
    return message.isEmpty();
}

QList<QByteArray> BuildUploadCommands(const QString& hex, int codePage)
{
    // Expects text that ValidateCertificateHex has accepted. The longest such text, 4094 digits,
    // makes 19 commands of up to 112 bytes each.
    return Online::BuildCertificateCommands(UploadTarget, hex.toUpper(), codePage, UploadChunkLength);
}

QList<TEReceiptCertificate> ParseCertificateList(const QByteArray& answer, int codePage)
{
    // Decoded before anything is searched, so the subjects come out in the printer's code page and
    // the error message can quote the answer as text.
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
    // A count of 2 followed by a single entry gives a list of one; a negative count gives an empty
    // list.
    for (int i = 0; i < count; ++i) {
        TEReceiptCertificate certificate;
        certificate.Fingerprint = cursor.TakeTo(cr);
        if (certificate.Fingerprint.isEmpty())
            break;
        // These three are not checked, so an entry cut off after its fingerprint stays in the list
        // with empty fields.
        certificate.Subject = cursor.TakeTo(cr);
        certificate.ValidFrom = cursor.TakeTo(cr);
        certificate.ValidTo = cursor.TakeTo(cr);
        certificates.append(certificate);
    }
    return certificates;
}

QString NormalizeFingerprint(const QString& text)
{
    // For example "ab:cd-12 3f" becomes "ABCD123F".
    return Without(text, IsFingerprintSeparator).toUpper();
}

bool ValidateFingerprint(const QString& fingerprint, QString& message)
{
    // Expects a text from NormalizeFingerprint: separators left in, as in "AB:CD", fail the
    // hexadecimal check. Lower-case digits pass.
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
    // The fingerprint goes in as given, so it should have been normalized and validated before.
    return Protocol::Encoding::EncodeForPrinter(QStringLiteral("@CERTD") + fingerprint + QLatin1Char('\r'), codePage);
}

QString BytesToRawString(const QByteArray& bytes)
{
    // Latin-1 keeps every byte value, so offsets in the text are offsets in the bytes, and
    // toLatin1 gives the same bytes back.
    return QString::fromLatin1(bytes);
}

QByteArray PEMToDER(const QByteArray& data, int& certCount)
{
    // Set before anything can raise. During the loop it counts the blocks accepted so far, so
    // after an exception it is no total.
    certCount = 0;
    const QString text = BytesToRawString(data);
    const QList<TArmourMarker> markers = ArmourMarkers(text);
    // Without any marker the data is either DER already, or empty, and passes through; the rest is
    // refused by what it holds.
    if (markers.isEmpty()) {
        if (data.isEmpty() || Crypto::Certificates::CountDERCertificates(data) > 0)
            return data;
        throw EEReceiptCertificatesInvalid(NotCertificatesRefusal(data));
    }
    // Comes before the pairing, so a private key beside damaged certificate blocks is reported as
    // a key and not as a missing boundary.
    if (const QString refusal = ArmourRefusal(markers); !refusal.isEmpty())
        throw EEReceiptCertificatesInvalid(refusal);
    // Only certificate boundaries: each begin has its end next, and every
    // block holds exactly one certificate, not only the first.
    QByteArray first;
    // Start of the text not yet checked: first the beginning of the file, then the end of the
    // block before.
    qsizetype outsideFrom = 0;
    // Markers are taken in pairs, so every even index must be a begin. A stray end there means a
    // block without data.
    for (qsizetype i = 0; i < markers.size(); i += 2) {
        const TArmourMarker& begin = markers[i];
        if (!begin.Begin)
            throw EEReceiptCertificatesInvalid(NoPEMCertificateData());
        // Catches both a begin that is the last marker and two begins in a row.
        if (i + 1 >= markers.size() || markers[i + 1].Begin)
            throw EEReceiptCertificatesInvalid(
                TranslateText(QStringLiteral(TRANSLATABLE("Plik PEM nie ma znacznika końca certyfikatu."))));
        const TArmourMarker& end = markers[i + 1];
        if (!IsTextOutsideArmour(QStringView(text).mid(outsideFrom, begin.At - outsideFrom)))
            throw EEReceiptCertificatesInvalid(NoCertificateRefusal());
        // A character outside the Base64 alphabet makes the body no
        // certificate.
        const QByteArray body = StripWhitespace(text.mid(begin.End, end.At - begin.End)).toLatin1();
        const QByteArray::FromBase64Result der
            = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
        // Exactly one is required, so two certificates joined inside one block are refused, which
        // keeps certCount equal to the number of blocks.
        if (!der || Crypto::Certificates::CountDERCertificates(der.decoded) != 1)
            throw EEReceiptCertificatesInvalid(NoPEMCertificateData());
        // Later blocks are still checked in full, but their bytes are not returned.
        if (first.isEmpty())
            first = der.decoded;
        ++certCount;
        outsideFrom = end.End;
    }
    // The loop checks the text in front of each block, which leaves the text behind the last one.
    if (!IsTextOutsideArmour(QStringView(text).mid(outsideFrom)))
        throw EEReceiptCertificatesInvalid(NoCertificateRefusal());
    return first;
}

} // namespace Protocol::Commands::EReceiptCertificates
