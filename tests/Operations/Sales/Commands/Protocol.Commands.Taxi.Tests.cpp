/*
 * Checks the commands that open, fill, close and cancel a taxi receipt, byte for byte. Open and
 * Close return complete parameter sets; each case applies its change to a fresh set, builds the
 * command in Mazovia and compares it with a literal. Line and cancel commands have few fields and
 * are built directly. Trip times go through FormatTripTime, which is also tested under a locale
 * with another time separator.
 */
#include "Protocol.Commands.Taxi.h"

#include "Protocol.Commands.Fields.h"
#include "SalesTestSupport.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Protocol::Commands::Taxi;
using namespace SalesTest;

namespace {

// Gives the expected bytes for lines made by Numbered: a count of 2 yields "L1\rL2\r". Passing 32
// against 40 supplied lines shows where sending stops.
QByteArray NumberedText(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "L" + QByteArray::number(i) + "\r";
    return text;
}

// Describes an on-line receipt, since the type index keeps its default and the unchanged case
// expects a final header flag of 1 with the trip fields. Cases that look at other fields set the
// type to 1 to leave the trip out of the expected text.
TTaxiReceiptOpenParams Open()
{
    TTaxiReceiptOpenParams params;
    params.LinesCount = U("2");
    params.CustomerIdType = 1;
    params.CustomerId = U("5260250274");
    params.RegistrationNumber = U("KN 32918");
    params.TaxiNumber = U("1624");
    params.TripBegin = Date(2025, 3, 15, 9, 5);
    params.TripEnd = Date(2025, 3, 15, 9, 37);
    params.Distance = U("12,5");
    return params;
}

// Total is entered with a comma and must leave as "150.50". The opening command differs for its
// distance, which keeps the comma in "12,5".
TTaxiReceiptCloseParams Close()
{
    TTaxiReceiptCloseParams params;
    params.Cashier = U("Anna Nowak");
    params.CashDesk = U("001");
    params.SystemNumber = U("T 234");
    params.Cash = U("200");
    params.Total = U("150,50");
    params.Discount = U("0");
    params.TripBegin = Date(2025, 3, 15, 9, 5);
    params.TripEnd = Date(2025, 3, 15, 9, 37);
    params.Distance = U("125");
    return params;
}

} // namespace

TEST(Taxi, Open)
{
    const struct
    {
        const char* Name;
        std::function<void(TTaxiReceiptOpenParams&)> Change;
        // The header reads line count, number of extra lines, a 0, identifier type, PL flag and
        // on-line flag, so the first case starts "2;0;0;1;0;1".
        QByteArray Expected;
    } cases[] = {
        { "on-line", [](TTaxiReceiptOpenParams&) {},
            "2;0;0;1;0;1xh5260250274\rKN 32918\r1624\r2025-03-15 09:05\r2025-03-15 09:37\r12,5\r" },
        // The trip fields stay out although the times hold values.
        { "off-line", [](TTaxiReceiptOpenParams& p) { p.ReceiptTypeIdx = 1; },
            "2;0;0;1;0;0xh5260250274\rKN 32918\r1624\r" },
        { "any other type is off-line", [](TTaxiReceiptOpenParams& p) { p.ReceiptTypeIdx = 7; },
            "2;0;0;1;0;0xh5260250274\rKN 32918\r1624\r" },
        { "PL without an identifier type",
            [](TTaxiReceiptOpenParams& p) {
                // With no identifier the field still sends its CR, which keeps the registration
                // number in second place.
                p.CustomerIdType = 0;
                p.CustomerId.clear();
                p.PLInNIP = true;
                p.ReceiptTypeIdx = 1;
            },
            "2;0;0;0;1;0xh\rKN 32918\r1624\r" },
        { "40 lines: 32 sent",
            [](TTaxiReceiptOpenParams& p) {
                p.AdditionalLines = Numbered(40);
                p.ReceiptTypeIdx = 1;
            },
            "2;32;0;1;0;0xh" + NumberedText(32) + "5260250274\rKN 32918\r1624\r" },
        { "blank lines between kept, trailing ones dropped",
            [](TTaxiReceiptOpenParams& p) {
                // The third entry is the last with text, so three lines are announced. The empty
                // second one goes out as a bare CR and " b" keeps its leading space.
                p.AdditionalLines = QStringList { U("a"), U(""), U(" b"), U("  "), U("\t") };
                p.ReceiptTypeIdx = 1;
            },
            "2;3;0;1;0;0xha\r\r b\r5260250274\rKN 32918\r1624\r" },
        { "Polish texts converted",
            [](TTaxiReceiptOpenParams& p) {
                p.RegistrationNumber = U("Łódź");
                p.AdditionalLines = QStringList { U("Łódź") };
                p.ReceiptTypeIdx = 1;
            },
            "2;1;0;1;0;0xh" + Lodz(Mazovia) + "\r5260250274\r" + Lodz(Mazovia) + "\r1624\r" },
    };
    for (const auto& c : cases) {
        // A new set for each case keeps one change from leaking into the next.
        TTaxiReceiptOpenParams params = Open();
        c.Change(params);
        EXPECT_EQ(BuildTaxiReceiptOpenCommand(params, Mazovia), c.Expected) << c.Name;
    }
}

TEST(Taxi, TimesUseAColonWhateverTheLocale)
{
    // The default locale is shared by the whole process, so it is saved first and put back after
    // the check. EXPECT_EQ does not leave the function on a mismatch, so the restore still runs;
    // an ASSERT here could skip it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(FormatTripTime(Date(2025, 12, 1, 23, 59)), U("2025-12-01 23:59"));
    QLocale::setDefault(saved);
}

TEST(Taxi, Line)
{
    const struct
    {
        // Written to the command less one: type 1 becomes "0xl" and type 2 becomes "1xl".
        int LineType;
        const char* PTU;
        const char* Price;
        QByteArray Expected;
    } cases[] = {
        { 1, "A", "12,50", "0xlA/12.50/" },
        { 2, "B", "7", "1xlB/7/" },
        { 1, "", "", "0xl//" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTaxiReceiptLineCommand(c.LineType, U(c.PTU), U(c.Price), Mazovia), c.Expected);
}

TEST(Taxi, Close)
{
    const struct
    {
        const char* Name;
        std::function<void(TTaxiReceiptCloseParams&)> Change;
        QByteArray Expected;
    } cases[] = {
        // The discount goes out also for "none".
        { "no discount", [](TTaxiReceiptCloseParams&) {},
            "1;0;0;0;0xeAnna Nowak\r001\rT 234\r200/150.50/0/2025-03-15 09:05\r2025-03-15 09:37\r125/" },
        { "surcharge in złoty with lines",
            [](TTaxiReceiptCloseParams& p) {
                // The type index goes out unchanged as the fourth header parameter and the
                // non-fiscal flag as the fifth. The blank second line is dropped, so the header
                // announces one line.
                p.DiscountTypeIdx = 4;
                p.Discount = U("2,5");
                p.NonFiscalPartAvailable = true;
                p.AdditionalLines = QStringList { U("x"), U("") };
            },
            "1;1;0;4;1xeAnna Nowak\r001\rT 234\rx\r200/150.50/2.5/2025-03-15 09:05\r2025-03-15 09:37\r125/" },
        { "40 lines: 32 sent", [](TTaxiReceiptCloseParams& p) { p.AdditionalLines = Numbered(40); },
            "1;32;0;0;0xeAnna Nowak\r001\rT 234\r" + NumberedText(32)
                + "200/150.50/0/2025-03-15 09:05\r2025-03-15 09:37\r125/" },
        { "Polish cashier",
            [](TTaxiReceiptCloseParams& p) {
                p.Cashier = U("Łódź");
                p.SystemNumber = U("Łódź");
            },
            "1;0;0;0;0xe" + Lodz(Mazovia) + "\r001\r" + Lodz(Mazovia)
                + "\r200/150.50/0/2025-03-15 09:05\r2025-03-15 09:37\r125/" },
    };
    for (const auto& c : cases) {
        TTaxiReceiptCloseParams params = Close();
        c.Change(params);
        EXPECT_EQ(BuildTaxiReceiptCloseCommand(params, Mazovia), c.Expected) << c.Name;
    }
}

TEST(Taxi, Cancel)
{
    // Empty parameters still produce three CRs and two slashes.
    EXPECT_EQ(BuildTaxiReceiptCancelCommand(TTaxiReceiptCancelParams(), Mazovia), "0xe\r\r\r//");
    // The values are matched to members by declaration order, so reordering the struct would
    // change what this case tests.
    const TTaxiReceiptCancelParams params { U("Łódź"), U("001"), U("T 1"), U("1920"), U("125") };
    EXPECT_EQ(BuildTaxiReceiptCancelCommand(params, Windows1250), "0xe" + Lodz(Windows1250) + "\r001\rT 1\r1920/125/");
}
