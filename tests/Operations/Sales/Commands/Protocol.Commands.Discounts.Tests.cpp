/*
 * Compares the texts of three discount commands: a named discount, one for a tax group and one for
 * the subtotal. They differ in which head numbers they carry and in when a description line
 * follows the amounts.
 */
#include "Protocol.Commands.Discounts.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Discounts;
using namespace SalesTest;

TEST(Discounts, CommandsFollowTheirForms)
{
    // The tax group index goes out one higher, so 3 is sent as 4. The description is sent only for
    // numbers from 16 up: at 15 the given text is dropped, while at 16 or 17 even an empty one
    // leaves its CR. The expected "\xB3" ends its literal early because the "e" after it would
    // otherwise be read as another hex digit.
    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "named, amount form",
            BuildDiscountInTransactionCommand(3, U("Karta stałego klienta"), U("5,00"), Windows1250),
            "3$nKarta sta\xB3"
            "ego klienta\r5.00/" },
        { "named, kind Brak still sent", BuildDiscountInTransactionCommand(0, QString(), QString(), Windows1250),
            "0$n\r/" },
        { "tax group without description line",
            BuildDiscountInTaxGroupCommand(2, 3, 0, U("100"), U("10"), U("ignored"), Windows1250), "2;4;0$L100/10/" },
        { "tax group user description",
            BuildDiscountInTaxGroupCommand(0, 0, 16, U("1,5"), U("2,5"), U("Łódź"), Mazovia),
            "0;1;16$L1.5/2.5/" + Lodz(Mazovia) + "\r" },
        { "tax group above 16 empty description is a lone CR",
            BuildDiscountInTaxGroupCommand(6, 1, 17, QString(), QString(), QString(), Mazovia), "6;2;17$L//\r" },
        { "tax group fixed description 15", BuildDiscountInTaxGroupCommand(0, 0, 15, U("1"), U("1"), U("x"), Mazovia),
            "0;1;15$L1/1/" },
        { "subtotal okazja", BuildSubtotalDiscountCommand(1, 3, U("50,00"), U("10"), U("x"), Mazovia),
            "1;3$Y50.00/10/" },
        { "subtotal user description", BuildSubtotalDiscountCommand(4, 16, U("1"), U("2"), U(""), Mazovia),
            "4;16$Y1/2/\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}
