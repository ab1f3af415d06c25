/*
 * Checks the handling of certificates for the electronic receipt service, from file or typed text
 * to printer commands and back from the printer's list. PEMToDER turns a file into DER,
 * ValidateCertificateHex judges the hexadecimal form, and BuildUploadCommands cuts it into chunks.
 * Fingerprints are normalised, then validated, then used in the delete command. Validators return
 * a flag and fill a message, while PEMToDER and the list parser throw
 * EEReceiptCertificatesInvalid. The certificates are generated during the run by helpers, so no
 * fixed bytes are compared.
 */
#include "Protocol.Commands.EReceiptCertificates.h"

#include "TestCertificates.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::EReceiptCertificates;

namespace {

QString HexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

TEST(EReceiptCertificates, HexTextIsValidatedInOrder)
{
    const QByteArray largest = TestCertificates::MakeCertificateOfSize(QStringLiteral("largest"), MaxCertificateBytes);
    ASSERT_EQ(largest.size(), MaxCertificateBytes);
    const QByteArray first = TestCertificates::MakeCertificate(QStringLiteral("first"));
    const QByteArray second = TestCertificates::MakeCertificate(QStringLiteral("second"));
    const QString noCertificate = U("Dane nie są certyfikatem X.509 (DER albo PEM).");
    // The rows fix the order of the checks. 00 11 has five characters, yet the blank is reported
    // and not the odd length, and 4096 digits are refused for their 2048 bytes before anyone asks
    // whether they form a certificate.
    const struct
    {
        QString Hex;
        QString Message;
    } cases[] = {
        { QString(), U("Brak danych certyfikatu — wskaż plik.") },
        { QStringLiteral("0G"), U("Dane certyfikatu zawierają znaki spoza zapisu szesnastkowego.") },
        // Blanks are the caller's to strip.
        { QStringLiteral("00 11"), U("Dane certyfikatu zawierają znaki spoza zapisu szesnastkowego.") },
        { QStringLiteral("ABC"), U("Dane certyfikatu mają nieparzystą liczbę znaków szesnastkowych.") },
        { QString(4096, QLatin1Char('a')), U("Certyfikat ma 2048 bajtów, a urządzenie przyjmuje najwyżej 2047.") },
        { HexOf(largest), QString() },
        { HexOf(first).toUpper(), QString() },
        // Certificates one after another, nothing else.
        { HexOf(first + second), QString() },
        { HexOf(first.left(first.size() - 1)), noCertificate },
        { HexOf(first + '\0'), noCertificate },
        { QStringLiteral("00ff"), noCertificate },
    };
    for (const auto& c : cases) {
        // Rows that pass expect an empty message, so the validator must clear old text and not
        // only write on failure.
        QString message = QStringLiteral("stale");
        EXPECT_EQ(ValidateCertificateHex(c.Hex, message), c.Message.isEmpty()) << c.Hex.left(8).toStdString();
        EXPECT_EQ(message, c.Message);
    }
    // Nothing above code 255 is a digit or a blank.
    EXPECT_FALSE(IsHexText(QString(QChar(0xFF10))));
    // The no-break space counts as a blank in Unicode but is not removed; only tab, line feed,
    // carriage return and space are.
    EXPECT_EQ(StripWhitespace(U("a\tb\nc\rd e\u00A0f")), U("abcde\u00A0f"));
}

TEST(EReceiptCertificates, SizesAndUploadCommands)
{
    const QString hex4094(4094, QLatin1Char('c'));
    EXPECT_EQ(HexByteCount(hex4094), 2047);
    // 4094 digits fill 18 chunks of 224, which is 4032, and leave 62 for a nineteenth.
    EXPECT_EQ(ChunkCount(hex4094), 19);
    // An odd last digit is no whole byte and is dropped, while the chunk count rounds up: 225
    // digits need 2.
    EXPECT_EQ(HexByteCount(QStringLiteral("abc")), 1);
    EXPECT_EQ(ChunkCount(QString()), 0);
    EXPECT_EQ(ChunkCount(QString(224, QLatin1Char('0'))), 1);
    EXPECT_EQ(ChunkCount(QString(225, QLatin1Char('0'))), 2);

    // Upper-cased, target 6, chunks of 224.
    const QList<QByteArray> commands = BuildUploadCommands(hex4094, Mazovia);
    ASSERT_EQ(commands.size(), 19);
    EXPECT_EQ(commands.front(), "@CERT6/2047/0/" + QByteArray(224, 'C') + "\r");
    // The total is given in bytes but the offset in hexadecimal digits: 18 * 224 = 4032, followed
    // by the last 62.
    EXPECT_EQ(commands.back(), "@CERT6/2047/4032/" + QByteArray(62, 'C') + "\r");
}

TEST(EReceiptCertificates, Fingerprints)
{
    const QString hex64 = QStringLiteral("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");
    QStringList pairs;
    for (int i = 0; i < 64; i += 2)
        pairs << hex64.mid(i, 2).toLower();
    // 32 lower-case pairs joined by colons must come back as the 64 upper-case digits they were
    // cut from.
    EXPECT_EQ(NormalizeFingerprint(pairs.join(QLatin1Char(':'))), hex64);
    // Normalising does not look at the length; that is left to ValidateFingerprint.
    EXPECT_EQ(NormalizeFingerprint(QStringLiteral(" ab-cd\t:ef\r\n")), QStringLiteral("ABCDEF"));

    // XY is too short as well, but wrong characters are reported before the length.
    const struct
    {
        QString Fingerprint;
        QString Message;
    } cases[] = {
        { QString(), U("Podaj skrót SHA-256 certyfikatu — odczytasz go z listy certyfikatów zaufanych (Odbierz).") },
        { QStringLiteral("XY"), U("Skrót zawiera znaki spoza zapisu szesnastkowego.") },
        { hex64.left(62), U("Skrót SHA-256 ma 64 znaki szesnastkowe, podano 62.") },
        { hex64 + QStringLiteral("00"), U("Skrót SHA-256 ma 64 znaki szesnastkowe, podano 66.") },
        { hex64, QString() },
    };
    for (const auto& c : cases) {
        QString message;
        EXPECT_EQ(ValidateFingerprint(c.Fingerprint, message), c.Message.isEmpty());
        EXPECT_EQ(message, c.Message);
    }
    EXPECT_EQ(BuildDeleteCommand(hex64, Mazovia), "@CERTD" + hex64.toLatin1() + "\r");
}

TEST(EReceiptCertificates, ListAnswers)
{
    const auto list = [](const QByteArray& answer) { return ParseCertificateList(answer, Mazovia); };
    // After the count come four fields for each entry, each ended by a carriage return:
    // fingerprint, subject, start and end. Text before the tag is skipped, and the second entry
    // has both dates empty but is kept, since only an empty fingerprint ends the list.
    const QList<TEReceiptCertificate> two
        = list("junk?CERTL2\rF1\rCN=A\r01-01-2026 00:00\r01-01-2036 00:00\rF2\rCN=\x9C\xA2"
               "d\xA6\r\r\r");
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].Fingerprint, QStringLiteral("F1"));
    EXPECT_EQ(two[0].Subject, QStringLiteral("CN=A"));
    EXPECT_EQ(two[0].ValidFrom, QStringLiteral("01-01-2026 00:00"));
    EXPECT_EQ(two[0].ValidTo, QStringLiteral("01-01-2036 00:00"));
    // The subject comes in the printer's code page.
    EXPECT_EQ(two[1].Subject, U("CN=Łódź"));
    EXPECT_TRUE(two[1].ValidTo.isEmpty());

    // Count 3 with one entry: the empty fingerprint ends the list.
    EXPECT_EQ(list("?CERTL3\rF1\rS\rA\rB\r").size(), 1);
    // A huge count sizes nothing: the answer's end ends the list.
    EXPECT_EQ(list("?CERTL2147483647\rF1\rS\rA\rB\r").size(), 1);
    // A count that is unreadable, zero, negative or absent gives an empty list, even when entries
    // follow it. Only a missing tag is an error.
    for (const QByteArray& none : { QByteArray("?CERTLx\rF1\rS\rA\rB\r"), QByteArray("?CERTL0\rF1\r"),
             QByteArray("?CERTL-2\rF1\r"), QByteArray("?CERTL") })
        EXPECT_TRUE(list(none).isEmpty()) << none.constData();

    try {
        list("?CERT1/");
        ADD_FAILURE() << "no error";
    } catch (const EEReceiptCertificatesInvalid& error) {
        EXPECT_EQ(error.Message(), U("Niepoprawna odpowiedź listy certyfikatów: ?CERT1/"));
    }
}

// Certificates made by libcrypto: the DER that PEMToDER gives back is the one
// libcrypto wrote.
class PEMToDERTest : public ::testing::Test
{
protected:
    static QByteArray Convert(const QByteArray& file, int& count) { return PEMToDER(file, count); }

    // Returns the refusal text, or a marker that equals no expected message when the data was
    // accepted.
    static QString Failure(const QByteArray& file)
    {
        int count = -1;
        try {
            PEMToDER(file, count);
        } catch (const EEReceiptCertificatesInvalid& error) {
            return error.Message();
        }
        return QStringLiteral("no error");
    }

    const QByteArray First = TestCertificates::MakeCertificate(QStringLiteral("first"));
    const QByteArray Second = TestCertificates::MakeCertificate(QStringLiteral("second"));
    // Members are initialised in the order they are declared, so this has to stay below First.
    const QByteArray FirstPEM = TestCertificates::ToPEM(First);
};

TEST_F(PEMToDERTest, TheFirstCertificateOfAPEMFile)
{
    // An empty certificate would let the rows below compare nothing with nothing.
    ASSERT_FALSE(First.isEmpty());
    ASSERT_TRUE(FirstPEM.startsWith("-----BEGIN CERTIFICATE-----\n"));
    QByteArray crlf = FirstPEM;
    crlf.replace("\n", "\r\n");
    QByteArray blanks = FirstPEM;
    // Blanks go before every line end, so the boundary lines get them too.
    blanks.replace("\n", " \t\n");
    // Count covers all certificates in the file while Der is only the first one, so the caller can
    // tell that others were left out: the row with three returns First and 3.
    const struct
    {
        const char* What;
        QByteArray File;
        QByteArray Der;
        int Count;
    } cases[] = {
        { "LF", FirstPEM, First, 1 },
        { "CR LF", crlf, First, 1 },
        { "trailing blanks", blanks + "  \n", First, 1 },
        { "text around it", "subject=CN=Łódź\n" + FirstPEM + "trailer\n", First, 1 },
        { "three", FirstPEM + TestCertificates::ToPEM(Second) + FirstPEM, First, 3 },
        { "second first", TestCertificates::ToPEM(Second) + FirstPEM, Second, 2 },
        // No begin boundary: DER as it is.
        { "DER", First, First, 0 },
        { "empty", QByteArray(), QByteArray(), 0 },
    };
    for (const auto& c : cases) {
        int count = -1;
        EXPECT_EQ(Convert(c.File, count), c.Der) << c.What;
        EXPECT_EQ(count, c.Count) << c.What;
    }
}

TEST_F(PEMToDERTest, DERCertificatesComeBackAsTheyAre)
{
    // DER is not cut after the first certificate as PEM is; both come back, and the count 0 tells
    // that the file was no PEM.
    for (const QByteArray& der : { First, First + Second }) {
        int count = -1;
        EXPECT_EQ(Convert(der, count), der);
        EXPECT_EQ(count, 0);
    }
}

// Whatever form the data has, anything but certificates is refused, by
// name, both as a file and as typed hexadecimal text.
TEST_F(PEMToDERTest, EveryFormOfAKeyAndAnythingButCertificatesIsRefusedByName)
{
    for (const TestCertificates::TNotACertificate& c : TestCertificates::NotCertificates()) {
        SCOPED_TRACE(c.Name);
        // Empty data is not refused by PEMToDER, so an empty sample would fail below for the wrong
        // reason.
        ASSERT_FALSE(c.Bytes.isEmpty());
        EXPECT_EQ(Failure(c.Bytes), c.Refusal);
        // Larger samples would get the message about size from the validator and never reach the
        // refusal compared here.
        ASSERT_LE(c.Bytes.size(), MaxCertificateBytes);
        QString message;
        EXPECT_FALSE(ValidateCertificateHex(QString::fromLatin1(c.Bytes.toHex()), message));
        EXPECT_EQ(message, c.Refusal);
    }
}

TEST_F(PEMToDERTest, ABrokenFirstCertificateIsRefused)
{
    const QByteArray noEnd = FirstPEM.left(FirstPEM.indexOf("-----END"));
    EXPECT_EQ(Failure(noEnd), U("Plik PEM nie ma znacznika końca certyfikatu."));

    QByteArray junk = FirstPEM;
    // The star lands after nine characters of the first Base64 line. A decoder that skips foreign
    // characters, as Qt's does by default, would still give the right certificate, so this demands
    // a strict one.
    junk.insert(FirstPEM.indexOf('\n') + 10, '*');
    EXPECT_EQ(Failure(junk), U("Plik PEM nie zawiera danych certyfikatu."));
    EXPECT_EQ(Failure("-----BEGIN CERTIFICATE-----\n \n-----END CERTIFICATE-----\n"),
        U("Plik PEM nie zawiera danych certyfikatu."));
    // Bytes above 127 are no Base64 either.
    EXPECT_EQ(Failure("-----BEGIN CERTIFICATE-----\nQUJD\xF3\n-----END CERTIFICATE-----"),
        U("Plik PEM nie zawiera danych certyfikatu."));
}

// Every block must be one whole certificate, not only the first.
TEST_F(PEMToDERTest, EveryBlockMustBeOneCertificate)
{
    const QByteArray secondPEM = TestCertificates::ToPEM(Second);
    QByteArray brokenSecond = secondPEM;
    brokenSecond.insert(secondPEM.indexOf('\n') + 10, '*');
    // The first is a PEM PKCS #8 key.
    QByteArray keyAsCertificate = TestCertificates::NotCertificates().front().Bytes;
    // Changes the label in both the begin and the end line, so the block is well formed and only
    // its content can give it away.
    keyAsCertificate.replace("PRIVATE KEY", "CERTIFICATE");
    // Two certificates joined as DER are accepted as a file, but inside one PEM block they are
    // refused.
    const struct
    {
        const char* What;
        QByteArray File;
    } cases[] = {
        { "broken second", FirstPEM + brokenSecond },
        { "two certificates in one block",
            "-----BEGIN CERTIFICATE-----\n" + (First + Second).toBase64() + "\n-----END CERTIFICATE-----\n" },
        { "bytes after the certificate",
            "-----BEGIN CERTIFICATE-----\n" + (First + QByteArray(3, '\0')).toBase64()
                + "\n-----END CERTIFICATE-----\n" },
        // A key under a certificate's label is still no certificate.
        { "key labelled a certificate", keyAsCertificate },
        { "end before begin", "-----END CERTIFICATE-----\n" + FirstPEM },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Failure(c.File), U("Plik PEM nie zawiera danych certyfikatu.")) << c.What;
    // The first block is whole here, so the message about the end must come from looking at the
    // second.
    EXPECT_EQ(Failure(FirstPEM + secondPEM.left(secondPEM.indexOf("-----END"))),
        U("Plik PEM nie ma znacznika końca certyfikatu."));
}

} // namespace
