/*
 * Compares the whole text of a card payment printout command, built from a parameter struct and a
 * flag that selects "#h" instead of "#g". Three parameter sets cover empty fields, full fields and
 * an untouched struct.
 */
#include "Protocol.Commands.EFTReceipt.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::EFTReceipt;
using namespace SalesTest;

TEST(EFTReceipt, CommandText)
{
    TEFTReceiptParams empty;
    // Sent inverted: true gives 0 in the head, and false gives 1.
    empty.PrintInformations = true;
    empty.PrintingMode = 2;
    empty.Amount = U("12,50");

    TEFTReceiptParams full;
    full.PrintInformations = false;
    full.PrintingMode = 0;
    full.CashDesk = U("1");
    full.Cashier = U("2");
    full.Receipt = U("3");
    full.Customer = U("Łódź");
    full.TID = U("T");
    full.CardName = U("Visa");
    full.CardNumber = U("****1234");
    // Year and month are set in this order but sent with the month first, as 05 and then 27.
    full.Year = U("27");
    full.Month = U("05");
    full.AuthorizationCode = U("A1");
    full.Amount = U("1,5,0");

    // Left at its defaults: ten empty text fields give ten CRs, and the empty amount still sends
    // its slash.
    TEFTReceiptParams noAmount;

    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "printed line checked, empty fields", BuildEFTReceiptCommand(false, empty, Mazovia),
            "0;2#g" + QByteArray(10, '\r') + "12.50/" },
        { "credit, month before year, every comma", BuildEFTReceiptCommand(true, full, Mazovia),
            "1;0#h1\r2\r3\r" + Lodz(Mazovia) + "\rT\rVisa\r****1234\r05\r27\rA1\r1.5.0/" },
        { "empty amount ends with a lone slash", BuildEFTReceiptCommand(false, noAmount, Mazovia),
            "1;0#g" + QByteArray(10, '\r') + "/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}
