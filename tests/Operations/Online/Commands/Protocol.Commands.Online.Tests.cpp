#include "Protocol.Commands.Online.h"

#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Online;

namespace {

TEST(OnlineCommands, BuildersMakeTheExactText)
{
    TUSBSettings usb;
    usb.ActionIndex = 1;
    usb.ModemTypeIndex = 0;
    usb.ExTypeIndex = 1;
    usb.ModemVID = QStringLiteral("mv");
    usb.ModemPID = QStringLiteral("mp");
    usb.ModemInterface = QStringLiteral("mi");
    usb.ModemProtocol = QStringLiteral("mr");
    usb.ExVID = QStringLiteral("ev");
    usb.ExPID = QStringLiteral("ep");
    usb.ExInterface = QStringLiteral("ei");
    usb.ExProtocol = QStringLiteral("er");

    TProtectedMemoryDocument byNumbers;
    byNumbers.RangeTypeIndex = 2;
    byNumbers.DocumentTypesMask = 3;
    byNumbers.FromNumber = QStringLiteral("10");
    byNumbers.ToNumber = QStringLiteral("20");
    TProtectedMemoryDocument byDates;
    byDates.DocumentTypesMask = 511;
    byDates.FromDate = Date(2026, 1, 2, 3, 4, 5);
    byDates.ToDate = Date(2026, 12, 31, 23, 59, 59);

    const TDateTime moment = Date(2026, 3, 4, 5, 6, 7);
    const struct
    {
        const char* What;
        QByteArray Made;
        QByteArray Expected;
    } cases[] = {
        { "MAC", BuildMACCommand(QStringLiteral("41"), Mazovia), "$u41/" },
        { "data", BuildSetCertificatesCommand(QStringLiteral("A\r\nB "), false, moment, Mazovia), "@SCERA\r\nB \r" },
        { "no data", BuildSetCertificatesCommand(QString(), false, moment, Mazovia), "@SCER\r" },
        { "dated data", BuildSetCertificatesCommand(QStringLiteral("X"), true, moment, Mazovia),
            "26;03;04;05;06;07@SCERXX\r" },
        { "certificate query", BuildCertificateQuery(4), "?CERT5/" },
        { "server address", BuildServerAddressCommand(1, QStringLiteral("host:443"), Mazovia), "@SERWhost:443\r2/" },
        { "server query", BuildServerAddressQuery(0), "?SERW1/" },
        // Product ids before vendor ids, "/" after each number and name.
        { "USB", BuildUSBSettingsCommand(usb, Mazovia), "1@usbmp\rep\rmv\rev\r0/1/mi/ei/mr/er/" },
        { "first log request",
            BuildLogRequest(
                Date(2026, 1, 2, 3, 4, 5), moment, QStringLiteral("3"), QStringLiteral("net"), true, Mazovia),
            "@LOG2026-01-02 03:04:05\r2026-03-04 05:06:07\r3\rnet\r0/" },
        { "next log request", BuildLogRequest(moment, moment, QString(), QString(), false, Mazovia),
            "@LOG2026-03-04 05:06:07\r2026-03-04 05:06:07\r\r\r1/" },
        { "initial data",
            BuildDataInitializationCommand(
                QStringLiteral("ABC123"), QStringLiteral("S-1"), QStringLiteral("001122"), Mazovia),
            "#XDABC123\rS-1\r001122/" },
        { "document by numbers", BuildProtectedMemoryDocumentCommand(byNumbers, Mazovia), "@PMR3/3/10\r20\r" },
        // No seconds here, unlike "@PR".
        { "document by dates", BuildProtectedMemoryDocumentCommand(byDates, Mazovia),
            "@PMR1/511/02-01-2026 03:04\r31-12-2026 23:59\r" },
        // Texts go out in the link's code page.
        { "Windows-1250 MAC", BuildMACCommand(U("ł"), Windows1250), "$u\xB3/" },
        { "Mazovia address", BuildServerAddressCommand(0, U("ł"), Mazovia), "@SERW\x92\r1/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Made, c.Expected) << c.What;
}

TEST(OnlineCommands, ProtectedMemoryPrintoutOrders)
{
    const struct
    {
        int Mode, Range, Type;
        QByteArray Expected;
    } cases[] = {
        { 1, 3, 1, "1@PML2/" },
        { 0, 3, 0, "0@PML0/" },
        { 0, 3, 2, "0@PML1/" },
        { 0, 4, 8, "0@PML3/" },
        { 0, 0, 4, "0@PR2/4/0\r0\r" },
        { 1, 1, 0, "1@PR0/0/2026-01-02 03:04:05\r2026-12-31 23:59:58\r" },
        { 0, 2, 7, "0@PR1/7/5\r9\r" },
        { 0, -1, 3, "0@PR/3/" },
    };
    for (const auto& c : cases) {
        TProtectedMemoryPrintouts p;
        p.PrintingModeIndex = c.Mode;
        p.RangeTypeIndex = c.Range;
        p.PrintoutTypeIndex = c.Type;
        p.FromDate = Date(2026, 1, 2, 3, 4, 5);
        p.ToDate = Date(2026, 12, 31, 23, 59, 58);
        p.FromNumber = QStringLiteral("5");
        p.ToNumber = QStringLiteral("9");
        EXPECT_EQ(BuildProtectedMemoryPrintoutsCommand(p, Mazovia), c.Expected) << c.Range << " " << c.Type;
    }
}

TEST(OnlineCommands, BytesToHexIsUpperCaseHighNibbleFirst)
{
    EXPECT_EQ(BytesToHex(QByteArray("\x00\xAB\x7F", 3)), QStringLiteral("00AB7F"));
    EXPECT_EQ(BytesToHex(QByteArray()), QString());
}

TEST(OnlineCommands, CertificateUploadsAreCutIntoChunks)
{
    const QString hex448(448, QLatin1Char('A'));
    EXPECT_EQ(BuildCertificateCommands(0, hex448, Mazovia, 224),
        QList<QByteArray>(
            { "@CERT1/224/0/" + QByteArray(224, 'A') + "\r", "@CERT1/224/224/" + QByteArray(224, 'A') + "\r" }));

    // A length of 0 or less means 1024.
    const QString hex2500(2500, QLatin1Char('1'));
    for (const int chunk : { 0, -5, 1024 }) {
        const QList<QByteArray> commands = BuildCertificateCommands(0, hex2500, Mazovia, chunk);
        ASSERT_EQ(commands.size(), 3) << chunk;
        EXPECT_TRUE(commands[0].startsWith("@CERT1/1250/0/"));
        EXPECT_TRUE(commands[1].startsWith("@CERT1/1250/1024/"));
        EXPECT_EQ(commands[2], "@CERT1/1250/2048/" + QByteArray(452, '1') + "\r");
    }

    // 2047 bytes of the trusted certificates' chunks: 18 of 224 and one of 62.
    const QList<QByteArray> trusted = BuildCertificateCommands(5, QString(4094, QLatin1Char('F')), Mazovia, 224);
    ASSERT_EQ(trusted.size(), 19);
    EXPECT_EQ(trusted[17], "@CERT6/2047/3808/" + QByteArray(224, 'F') + "\r");
    EXPECT_EQ(trusted[18], "@CERT6/2047/4032/" + QByteArray(62, 'F') + "\r");

    // A 600-byte file to target 3 in chunks of 1024.
    const QList<QByteArray> file = BuildCertificateCommands(3, QString(1200, QLatin1Char('0')), Mazovia);
    EXPECT_EQ(file,
        QList<QByteArray>(
            { "@CERT4/600/0/" + QByteArray(1024, '0') + "\r", "@CERT4/600/1024/" + QByteArray(176, '0') + "\r" }));

    // An odd length counts its bytes down; nothing is checked here.
    EXPECT_EQ(
        BuildCertificateCommands(1, QStringLiteral("12 zG"), Mazovia), QList<QByteArray>({ "@CERT2/2/0/12 zG\r" }));
    EXPECT_TRUE(BuildCertificateCommands(1, QString(), Mazovia).isEmpty());
}

TEST(OnlineCommands, TablesHoldThePrintersTexts)
{
    ASSERT_EQ(ServerIdTexts.size(), 6u);
    EXPECT_EQ(U(ServerIdTexts[0].Text), U("0 \u2013 Brak"));
    EXPECT_EQ(U(ServerIdTexts[5].Text), U("5 \u2013 serwer aktualizacji"));
    ASSERT_EQ(SolutionTexts.size(), 6u);
    EXPECT_EQ(U(SolutionTexts[0].Text), U("0 \u2013 Brak rozwiązania"));
    EXPECT_EQ(U(SolutionTexts[1].Text), U("1 - Sprawdź ustawienia DNS"));
    EXPECT_EQ(HTTPClientErrorTexts.size(), 33u);
    EXPECT_EQ(HTTPClientErrorText(0), U("0 - Brak błędu"));
    EXPECT_EQ(HTTPClientErrorText(30), U("30 - Błąd negocjacji TLS"));
    EXPECT_EQ(HTTPClientErrorText(64), U("64 - Funkcja niezaimplementowana"));
    EXPECT_EQ(HTTPClientErrorText(1000), U("1000 - Koniec strumienia HTTP"));
    for (const int unknown : { 31, -1, 63, 999 })
        EXPECT_TRUE(HTTPClientErrorText(unknown).isEmpty()) << unknown;
}

TEST(OnlineCommands, ParsersReadTheirFieldsAfterTheMarker)
{
    EXPECT_EQ(ParseCertificate("x?CERT0102AB\rrest", Mazovia), QStringLiteral("0102AB"));
    EXPECT_EQ(ParseCertificate("?CERT0102", Mazovia), QStringLiteral("0102"));

    int kind = 7;
    EXPECT_EQ(ParseServerAddress("?SERW2/abc\r", Mazovia, kind), QStringLiteral("abc"));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(ParseServerAddress("?SERWx/host", Mazovia, kind), QStringLiteral("host"));
    EXPECT_EQ(kind, -1);
    // Texts in the printer's code page come back as text.
    EXPECT_EQ(ParseServerAddress("?SERW1/\x92\xA2"
                                 "d\xA6\r",
                  Mazovia, kind),
        U("łódź"));

    const TUSBSettings usb = ParseUSBSettings("?usbmp\rmv\rep\rev\r1/0/mi\rei\rmr\rer\r", Mazovia);
    EXPECT_EQ(usb.ActionIndex, 0);
    EXPECT_EQ(usb.ModemPID, QStringLiteral("mp"));
    EXPECT_EQ(usb.ModemVID, QStringLiteral("mv"));
    EXPECT_EQ(usb.ExPID, QStringLiteral("ep"));
    EXPECT_EQ(usb.ExVID, QStringLiteral("ev"));
    EXPECT_EQ(usb.ModemTypeIndex, 1);
    EXPECT_EQ(usb.ExTypeIndex, 0);
    EXPECT_EQ(usb.ModemInterface, QStringLiteral("mi"));
    EXPECT_EQ(usb.ExInterface, QStringLiteral("ei"));
    EXPECT_EQ(usb.ModemProtocol, QStringLiteral("mr"));
    EXPECT_EQ(usb.ExProtocol, QStringLiteral("er"));
    // Fields after a missing terminator are empty; no number is -1.
    const TUSBSettings cut = ParseUSBSettings("?usbmp\rmv", Mazovia);
    EXPECT_EQ(cut.ModemVID, QStringLiteral("mv"));
    EXPECT_TRUE(cut.ExPID.isEmpty());
    EXPECT_EQ(cut.ModemTypeIndex, -1);
    EXPECT_EQ(cut.ExTypeIndex, -1);

    // CAN and NUL are taken out before the marker is looked for.
    EXPECT_EQ(ParsePublicKeys(QByteArray("\x18@G\0KEYk1\x18k2\r", 13), Mazovia), QStringLiteral("k1k2"));
    EXPECT_EQ(ParsePublicKeys("@GKEYkeys\nmore\r", Mazovia), QStringLiteral("keys\nmore"));

    const struct
    {
        QByteArray Answer;
        const char* Marker;
        const char* Line;
        bool End;
    } logs[] = {
        { "@LOGabc\r0/", "@LOG", "abc", false },
        { "@LOG\r2/", "@LOG", "", true },
        { "@LOGabc", "@LOG", "abc", true },
        { "@LOGabc\rx/", "@LOG", "abc", true },
        { "#LOGupd\r1/", "#LOG", "upd", false },
    };
    for (const auto& c : logs) {
        const TLogChunk chunk = ParseLogChunk(c.Answer, QString::fromLatin1(c.Marker), Mazovia);
        EXPECT_EQ(chunk.Line, QString::fromLatin1(c.Line)) << c.Answer.constData();
        EXPECT_EQ(chunk.EndOfData, c.End) << c.Answer.constData();
    }
}

TEST(OnlineCommands, AnAnswerWithoutItsMarkerIsRefusedQuotingIt)
{
    const auto message = [](const auto& parse) {
        try {
            parse();
        } catch (const EOnlineInvalid& error) {
            return error.Message();
        }
        return QStringLiteral("no error");
    };
    int kind = 0;
    // An empty answer, as a capture without sending returns, too.
    for (const QByteArray& answer : { QByteArray(), QByteArray("#Z0") }) {
        const QString quoted = QString::fromLatin1(answer);
        EXPECT_EQ(message([&] { ParseCertificate(answer, Mazovia); }),
            U("Niepoprawna odpowiedź odczytu certyfikatu: ") + quoted);
        EXPECT_EQ(message([&] { ParseServerAddress(answer, Mazovia, kind); }),
            U("Niepoprawna odpowiedź odczytu adresu serwera: ") + quoted);
        EXPECT_EQ(
            message([&] { ParseUSBSettings(answer, Mazovia); }), U("Niepoprawna odpowiedź ustawień USB: ") + quoted);
        EXPECT_EQ(message([&] { ParsePublicKeys(answer, Mazovia); }),
            U("Niepoprawna odpowiedź odczytu kluczy publicznych: ") + quoted);
        EXPECT_EQ(message([&] { ParseLogChunk(answer, QStringLiteral("#LOG"), Mazovia); }),
            U("Niepoprawna odpowiedź odczytu logów: ") + quoted);
    }
    // The key answer is quoted as it came, before CAN was taken out.
    EXPECT_EQ(message([] { ParsePublicKeys("\x18GKEY", Mazovia); }),
        U("Niepoprawna odpowiedź odczytu kluczy publicznych: \x18GKEY"));
}

TEST(OnlineCommands, ServerConnectionErrorRecords)
{
    bool finished = false;
    const QStringList record
        = ParseServerConnectionErrors("0?SErr2/test\rhttps://h\rop\rerr\r404/3/30/1/4/", Mazovia, finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(record,
        QStringList(
            { U("Identyfikator serwera: 2 \u2013 serwer CPD"), U("Komenda, jaką wywoływany jest test połączenia: test"),
                U("Adres serwera: https://h"), U("Informacje o operacji: op"), U("Informacje o błędzie: err"),
                U("Kod błędu http zwrócony przez serwer: 404"), U("Ilość wystąpień błędu http z serwera: 3"),
                U("Kod błędu klienta: 30 - Błąd negocjacji TLS"), U("Ilość wystąpień błędu klienta: 1"),
                U("Rozwiązanie: 4 - Jeśli problem będzie się powtarzał wymagany kontakt z serwisantem"), QString() }));

    // Unknown codes are named with their numbers; empty values stay lines.
    const QStringList unknown = ParseServerConnectionErrors("\x1bP0?SErr9/\r\r\r\r//99//7/", Mazovia, finished);
    EXPECT_FALSE(finished);
    ASSERT_EQ(unknown.size(), 11);
    EXPECT_EQ(unknown[0], U("Identyfikator serwera: 9 - nieznany"));
    EXPECT_EQ(unknown[1], U("Komenda, jaką wywoływany jest test połączenia: "));
    EXPECT_EQ(unknown[7], U("Kod błędu klienta: 99 - nieznany"));
    EXPECT_EQ(unknown[9], U("Rozwiązanie: 7 - nieznane"));
    const QStringList missing = ParseServerConnectionErrors("0?SErr", Mazovia, finished);
    EXPECT_EQ(missing[0], U("Identyfikator serwera: -1 - nieznany"));
    EXPECT_EQ(missing[7], U("Kod błędu klienta: -1 - nieznany"));

    // Anything but "0" before the marker ends the reading, and so does a
    // missing marker: "0" alone is no record.
    for (const QByteArray& answer :
        { QByteArray("1?SErr2/x\r"), QByteArray("0"), QByteArray(), QByteArray("?SErr"), QByteArray("00?SErr1/") }) {
        finished = false;
        EXPECT_TRUE(ParseServerConnectionErrors(answer, Mazovia, finished).isEmpty()) << answer.constData();
        EXPECT_TRUE(finished) << answer.constData();
    }
}

TEST(OnlineCommands, PrivateKeyBlocksAreFound)
{
    EXPECT_TRUE(HoldsPrivateKey(QStringLiteral("x\n-----BEGIN PRIVATE KEY-----\nMII")));
    EXPECT_TRUE(HoldsPrivateKey(QStringLiteral("-----BEGIN RSA PRIVATE KEY-----")));
    EXPECT_TRUE(HoldsPrivateKey(QStringLiteral("-----BEGIN ENCRYPTED PRIVATE KEY-----")));
    EXPECT_FALSE(HoldsPrivateKey(QStringLiteral("-----BEGIN CERTIFICATE-----")));
    EXPECT_FALSE(HoldsPrivateKey(QStringLiteral("PRIVATE KEY")));
}

} // namespace
