/*
 * Compares the bytes built for deposit lines, the payment settlement, footer lines, info lines and
 * the end of a printout, then samples the table of footer keywords. Each builder returns a
 * complete command text, so the cases need no printer or connection.
 */
#include "Protocol.Commands.AdditionalLines.h"

#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::AdditionalLines;
using namespace SalesTest;

TEST(AdditionalLines, Commands)
{
    // In a deposit line the comma of the last field becomes a point ("2,50" gives 2.50), while the
    // field before it keeps its comma. Info lines are preceded by their count, so an empty list
    // sends 0 and no text. A footer id and an end type go out unchecked, as 147x and 7 show.
    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "deposit taken", BuildDepositLineCommand(false, U("Łódź"), U("2,5"), U("2,50"), Mazovia),
            "4$z" + Lodz(Mazovia) + "\r2,5\r2.50/" },
        { "deposit returned", BuildDepositLineCommand(true, {}, {}, {}, Mazovia), "8$z\r\r/" },
        { "settlement", BuildPaymentSettlementCommand(), "12$z" },
        { "footer id as typed", BuildFooterLineCommand(U("147x"), U("Łódź"), Mazovia),
            "20;147x$z" + Lodz(Mazovia) + "\r" },
        { "info lines", BuildInfoLinesCommand(false, { U("a"), U("b"), U("c") }, Mazovia), "24;3$za\rb\rc\r" },
        { "info lines empty", BuildInfoLinesCommand(false, {}, Mazovia), "24;0$z" },
        { "euro empty", BuildInfoLinesCommand(true, {}, Mazovia), "99;0$z" },
        { "block mode", BuildEndOfPrintoutCommand(EndBlockMode), "28;2$z" },
        { "end type outside the list", BuildEndOfPrintoutCommand(7), "28;7$z" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}

TEST(AdditionalLines, FooterKeywordTable)
{
    // The size is asserted first because the checks below index up to 122.
    ASSERT_EQ(std::size(FooterKeywords), 123u);
    EXPECT_EQ(FooterKeywords[0].Id, 0);
    EXPECT_STREQ(FooterKeywords[0].Name, "Nr transakcji");
    EXPECT_EQ(FooterKeywords[35].Id, 35);
    EXPECT_STREQ(FooterKeywords[35].Name, "Klient");
    // Ids stop matching positions before this entry, so an id must be read from the entry and not
    // taken from its index. Names do not identify an entry either: "Klient" stands under both 35
    // and 122.
    EXPECT_EQ(FooterKeywords[37].Id, 80);
    EXPECT_EQ(FooterKeywords[61].Id, 120);
    EXPECT_EQ(FooterKeywords[63].Id, 122);
    EXPECT_STREQ(FooterKeywords[63].Name, "Klient");
    EXPECT_EQ(FooterKeywords[75].Id, 144);
    EXPECT_STREQ(FooterKeywords[75].Name, "Klien");
    EXPECT_EQ(FooterKeywords[78].Id, 147);
    EXPECT_STREQ(FooterKeywords[78].Name, "< Pusta linia >");
    EXPECT_EQ(FooterKeywords[122].Id, 191);
    EXPECT_STREQ(FooterKeywords[122].Name, "Telefon");
}
