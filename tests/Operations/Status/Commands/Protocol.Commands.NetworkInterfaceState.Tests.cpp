/*
 * Checks the two sides of the network interface query as plain functions, with no session or
 * printer. BuildRequest turns a query type, an index, a name and a code page into request bytes,
 * and DecodeAnswer turns the answer text into Polish lines for the user. Both tests walk a table
 * of cases.
 */
#include "Protocol.Commands.NetworkInterfaceState.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::NetworkInterfaceState;

TEST(NetworkInterfaceStateCommands, Requests)
{
    // The type decides which argument is sent: ByIndex drops the name, ByName drops the index and
    // ends the name with CR, CableCheck uses neither. Types 3 and -1 give empty bytes.
    const struct
    {
        int type;
        int index;
        const char* name;
        QByteArray expected;
    } cases[] = {
        { ByIndex, 1, "wlan0", "0?ifi1/" },
        { ByIndex, 0, "", "0?ifi0/" },
        { ByName, 2, "ppp0", "2?ifippp0\r" },
        { CableCheck, 0, "eth0", "4?ifi" },
        { 3, 0, "eth0", "" },
        { -1, 0, "eth0", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildRequest(c.type, c.index, QString::fromUtf8(c.name), 0), c.expected) << c.type;
    // A name with a Polish letter goes out in the link's code page.
    EXPECT_EQ(BuildRequest(ByName, 0, QString::fromUtf8("sieć"), 1), "2?ifisie\xE6\r");
}

TEST(NetworkInterfaceStateCommands, Answers)
{
    const struct
    {
        // The type also decides what the state means: 1 is a plugged cable for CableCheck but an
        // active interface for the other two. The marker may stand after other text, as in
        // "X$ifi".
        int type;
        const char* answer;
        QStringList expected;
    } cases[] = {
        { CableCheck, "$ifieth0\r1/", { "Nazwa interfejsu: eth0", "Kabel ethernetowy jest podłączony" } },
        { CableCheck, "$ifieth0\r0/", { "Nazwa interfejsu: eth0", "Kabel ethernetowy nie jest podłączony" } },
        { CableCheck, "$ifieth0\r7/", { "Nazwa interfejsu: eth0", "Brak informacji o kablu ethernetowym" } },
        { ByIndex, "X$ifiwlan0\r1/", { "Nazwa interfejsu: wlan0", "Interfejs jest aktywny" } },
        { ByName, "$ifippp0\r0/", { "Nazwa interfejsu: ppp0", "Brak interfejsu w systemie" } },
        { ByIndex, "$ifieth0\r7/", { "Nazwa interfejsu: eth0", "Brak informacji o interfejsie" } },
        // The state runs to the end when its "/" is missing.
        { ByName, "$ifieth0\r1", { "Nazwa interfejsu: eth0", "Interfejs jest aktywny" } },
        // Without CR the name takes the rest and the state is empty.
        { ByIndex, "$ifieth0", { "Nazwa interfejsu: eth0", "Brak informacji o interfejsie" } },
        { ByIndex, "ifieth0\r1/", { QString::fromUtf8("Brak odpowiedzi z urządzenia.") } },
        { CableCheck, "", { QString::fromUtf8("Brak odpowiedzi z urządzenia.") } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeAnswer(c.type, QString::fromUtf8(c.answer)), c.expected) << c.answer;
}
