#include "Protocol.Commands.KWZ.h"

#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::KWZ;

namespace {

TEST(KWZCommands, EveryForceTypeMakesItsCommand)
{
    const struct
    {
        int ForceType;
        int Process;
        const char* Password;
        QByteArray Expected;
    } cases[] = {
        { 0, 3, "pw", "1$DRep" },
        { 1, 3, "pw", "2$DRep" },
        { 2, 3, "pw", "3$DRep" },
        { 3, 3, "pw", "4$DRep" },
        { 4, 3, "pw", "5$DRep" },
        { 5, 2, "", "0$DLOG2//" },
        { 5, 0, " tajne ", "0$DLOG0/ tajne /" },
        { 6, 3, "pw", "1$DLOG" },
        { 7, 3, "pw", "2$DLOG" },
        { 8, 14, "pw", "7;14$DRep" },
        { 8, 0, "", "7;0$DRep" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildForceTaskCommand(c.ForceType, c.Process, QString::fromUtf8(c.Password), Mazovia), c.Expected)
            << c.ForceType;
    ASSERT_EQ(ForceTasks.size(), 9u);
    EXPECT_EQ(ForceTasks[LogSendingForceType].Form, TForceForm::LogSending);
    EXPECT_EQ(ForceTasks[ProcessForceType].Form, TForceForm::Process);

    // The password goes out in the link's code page.
    EXPECT_EQ(BuildForceTaskCommand(5, 1, U("hasło"), Mazovia), "0$DLOG1/has\x92o/");
    EXPECT_EQ(BuildForceTaskCommand(5, 1, U("hasło"), Windows1250), "0$DLOG1/has\xB3o/");
}

TEST(KWZCommands, AnUnknownForceTypeIsRefused)
{
    for (const int forceType : { 9, -1 }) {
        try {
            BuildForceTaskCommand(forceType, 0, QString(), Mazovia);
            ADD_FAILURE() << forceType << " was taken";
        } catch (const EKWZInvalid& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Nieznany typ zadania wymuszenia: %1").arg(forceType));
        }
    }
}

TEST(KWZCommands, VersionAndProxyCommands)
{
    EXPECT_EQ(BuildShowVersionCommand(10), "1;10?si");
    EXPECT_EQ(BuildShowVersionCommand(60), "1;60?si");
    EXPECT_EQ(BuildReadVersionCommand(5), "0;5?si");

    const struct
    {
        const char* What;
        QByteArray Made;
        QByteArray Expected;
    } cases[] = {
        { "plain", BuildProxySettingsCommand("10.0.0.1", "8080", false, "jan", "pw", Mazovia),
            "@proxy10.0.0.1\r8080/0/jan\rpw\r" },
        { "no time synchronisation", BuildProxySettingsCommand("p", "1", true, "u", "", Mazovia),
            "@proxyp\r1/1/u\r\r" },
        { "empty", BuildProxySettingsCommand("", "", false, "", "", Mazovia), "@proxy\r/0/\r\r" },
        // Blanks are the caller's business.
        { "blanks", BuildProxySettingsCommand("a", "2", false, " jan ", " p ", Mazovia), "@proxya\r2/0/ jan \r p \r" },
        { "Polish user in Mazovia", BuildProxySettingsCommand("a", "2", true, U("Łukasz"), U("ż"), Mazovia),
            "@proxya\r2/1/\x9Cukasz\r\xA7\r" },
        { "Polish user in Windows-1250", BuildProxySettingsCommand("a", "2", true, U("Łukasz"), U("ż"), Windows1250),
            "@proxya\r2/1/\xA3ukasz\r\xBF\r" },
        { "Polish address", BuildProxySettingsCommand(U("ł.pl"), "2", false, "", "", Windows1250),
            "@proxy\xB3.pl\r2/0/\r\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Made, c.Expected) << c.What;
}

TEST(KWZCommands, VersionAnswerGivesSixLines)
{
    EXPECT_EQ(ParseVersionAndCRC("x$siKWZ\r1.02\rAB12\rrest", Mazovia),
        QStringList(
            { QStringLiteral("Nazwa programu:"), QStringLiteral("  KWZ"), QStringLiteral("Numer wersji programu:"),
                QStringLiteral("  1.02"), QStringLiteral("Suma kontrolna:"), QStringLiteral("  AB12") }));
    // Only the name: the other values are empty.
    const QStringList nameOnly = ParseVersionAndCRC("$siKWZ", Mazovia);
    ASSERT_EQ(nameOnly.size(), 6);
    EXPECT_EQ(nameOnly[1], QStringLiteral("  KWZ"));
    EXPECT_EQ(nameOnly[3], QStringLiteral("  "));
    EXPECT_EQ(nameOnly[5], QStringLiteral("  "));
    EXPECT_EQ(ParseVersionAndCRC("$si", Mazovia).size(), 6);
    // The answer's texts in the link's code page.
    EXPECT_EQ(ParseVersionAndCRC("$si\x9C\r", Mazovia).at(1), U("  Ł"));
    EXPECT_EQ(ParseVersionAndCRC("$si\xA3\r", Windows1250).at(1), U("  Ł"));

    for (const QByteArray answer : { QByteArray(), QByteArray("#E12"), QByteArray("$s"), QByteArray("si\r") }) {
        try {
            ParseVersionAndCRC(answer, Mazovia);
            ADD_FAILURE() << answer.toStdString() << " was taken";
        } catch (const EKWZInvalid& error) {
            EXPECT_EQ(
                error.Message(), U("Niepoprawna odpowiedź wersji i sumy kontrolnej: ") + QString::fromLatin1(answer));
        }
    }
}

TEST(KWZCommands, EReceiptStatusGivesTenLines)
{
    EXPECT_EQ(ParseEReceiptStatus("$EPa12/3/A1\r4/B2\r", Mazovia),
        QStringList({ QStringLiteral("Ostatni ID:"), QStringLiteral("  12"), QStringLiteral("Ostatni JPK ID:"),
            QStringLiteral("  3"), QStringLiteral("Ostatnia transakcja:"), QStringLiteral("  A1"),
            QStringLiteral("Ostatni dodany JPKID:"), QStringLiteral("  4"),
            QStringLiteral("Ostatnia dodana transakcja:"), QStringLiteral("  B2") }));
    // A field without its terminator takes the rest; later ones are empty.
    const QStringList cut = ParseEReceiptStatus("pre$EPa12/3", Mazovia);
    ASSERT_EQ(cut.size(), 10);
    EXPECT_EQ(cut[1], QStringLiteral("  12"));
    EXPECT_EQ(cut[3], QStringLiteral("  3"));
    for (const int value : { 5, 7, 9 })
        EXPECT_EQ(cut[value], QStringLiteral("  ")) << value;

    for (const QByteArray answer : { QByteArray(), QByteArray("$EP"), QByteArray("$epa1/") }) {
        try {
            ParseEReceiptStatus(answer, Mazovia);
            ADD_FAILURE() << answer.toStdString() << " was taken";
        } catch (const EKWZInvalid& error) {
            EXPECT_EQ(error.Message(), U("Niepoprawna odpowiedź statusu e-paragonów: ") + QString::fromLatin1(answer));
        }
    }
}

TEST(KWZCommands, PasswordsAreMaskedByTheirPlace)
{
    const struct
    {
        const char* What;
        QByteArray Data;
        QByteArray Masked;
    } forceCases[] = {
        { "payload", "0$DLOG2/tajne/", "0$DLOG2/***/" },
        { "frame", "\x1bP0$DLOG2/tajne/3A\x1b\\", "\x1bP0$DLOG2/***/3A\x1b\\" },
        { "empty password", "0$DLOG1//", "0$DLOG1/***/" },
        // The password is what lies between the kind and the last "/".
        { "slash in the password", "0$DLOG0/a/b/", "0$DLOG0/***/" },
        { "password that looks like the kind", "0$DLOG2/2/", "0$DLOG2/***/" },
        { "no end", "0$DLOG3/abc", "0$DLOG3/***" },
        { "no kind", "0$DLOG", "0$DLOG" },
        { "other force types", "1$DLOG", "1$DLOG" },
        { "process", "7;14$DRep", "7;14$DRep" },
        { "an answer", "#Z0/", "#Z0/" },
    };
    for (const auto& c : forceCases)
        EXPECT_EQ(MaskForceTaskPassword(c.Data), c.Masked) << c.What;

    const struct
    {
        const char* What;
        QByteArray Data;
        QByteArray Masked;
    } proxyCases[] = {
        { "payload", "@proxyhttp://p/\r80/0/jan\rtajne\r", "@proxyhttp://p/\r80/0/jan\r***\r" },
        { "frame", "\x1bP@proxya\r1/1/jan\rtajne\r7F\x1b\\", "\x1bP@proxya\r1/1/jan\r***\r7F\x1b\\" },
        { "empty password", "@proxya\r1/0/u\r\r", "@proxya\r1/0/u\r***\r" },
        { "line end in the password", "@proxya\r1/0/u\rp\rq\r", "@proxya\r1/0/u\r***\r" },
        // The user stays: it is no secret, even when it equals the password.
        { "user like the password", "@proxya\r1/0/jan\rjan\r", "@proxya\r1/0/jan\r***\r" },
        { "no end", "@proxya\r1/0/u\rpw", "@proxya\r1/0/u\r***" },
        { "no user end", "@proxya\r1/0/u", "@proxya\r1/0/u" },
        { "an answer", "#Z0/", "#Z0/" },
    };
    for (const auto& c : proxyCases)
        EXPECT_EQ(MaskProxyPassword(c.Data), c.Masked) << c.What;
}

} // namespace
