/*
 * Checks the pharmacy receipt line command against exact bytes. One test goes through the inputs
 * that choose between the plain and the extended form, and the other sends one accented word
 * through the text fields in three code pages.
 */
#include "Protocol.Commands.PharmacyReceiptLine.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::PharmacyReceiptLine;
using namespace SalesTest;

// A code or a description alone is enough to turn "$a" into "^a". The code's field then follows
// the name even when empty, while an empty description adds nothing. With the quantity " -1,5op"
// the line number 4 is replaced by 0, and the quantity loses its blank and minus to become
// "1.5op".
TEST(PharmacyReceiptLine, BuildsThePlainAndTheExtendedForm)
{
    const struct
    {
        const char* Name;
        int Number;
        const char* Quantity;
        const char* Prescription;
        const char* Fee;
        const char* Code;
        const char* Description;
        QByteArray Expected;
    } cases[] = {
        { "plain", 2, "1", "R 100%", "3,20", "", "", "2$aApap\r1\rR 100%\rA/5.00/5.00/3.20/" },
        { "empty prescription is a lone CR", 2, "1", "", "0", "", "", "2$aApap\r1\r\rA/5.00/5.00/0/" },
        { "code", 3, "2", "R", "1", "590", "", "3^aApap\r590\r2\rR\rA/5.00/5.00/1/" },
        { "description without code", 3, "2", "R", "1", "", "Tabletki", "3^aApap\r\r2\rR\rA/5.00/5.00/1/Tabletki\r" },
        { "code and description", 3, "2", "R", "1", "590", "Tabletki", "3^aApap\r590\r2\rR\rA/5.00/5.00/1/Tabletki\r" },
        { "negative quantity", 4, " -1,5op", "R", "1", "", "", "0$aApap\r1.5op\rR\rA/5.00/5.00/1/" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildPharmacyReceiptLineCommand(c.Number, U("Apap"), U(c.Quantity), U("A"), U("5,00"), U("5,00"),
                      U(c.Prescription), U(c.Fee), U(c.Code), U(c.Description), Mazovia),
            c.Expected)
            << c.Name;
    }
}

TEST(PharmacyReceiptLine, EveryTextGoesOutInTheCodePage)
{
    const QString lodz = U("Łódź");
    for (const int codePage : { Mazovia, Windows1250, CP852 }) {
        const QByteArray l = Lodz(codePage);
        EXPECT_EQ(
            BuildPharmacyReceiptLineCommand(1, lodz, lodz, lodz, U("1"), U("1"), lodz, U("1"), lodz, lodz, codePage),
            "1^a" + l + '\r' + l + '\r' + l + '\r' + l + '\r' + l + "/1/1/1/" + l + '\r')
            << codePage;
    }
}
