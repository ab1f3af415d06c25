/*
 * Checks the lock mode command: a mode number and two texts, each ended by CR.
 */
#include "Protocol.Commands.LockMode.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::LockMode;
using namespace SalesTest;

TEST(LockMode, Command)
{
    // CR also ends a text, so the CR LF pairs inside one are sent as LF. Only whole pairs change:
    // "a\rb\nc" goes out as it is, and two pairs become two LFs.
    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "off, both empty", BuildLockModeCommand(0, {}, {}, Mazovia), "0!l\r\r" },
        { "two lines joined by LF", BuildLockModeCommand(1, U("a\r\nb"), U("i"), Mazovia), "1!la\nb\ri\r" },
        { "lone CR and LF stay", BuildLockModeCommand(1, U("a\rb\nc"), U("\r\n\r\n"), Mazovia), "1!la\rb\nc\r\n\n\r" },
        { "code page", BuildLockModeCommand(1, U("Łódź"), {}, Mazovia), "1!l" + Lodz(Mazovia) + "\r\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}
