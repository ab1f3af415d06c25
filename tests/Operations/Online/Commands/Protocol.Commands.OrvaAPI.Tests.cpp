#include "Protocol.Commands.OrvaAPI.h"

#include "TestValues.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Protocol::Commands::OrvaAPI;

namespace {

TEFTPaymentOrder DefaultOrder(int action)
{
    TEFTPaymentOrder order;
    order.ActionIndex = action;
    order.TransactionId = QStringLiteral("123");
    order.GrossAmount = QStringLiteral("123");
    order.NetAmount = QStringLiteral("100");
    order.VATAmount = QStringLiteral("23");
    order.CashbackAmount = QStringLiteral("0");
    order.CashbackLimit = QStringLiteral("1000");
    order.CurrencyCode = QStringLiteral("PLN");
    return order;
}

TEST(OrvaAPICommands, BuildersAndFixedRequestsMakeTheExactText)
{
    TECREFTSettings defaults;
    defaults.MACAddress = QStringLiteral("00:00:00:00:00:00");
    defaults.SpeedIndex = 6;
    TECREFTSettings client;
    client.TCPPort = QStringLiteral("6000");
    client.MACAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
    client.ModeIndex = 1;
    client.ServerAddress = QStringLiteral("10.0.0.5");
    client.SpeedIndex = 7;
    client.FlowControlIndex = 2;
    client.LoggerStateIndex = 1;
    TEFTPaymentOrder typed = DefaultOrder(1);
    typed.GrossAmount = QStringLiteral("12,50");
    typed.NetAmount = QStringLiteral("abc");
    typed.AdditionalData = U("żółw");

    const struct
    {
        const char* What;
        QByteArray Made;
        QByteArray Expected;
    } cases[] = {
        { "general", BuildGeneralSettingsCommand(1, 1, 0), "0@NA1/1/0/" },
        { "server", BuildServerSettingsCommand(3, QStringLiteral("8080"), QStringLiteral("00:00:00:00:00:00"), Mazovia),
            "1@NA3/8080/00:00:00:00:00:00\r" },
        { "server query", BuildServerSettingsQuery(9), "1?NA9/" },
        { "ECR-EFT defaults", BuildECREFTSettingsCommand(defaults, Mazovia), "@EFT/00:00:00:00:00:00\r0/\r6/0/0/" },
        { "ECR-EFT client", BuildECREFTSettingsCommand(client, Mazovia),
            "@EFT6000/AA:BB:CC:DD:EE:FF\r1/10.0.0.5\r7/2/1/" },
        { "EFT check", BuildEFTPaymentCommand(DefaultOrder(0), Mazovia), "^q0/123\r123/100/23/0/1000/PLN\r\r" },
        { "EFT payment", BuildEFTPaymentCommand(DefaultOrder(1), Mazovia), "^q1/123\r123/100/23/0/1000/PLN\r\r" },
        // Amounts go as typed; texts in the link's code page.
        { "EFT typed", BuildEFTPaymentCommand(typed, Windows1250),
            "^q1/123\r12,50/abc/23/0/1000/PLN\r\xBF\xF3\xB3w\r" },
        { "Mazovia server", BuildServerSettingsCommand(0, U("ł"), U("ś"), Mazovia), "1@NA0/\x92/\x9E\r" },
        { "certificate", BuildServerCertificateCommand("UEZY", "RU5D", "SVY="), "@NASCPUEZY\rRU5D\rSVY=\r" },
        { "general query", GeneralSettingsQuery, "0?NA" },
        { "ECR-EFT query", ECREFTSettingsQuery, "?EFT" },
        { "abort", EFTAbortCommand, "2^q" },
        { "current state", EFTCurrentStateQuery, "1?q" },
        { "last state", EFTLastStateQuery, "2?q" },
        { "key query", AESKeyQuery, "?NAAK" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Made, c.Expected) << c.What;
}

TEST(OrvaAPICommands, AnAnswerWithoutItsMarkerFailsWithItsMessage)
{
    const QByteArray answer = "0?NB1/#x";
    const struct
    {
        const char* What;
        std::function<void(const QByteArray&)> Parse;
        QString Message;
    } cases[] = {
        { "general", [](const QByteArray& a) { ParseGeneralSettings(a, Mazovia); },
            U("Niepoprawna odpowiedź ustawień OrvaAPI: ") },
        { "server", [](const QByteArray& a) { ParseServerSettings(a, Mazovia); },
            U("Niepoprawna odpowiedź ustawień serwera OrvaAPI: ") },
        { "ECR-EFT", [](const QByteArray& a) { ParseECREFTSettings(a, Mazovia); },
            U("Niepoprawna odpowiedź ustawień ECR-EFT: ") },
        { "EFT", [](const QByteArray& a) { ParseEFTPaymentResult(a, true, Mazovia); },
            U("Niepoprawna odpowiedź płatności EFT: ") },
    };
    for (const auto& c : cases) {
        // The empty answer of a captured, unsent query too.
        for (const QByteArray& bad : { answer, QByteArray() }) {
            try {
                c.Parse(bad);
                ADD_FAILURE() << c.What;
            } catch (const EOrvaAPIInvalid& error) {
                EXPECT_EQ(error.Message(), c.Message + QString::fromLatin1(bad)) << c.What;
            }
        }
    }
    // The key reply may carry the key: never quoted.
    for (const QByteArray& bad : { QByteArray("@NAKq83jd0A=\r"), QByteArray() }) {
        try {
            ParseAESKeyReply(bad);
            ADD_FAILURE();
        } catch (const EOrvaAPIInvalid& error) {
            EXPECT_EQ(error.Message(), U("Niepoprawna odpowiedź klucza AES OrvaAPI: ***"));
        }
    }
}

TEST(OrvaAPICommands, GeneralSettingsTakeIndexesOrMinusOne)
{
    TOrvaAPIGeneralSettings full = ParseGeneralSettings("0?NA1/0/1/2/30/5/60/", Mazovia);
    EXPECT_EQ(full.ServiceStateIndex, 1);
    EXPECT_EQ(full.ProtocolIndex, 0);
    EXPECT_EQ(full.LoggerStateIndex, 1);
    EXPECT_EQ(full.ServerCount, QStringLiteral("2"));
    EXPECT_EQ(full.TokenExpirationTime, QStringLiteral("30"));
    EXPECT_EQ(full.TokenRequestCountMax, QStringLiteral("5"));
    EXPECT_EQ(full.TokenRequestInterval, QStringLiteral("60"));

    const TOrvaAPIGeneralSettings partial = ParseGeneralSettings("\x06"
                                                                 "0?NAx/1/1/",
        Mazovia);
    EXPECT_EQ(partial.ServiceStateIndex, -1);
    EXPECT_EQ(partial.ProtocolIndex, 1);
    EXPECT_EQ(partial.LoggerStateIndex, 1);
    EXPECT_TRUE(partial.ServerCount.isEmpty());
    EXPECT_TRUE(partial.TokenRequestInterval.isEmpty());

    // A marker alone: every index -1.
    const TOrvaAPIGeneralSettings bare = ParseGeneralSettings("0?NA", Mazovia);
    EXPECT_EQ(bare.ServiceStateIndex, -1);
    EXPECT_EQ(bare.ProtocolIndex, -1);
    EXPECT_EQ(bare.LoggerStateIndex, -1);
}

TEST(OrvaAPICommands, ServerAndECREFTSettingsKeepTheirTexts)
{
    const TOrvaAPIServerSettings server = ParseServerSettings("1?NA12/8080/AA:BB:CC:DD:EE:FF\rrest", Mazovia);
    EXPECT_EQ(server.ServerID, QStringLiteral("12"));
    EXPECT_EQ(server.ServerPort, QStringLiteral("8080"));
    EXPECT_EQ(server.MACFilter, QStringLiteral("AA:BB:CC:DD:EE:FF"));
    // A field without its terminator takes the rest; later ones are empty.
    const TOrvaAPIServerSettings cut = ParseServerSettings("1?NA4/80", Mazovia);
    EXPECT_EQ(cut.ServerPort, QStringLiteral("80"));
    EXPECT_TRUE(cut.MACFilter.isEmpty());

    const TECREFTSettings link = ParseECREFTSettings("?EFT6000/AA:BB\r1/srv.test\r9/x/1/", Mazovia);
    EXPECT_EQ(link.TCPPort, QStringLiteral("6000"));
    EXPECT_EQ(link.MACAddress, QStringLiteral("AA:BB"));
    EXPECT_EQ(link.ModeIndex, 1);
    EXPECT_EQ(link.ServerAddress, QStringLiteral("srv.test"));
    EXPECT_EQ(link.SpeedIndex, 9);
    EXPECT_EQ(link.FlowControlIndex, -1);
    EXPECT_EQ(link.LoggerStateIndex, 1);
    // Texts in the link's code page.
    EXPECT_EQ(ParseECREFTSettings("?EFT/\r0/\xB3\r", Windows1250).ServerAddress, U("ł"));
}

TEST(OrvaAPICommands, EFTResultLinesFollowTheCodeAndTheStateFields)
{
    const QByteArray fields = "/E12/TOKEN-1\rAcq\rT-7\rTX-9\r12,50/0/";
    // The state message in the link's code page.
    const QByteArray state = "3/Oczekiwanie na kart\xEA\r";
    const struct
    {
        QByteArray Code;
        bool WithState;
        int Lines;
        QString First;
    } cases[] = {
        { "0", false, 8, U("Rezultat: Transakcja zakończona niepowodzeniem") },
        { "1", false, 8, U("Rezultat: Transakcja zakończona pomyślnie") },
        { "7", false, 7, U("Kod błędu: E12") },
        { "x", false, 7, U("Kod błędu: E12") },
        { "0", true, 10, U("Rezultat: Transakcja zakończona niepowodzeniem") },
        { "1", true, 10, U("Rezultat: Transakcja zakończona pomyślnie") },
        { "7", true, 9, U("Kod błędu: E12") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code.toStdString() + (c.WithState ? " with state" : ""));
        const QStringList lines = ParseEFTPaymentResult("$q" + c.Code + fields + state, c.WithState, Windows1250);
        ASSERT_EQ(lines.size(), c.Lines);
        EXPECT_EQ(lines.first(), c.First);
        const QStringList tail = lines.mid(c.Lines - (c.WithState ? 9 : 7));
        EXPECT_EQ(tail.mid(0, 7),
            (QStringList { U("Kod błędu: E12"), U("Token karty płatniczej: TOKEN-1"),
                U("Nazwa agenta rozliczeniowego: Acq"), U("Identyfikator terminala: T-7"),
                U("Identyfikator transakcji: TX-9"), U("Kwota płatności: 12,50"), U("Kwota cashback: 0") }));
        if (c.WithState) {
            EXPECT_EQ(tail.mid(7),
                (QStringList {
                    U("Kod stanu transakcji: 3"), U("Komunikat o stanie transakcji: Oczekiwanie na kartę") }));
        }
    }
    // Every field line is there, empty or not.
    EXPECT_EQ(ParseEFTPaymentResult("$q", true, Mazovia),
        (QStringList { U("Kod błędu: "), U("Token karty płatniczej: "), U("Nazwa agenta rozliczeniowego: "),
            U("Identyfikator terminala: "), U("Identyfikator transakcji: "), U("Kwota płatności: "),
            U("Kwota cashback: "), U("Kod stanu transakcji: "), U("Komunikat o stanie transakcji: ") }));
}

TEST(OrvaAPICommands, TheEFTResultRecordKeepsTheFieldsAsSent)
{
    const QByteArray answer = "$q7/E12/TOKEN-1\rAcq\rT-7\rTX-9\r12,50/0/3/Oczekiwanie na kart\xEA\r";
    const TEFTPaymentResultAnswer running = ParseEFTPaymentResultAnswer(answer, true, Windows1250);
    EXPECT_EQ(QStringList({ running.Result, running.ErrorCode, running.CardToken, running.Acquirer, running.TerminalID,
                  running.TransactionID, running.Amount, running.Cashback }),
        QStringList({ "7", "E12", "TOKEN-1", "Acq", "T-7", "TX-9", "12,50", "0" }));
    EXPECT_TRUE(running.WithState);
    EXPECT_EQ(running.StateCode, "3");
    EXPECT_EQ(running.StateMessage, U("Oczekiwanie na kartę"));
    const TEFTPaymentResultAnswer last = ParseEFTPaymentResultAnswer(answer, false, Windows1250);
    EXPECT_FALSE(last.WithState);
    EXPECT_TRUE(last.StateCode.isEmpty());
    EXPECT_THROW(ParseEFTPaymentResultAnswer("7/E12/", false, Mazovia), EOrvaAPIInvalid);
}

TEST(OrvaAPICommands, TheKeyReplyIsBase64PaddedAsNeeded)
{
    const QByteArray key = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const QByteArray padded = key.toBase64();
    ASSERT_TRUE(padded.endsWith('='));
    QByteArray unpadded = padded;
    while (unpadded.endsWith('='))
        unpadded.chop(1);
    EXPECT_EQ(ParseAESKeyReply("@NAAK" + padded + "\r"), key);
    EXPECT_EQ(ParseAESKeyReply("x@NAAK" + unpadded + "\rmore"), key);
    EXPECT_EQ(ParseAESKeyReply("@NAAK" + unpadded), key);
    EXPECT_TRUE(ParseAESKeyReply("@NAAK\r").isEmpty());
    EXPECT_TRUE(ParseAESKeyReply("@NAAK").isEmpty());
}

TEST(OrvaAPICommands, PasswordsArePaddedToWholeBlocksWithAtLeastOneZero)
{
    const struct
    {
        int Length;
        int Zeros;
    } cases[] = {
        { 0, 16 },
        { 1, 15 },
        { 5, 11 },
        { 15, 1 },
        { 16, 16 },
        { 17, 15 },
        { 31, 1 },
        { 32, 16 },
        { 33, 15 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        const QByteArray password(c.Length, 'p');
        const QByteArray padded = PadPassword(password);
        ASSERT_EQ(padded.size(), c.Length + c.Zeros + 16);
        EXPECT_EQ(padded.size() % 16, 0);
        EXPECT_EQ(padded.left(c.Length), password);
        EXPECT_EQ(padded.mid(c.Length, c.Zeros), QByteArray(c.Zeros, '\0'));
        EXPECT_EQ(padded.right(16), QByteArray(16, char(16)));
    }
}

TEST(OrvaAPICommands, TheVectorIsCutOrZeroFilledToSixteenBytes)
{
    const QByteArray twenty = "0123456789ABCDEFGHIJ";
    EXPECT_EQ(NormalizeIV(QByteArray()), QByteArray(16, '\0'));
    EXPECT_EQ(NormalizeIV(twenty.left(16)), twenty.left(16));
    EXPECT_EQ(NormalizeIV(twenty), twenty.left(16));
    EXPECT_EQ(NormalizeIV("abc"), QByteArray("abc") + QByteArray(13, '\0'));
}

TEST(OrvaAPICommands, Base64StaysOnOneLine)
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i * 31));
    const QByteArray text = EncodeBase64SingleLine(bytes);
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(QByteArray::fromBase64(text), bytes);
    EXPECT_EQ(EncodeBase64SingleLine(QByteArray(16, '\0')), QByteArray("AAAAAAAAAAAAAAAAAAAAAA=="));
    EXPECT_TRUE(EncodeBase64SingleLine(QByteArray()).isEmpty());
}

} // namespace
