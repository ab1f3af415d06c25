/*
 * Pins the exact bytes of the animation-file commands and the reading of their answers. A command
 * is a header of two numbers, "@A", the raw file size, the Base64 length of this chunk and the
 * name, closed by a carriage return; the data and a second carriage return follow, even when there
 * is no data. Names are compared as bytes of the code page passed in.
 */
#include "Protocol.Commands.Animation.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Animation;

namespace {

TEST(AnimationCommands, A50000ByteFileGoesInThreeChunks)
{
    QByteArray data(50000, '\0');
    // The pattern repeats only every 1792 bytes, and 23808 is no multiple of that, so a chunk cut
    // at the wrong offset does not match by chance.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 31 + i / 7);
    const QList<QByteArray> commands = BuildUploadCommands(data, QStringLiteral("intro.anm"), Windows1250);
    ASSERT_EQ(commands.size(), 3);
    const struct
    {
        const char* Prefix;
        // 23808 divides by 3, so the first two chunks encode to 23808 / 3 * 4 = 31744 characters
        // without padding; the last holds 50000 - 47616 = 2384 bytes and pads to 3180.
        int From, Size, Base64Size;
    } chunks[] = {
        { "0;1@A50000/31744/intro.anm\r", 0, 23808, 31744 },
        { "1;1@A50000/31744/intro.anm\r", 23808, 23808, 31744 },
        { "1;1@A50000/3180/intro.anm\r", 47616, 2384, 3180 },
    };
    for (int i = 0; i < 3; ++i) {
        const auto& chunk = chunks[i];
        const QByteArray encoded = data.mid(chunk.From, chunk.Size).toBase64();
        ASSERT_EQ(encoded.size(), chunk.Base64Size) << i;
        EXPECT_EQ(commands[i], QByteArray(chunk.Prefix) + encoded + '\r') << i;
        EXPECT_FALSE(encoded.contains('\n')) << i;
    }
    EXPECT_TRUE(BuildUploadCommands(QByteArray(), QStringLiteral("x"), Windows1250).isEmpty());
    EXPECT_EQ(BuildUploadCommands("abc", QString::fromUtf8("Żółw"), Windows1250),
        QList<QByteArray>({ "0;1@A3/4/\xAF\xF3\xB3w\rYWJj\r" }));
}

TEST(AnimationCommands, EverySubcommandExactBytes)
{
    const QString polish = QString::fromUtf8("Łódź.anm");
    const struct
    {
        const char* Name;
        QByteArray Command;
        // The literals break before "d" because it is a hex digit and would otherwise be read into
        // the escape before it.
        QByteArray Expected;
    } cases[] = {
        { "activate", BuildActivateCommand(QStringLiteral("a.anm"), Windows1250), "20;0@A0/0/a.anm\r\r" },
        { "activate, Polish name", BuildActivateCommand(polish, Windows1250),
            "20;0@A0/0/\xA3\xF3"
            "d\x9F.anm\r\r" },
        { "activate, no name", BuildActivateCommand(QString(), Windows1250), "20;0@A0/0/\r\r" },
        { "delete", BuildDeleteCommand(polish, Windows1250),
            "9;0@A0/0/\xA3\xF3"
            "d\x9F.anm\r\r" },
        { "CRC", BuildReadCRCRequest(polish, Windows1250),
            "10;0@A0/0/\xA3\xF3"
            "d\x9F.anm\r\r" },
        { "stop", BuildStopShowingCommand(), "20;0@A0/0/\r\r" },
        { "active name", BuildReadActiveNameRequest(), "21;0@A0/0/0\r\r" },
        { "list", BuildReadListRequest(), "30;0@A0/0/\r\r" },
        { "delete all", BuildDeleteAllCommand(), "99;0@A0/0/\r\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}

TEST(AnimationCommands, ParsesAnswers)
{
    const struct
    {
        QByteArray Answer;
        const char* First;
        // The list ends at the first carriage return and drops empty names, while the first field
        // runs up to a slash or the end and keeps both.
        QStringList List;
    } cases[] = {
        { "10@A1A2B/", "1A2B", { "1A2B/" } },
        { "30@Aa.anm;b.anm;\r", "a.anm;b.anm;\r", { "a.anm", "b.anm" } },
        { "30@A;;a;;b;\rc;d", ";;a;;b;\rc;d", { "a", "b" } },
        { "30@A\r", "\r", {} },
        { "@A", "", {} },
        { "no marker/", "", {} },
        { "", "", {} },
        { "x@A\xA3\xF3"
          "d\x9F/",
            "Łódź", { "Łódź/" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFirstField(c.Answer, Windows1250), QString::fromUtf8(c.First)) << c.Answer.constData();
        EXPECT_EQ(ParseAnimationList(c.Answer, Windows1250), c.List) << c.Answer.constData();
    }
}

TEST(AnimationCommands, NamesWithControlCharactersAreRefused)
{
    for (const char* name : { "a.anm", "Łódź.anm", "a b", "" })
        EXPECT_TRUE(IsValidName(QString::fromUtf8(name))) << name;
    // The header ends at a carriage return, so one inside a name would cut it short.
    for (const char* name : { "a\rb", "a\nb", "a\tb", "\x1b", "a\x7f" })
        EXPECT_FALSE(IsValidName(QString::fromUtf8(name))) << name;
}

} // namespace
