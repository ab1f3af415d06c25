#include "Protocol.Commands.Notifications.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Protocol::Commands::Notifications;

namespace {

TEST(NotificationCommands, RequestsCarrySignedDecimalsWithoutCR)
{
    EXPECT_EQ(BuildNotificationsCommand(SetTemporary, -1, 3), "1^e-1/3/");
    EXPECT_EQ(BuildNotificationsCommand(SetPermanent, ConsoleMask, 0), "2^e1966080/0/");
    EXPECT_EQ(BuildNotificationsCommand(CancelPCLock, std::numeric_limits<qint32>::min(), 0), "90^e-2147483648/0/");
    EXPECT_EQ(BuildPendingNotificationsQuery(), "9^e//");
}

TEST(NotificationCommands, AnswerFieldsAreSigned32BitNumbersOrZero)
{
    const struct
    {
        QByteArray Answer;
        qint32 Mask;
        qint32 Options;
    } cases[] = {
        { "^e-1/3/", -1, 3 },
        { "9^e1966080/0/", 1966080, 0 },
        { "^e2147483647/-2147483648/", 2147483647, std::numeric_limits<qint32>::min() },
        { "^e2147483648/1/", 0, 1 }, // beyond 32 bits
        { "^e-2147483649/4294967295/", 0, 0 },
        { "^e+32/2/", 32, 2 },
        { "^eabc/2/", 0, 2 },
        { "^e 5/ 1/", 0, 0 },
        { "^e0x20/1/", 0, 1 },
        { "^e5", 5, 0 }, // no "/": the rest, and no options
        { "^e//", 0, 0 },
        { "5/1/", 0, 0 }, // no marker
        { "", 0, 0 },
    };
    for (const auto& c : cases) {
        qint32 mask = 77;
        qint32 options = 77;
        ParseNotifications(c.Answer, mask, options);
        EXPECT_EQ(mask, c.Mask) << c.Answer.toStdString();
        EXPECT_EQ(options, c.Options) << c.Answer.toStdString();
    }
}

} // namespace
