/*
 * Checks the three steps of an invoice check, whose commands start with 0 for the beginning, 1 for
 * an item and 2 for the end.
 */
#include "Protocol.Commands.InvoiceVerification.h"

#include "Protocol.Commands.Fields.h"
#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::InvoiceVerification;
using namespace SalesTest;

TEST(InvoiceVerification, BeginItemsAndEnd)
{
    EXPECT_EQ(BuildInvoiceCheckBeginCommand(), "0$j");
    EXPECT_EQ(BuildInvoiceCheckItemCommand("Chleb", "A", Mazovia), "1;A$jChleb\r");
    // The item's second argument goes into the head and is converted too: B9 is its Windows-1250
    // byte.
    EXPECT_EQ(BuildInvoiceCheckItemCommand(U("Łódź"), U("ą"), Windows1250), "1;\xB9$j" + Lodz(Windows1250) + '\r');

    TInvoiceCheckEndParams params;
    // The 59 seconds are given to show that the command drops them and ends its time at 14;07.
    ASSERT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(2025, 3, 5, 14, 7, 59, params.DateTime));
    params.Code = "K1";
    params.UniqueId = "U";
    params.InvoiceNumber = "F/1";
    params.PTUAmount = "23,00";
    params.SaleAmount = "123,00";
    EXPECT_EQ(BuildInvoiceCheckEndCommand(params, Mazovia), "2;25;03;05;14;07$jK1\rU\rF/1\r23.00/123.00/");

    // The date and amounts stay from above, so only the three texts change.
    params.Code = U("Łódź");
    params.UniqueId = U("Łódź");
    params.InvoiceNumber = U("Łódź");
    const QByteArray lodz = Lodz(CP852);
    EXPECT_EQ(BuildInvoiceCheckEndCommand(params, CP852),
        "2;25;03;05;14;07$j" + lodz + '\r' + lodz + '\r' + lodz + "\r23.00/123.00/");
}
