/*
 * Checks both directions of the queue and tunnel exchange: the exact bytes of the commands built,
 * and how an answer is taken apart. An answer is read in steps: the number after "^x" is parsed on
 * its own, the data behind the next "/" is cut out as text, and that text is then decoded from
 * hexadecimal. The parsers report no errors, so malformed input shows up as 0 or as empty data.
 */
#include "Protocol.Commands.Tunneling.h"

#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Tunneling;

namespace {

TEST(TunnelingCommands, BuildersMakeTheExactText)
{
    const struct
    {
        const char* What;
        QByteArray Made;
        // For a queue write the number after "^x" is the count of whole digit pairs: "0A1B2" gives
        // 5 / 2 = 2, yet all five digits are sent. The literal with "d" is split because a hex
        // escape would otherwise swallow that letter as another digit.
        QByteArray Expected;
    } cases[] = {
        { "reset", BuildResetQueuesCommand(PortPP1, ReceiveQueue), "0;2;1^x0//\r" },
        { "size of the scanner's send queue", BuildQueueSizeQuery(PortSBCR, SendQueue), "1;98;2^x0/\r" },
        { "read", BuildReadQueueCommand(PortCON, 128), "2;99;1^x128/\r" },
        { "write", BuildWriteQueueCommand(PortPP2, "0A1B"), "3;3;2^x2/0A1B\r" },
        // An odd digit does not count as a byte.
        { "write of five digits", BuildWriteQueueCommand(PortPP1, "0A1B2"), "3;2;2^x2/0A1B2\r" },
        { "empty write", BuildWriteQueueCommand(PortCON, ""), "3;99;2^x0/\r" },
        { "tunnel texts as they are",
            BuildTunnelCommand(QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("0"),
                QStringLiteral("PPP=192.168.111.1:5005"), Mazovia),
            "6;6;1^x0/PPP=192.168.111.1:5005\r" },
        { "tunnel text in the code page",
            BuildTunnelCommand(QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("-3"),
                U("NET=łódź"), Windows1250),
            "6;5;1^x-3/NET=\xB3\xF3"
            "d\x9F\r" },
        { "tunnel with line breaks",
            BuildTunnelCommand(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"),
                QStringLiteral("0A\r\n1B"), Mazovia),
            "3;2;1^x2/0A\r\n1B\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Made, c.Expected) << c.What;
}

// The whole field has to be a number, so "5a" gives 0 and not 5. A result of 0 therefore does not
// tell a real zero from an unreadable answer.
TEST(TunnelingCommands, FirstFieldIsASigned32BitNumberOrZero)
{
    const struct
    {
        QByteArray Answer;
        // The lowest value is written as -2147483647 - 1 because 2147483648 by itself does not fit
        // an int.
        int Expected;
    } cases[] = {
        { "^x12/", 12 },
        { "1;98;1^x-3/0A\r", -3 },
        { "^x+7/", 7 },
        { "^x12", 12 }, // no "/": the rest
        { "^x2147483647/", 2147483647 },
        { "^x-2147483648/", -2147483647 - 1 },
        { "^x2147483648/", 0 },
        { "^x99999999999999999999/", 0 },
        { "^x/", 0 },
        { "^x 5/", 0 },
        { "^x0x1A/", 0 },
        { "^x5a/", 0 },
        { "12/", 0 }, // no marker
        { "", 0 },
        { "^x3/^x4/", 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFirstField(c.Answer), c.Expected) << c.Answer.toStdString();
}

// The delimiters alone bound the data; the count is not compared with it, so "^x3/0A0B" still
// gives its four digits.
TEST(TunnelingCommands, QueueDataIsTheTextAfterTheFirstFieldUpToCR)
{
    const struct
    {
        QByteArray Answer;
        QByteArray Expected;
    } cases[] = {
        { "^x3/0A0B0C\r", "0A0B0C" },
        { "2;2;1^x2/ab\rjunk", "ab" },
        { "^x3/0A0B", "0A0B" }, // no CR: the rest
        { "^x0/\r", "" },
        { "^x3", "" }, // no "/"
        { "0A0B\r", "" }, // no marker
        { "^x1/\x1b\\\r", "\x1b\\" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseQueueData(c.Answer), c.Expected) << c.Answer.toStdString();
}

// A bad pair still takes up one byte, which keeps later bytes in position: "0G41" gives 00 41.
TEST(TunnelingCommands, QueueDataTurnsIntoBytesPairByPair)
{
    const struct
    {
        QByteArray Hex;
        QByteArray Expected;
    } cases[] = {
        { "0A1b", "\x0A\x1B" },
        { "FF00", QByteArray("\xFF\x00", 2) },
        { "0G41",
            QByteArray("\x00"
                       "A",
                2) }, // a pair that is not hexadecimal gives 0
        { "ABC", "\xAB" }, // a trailing odd digit is dropped
        { "", "" },
        { "4", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeQueueData(c.Hex), c.Expected) << c.Hex.toStdString();
    // Each byte becomes two upper-case digits, with a leading zero where needed, so that the pairs
    // stay aligned for decoding.
    EXPECT_EQ(EncodeQueueData(QByteArray("\x00\x0a\xff", 3)), "000AFF");
}

} // namespace
