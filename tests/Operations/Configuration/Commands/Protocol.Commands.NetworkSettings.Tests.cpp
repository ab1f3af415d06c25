/*
 * Checks the network commands byte for byte: one sets the addresses, the other a service with its
 * flags, ports and host. Addresses are brought to a fixed width, and bad input is turned into
 * numbers in range instead of raising an error.
 */
#include "Protocol.Commands.NetworkSettings.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::NetworkSettings;

namespace {

TEST(NetworkSettingsCommands, AddressesAreClampedOctets)
{
    // Four octets come out whatever goes in: missing ones become 0 and a fifth is dropped. Numbers
    // are clamped to 0-255, so 300 gives 255 and -3 gives 0, but text that can't be converted,
    // including a number too big for an int, gives 0.
    const struct
    {
        const char* Input;
        const char* Formatted;
    } cases[] = {
        { "192.168.1.10", "192.168.001.010" },
        { "", "000.000.000.000" },
        { "10.1.300.x", "010.001.255.000" },
        { " 7 .-3.4", "007.000.004.000" },
        { "1.2.3.4.5", "001.002.003.004" },
        { "99999999999.1.1.1", "000.001.001.001" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatIPAddress(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Formatted)) << c.Input;
    EXPECT_EQ(BuildAddressCommand(QStringLiteral("127.0.0.1"), QStringLiteral("255.255.255.0"), QString()),
        "^n127.000.000.001\r255.255.255.000\r000.000.000.000\r               \r");
}

TEST(NetworkSettingsCommands, ServiceFlagsAndPorts)
{
    // The number before "^U" adds 1 for active and 2 for RS-232, so both give 3. A port that is
    // empty or not a number is sent as 0.
    const struct
    {
        int Type;
        bool Active;
        bool Rs232;
        const char* ServerPort;
        const char* HostIP;
        const char* HostPort;
        int Protocol;
        QByteArray Expected;
    } cases[] = {
        { 0, true, true, "6001", "127.0.0.1", "6002", 0, "0;3^U6001/127.000.000.001\r6002/0/" },
        { 1, false, false, "", "", "x", 1, "1;0^U0/000.000.000.000\r0/1/" },
        { 2, true, false, "abc", "10.1.300.x", "65535", 0, "2;1^U0/010.001.255.000\r65535/0/" },
        { 0, false, true, "80", "1.2.3.4", "0", 1, "0;2^U80/001.002.003.004\r0/1/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildServiceCommand(c.Type, c.Active, c.Rs232, QString::fromUtf8(c.ServerPort),
                      QString::fromUtf8(c.HostIP), QString::fromUtf8(c.HostPort), c.Protocol),
            c.Expected);
}

} // namespace
