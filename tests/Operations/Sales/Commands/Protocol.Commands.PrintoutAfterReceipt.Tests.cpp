/*
 * Checks the commands that define a printout after the receipt: the start, a line with attributes
 * and text, and the end, told apart by the digit before "@ws".
 */
#include "Protocol.Commands.PrintoutAfterReceipt.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::PrintoutAfterReceipt;
using namespace SalesTest;

TEST(PrintoutAfterReceipt, Commands)
{
    EXPECT_EQ(BuildDefinitionStartCommand(false), "1@ws");
    EXPECT_EQ(BuildDefinitionStartCommand(true), "4@ws");
    EXPECT_EQ(BuildDefinitionEndCommand(), "3@ws");
    // A quote in the text gets a backslash unless one already stands before it, so text that was
    // escaped beforehand isn't escaped twice. Quotes in the attributes are left alone.
    const struct
    {
        const char* Name;
        QString Attributes;
        QString Text;
        QByteArray Expected;
    } cases[] = {
        { "empty row", {}, {}, "2@ws\r\r" },
        { "attributes as typed", U("W2H2 \"x\""), U("a"), "2@wsW2H2 \"x\"\ra\r" },
        { "quote gets one backslash", {}, U("say \"hi\""), "2@ws\rsay \\\"hi\\\"\r" },
        { "typed backslash quote keeps one backslash", {}, U("say \\\"hi\\\""), "2@ws\rsay \\\"hi\\\"\r" },
        { "double backslash before quote", {}, U("\\\\\""), "2@ws\r\\\\\"\r" },
        { "text in the code page", U("N"), U("Łódź"), "2@wsN\r" + Lodz(Mazovia) + "\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildLineCommand(c.Attributes, c.Text, Mazovia), c.Expected) << c.Name;
}
