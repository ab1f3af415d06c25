/*
 * Checks the exact bytes of the cashier login and logout commands for both code pages, with and
 * without a password.
 */
#include "Protocol.Commands.Cashier.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Cashier;

// The password flag decides the form, not the password text. With false, "secret" is dropped and
// the ignored parameter "9" goes in front, giving "9#p". With true, the command starts with "6#p",
// "9" is dropped, and the password gets its own line even when empty. Logout always takes the
// first form, with "#q".
TEST(CashierCommands, LoginAndLogout)
{
    const struct
    {
        const char* name;
        QByteArray actual;
        QByteArray expected;
    } cases[] = {
        { "login without password", BuildLoginCommand("01", "1", "secret", false, Mazovia, ""), "#p01\r1\r" },
        { "login without password after the ignored parameter", BuildLoginCommand("01", "1", "", false, Mazovia, "9"),
            "9#p01\r1\r" },
        { "login with password ignores the ignored parameter",
            BuildLoginCommand("01", "1", "tajne", true, Mazovia, "9"), "6#p01\r1\rtajne\r" },
        { "an empty password still sends its line", BuildLoginCommand("01", "1", "", true, Mazovia, ""),
            "6#p01\r1\r\r" },
        { "texts as typed, blanks kept", BuildLoginCommand(" A ", "", "", false, Mazovia, ""), "#p A \r\r" },
        { "Polish letters in the link's code page",
            BuildLoginCommand(U("Łukasz"), "2", U("hasło"), true, Windows1250, ""), "6#p\xA3ukasz\r2\rhas\xB3o\r" },
        { "Polish letters in Mazovia", BuildLoginCommand(U("Łukasz"), "2", "", false, Mazovia, ""),
            "#p\x9Cukasz\r2\r" },
        { "logout", BuildLogoutCommand("01", "1", Mazovia, ""), "#q01\r1\r" },
        { "logout after the ignored parameter", BuildLogoutCommand(U("Paweł"), "", Mazovia, "9"), "9#qPawe\x92\r\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}
