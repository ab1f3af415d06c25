/*
 * Compares the command that opens an invoice, byte for byte, over the choices a user can make.
 * Each case starts from the same defaults and changes only the fields it is about, so a difference
 * in the expected text can be traced to that change. The text has a head of eleven values before
 * "$h", then the number, the additional lines and seven closing fields, each ended by CR.
 */
#include "Protocol.Commands.InvoiceOpen.h"

#include "Common.Conversions.h"
#include "SalesTestSupport.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace Protocol::Commands::InvoiceOpen;
using namespace SalesTest;

namespace {

// The view's defaults.
TInvoiceOpenParams InvoiceOpenDefaults()
{
    TInvoiceOpenParams params;
    params.AdditionalCopyCount = QStringLiteral("1");
    return params;
}

// The lambda gets a fresh copy of the defaults, so no case can affect another.
template <typename TChange> TInvoiceOpenParams InvoiceOpenWith(TChange change)
{
    TInvoiceOpenParams params = InvoiceOpenDefaults();
    change(params);
    return params;
}

} // namespace

TEST(InvoiceOpen, ParametersLinesAndFields)
{
    // Number, the lines, NIP, date, payment form, recipient, seller, system
    // number, buyer.
    const QByteArray empty10 = "\r\r\r\r\r\r\r";
    // The second head value counts lines up to the last one with text: "A" and two empty ones give
    // 1, an empty one and "B" give 2, and ten are cut to 8. When no line has text, the count is 3
    // and three lines go out, blanks kept. The type index sets two head values: 1 and 3 put 0 in
    // the first place, 2 and 3 put 2 in the third, and an unknown index counts as 0.
    const struct
    {
        const char* Name;
        TInvoiceOpenParams Params;
        QByteArray Expected;
    } cases[] = {
        { "defaults", InvoiceOpenDefaults(), "1;3;1;0;0;0;1;0;0;1;0$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "first line only", InvoiceOpenWith([](auto& p) {
             p.AdditionalLines = { "A", "", "" };
         }),
            "1;1;1;0;0;0;1;0;0;1;0$h\rA\r" + empty10 },
        { "empty first line", InvoiceOpenWith([](auto& p) {
             p.AdditionalLines = { "", "B" };
         }),
            "1;2;1;0;0;0;1;0;0;1;0$h\r\rB\r" + empty10 },
        { "ten lines send eight", InvoiceOpenWith([](auto& p) { p.AdditionalLines = Numbered(10); }),
            "1;8;1;0;0;0;1;0;0;1;0$h\rL1\rL2\rL3\rL4\rL5\rL6\rL7\rL8\r" + empty10 },
        { "blank lines count as none", InvoiceOpenWith([](auto& p) {
             p.AdditionalLines = { "  ", " \t" };
         }),
            "1;3;1;0;0;0;1;0;0;1;0$h\r  \r \t\r\r" + empty10 },
        { "place for signs inverted", InvoiceOpenWith([](auto& p) { p.AddPlaceForSigns = true; }),
            "1;3;1;0;0;0;1;0;0;0;0$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "pharmacy on-line", InvoiceOpenWith([](auto& p) { p.InvoiceTypeIdx = 3; }),
            "0;3;2;0;0;0;1;0;0;1;0$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "VAT on-line", InvoiceOpenWith([](auto& p) { p.InvoiceTypeIdx = 1; }),
            "0;3;1;0;0;0;1;0;0;1;0$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "pharmacy off-line", InvoiceOpenWith([](auto& p) { p.InvoiceTypeIdx = 2; }),
            "1;3;2;0;0;0;1;0;0;1;0$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "unknown type like 0", InvoiceOpenWith([](auto& p) { p.InvoiceTypeIdx = 7; }),
            "1;3;1;0;0;0;1;0;0;1;0$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "flags, indexes and copies as typed", InvoiceOpenWith([](auto& p) {
             p.DescriptionIdx = 2;
             p.AddMargin = true;
             p.FormTypeIdx = 3;
             p.AdditionalCopyCount = QStringLiteral("ab");
             p.PLInNIP = true;
         }),
            "1;3;1;2;1;3;ab;0;0;1;1$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "payment date", InvoiceOpenWith([](auto& p) {
             p.UsePaymentDate = true;
             // The added 0.75 is a time of day, 18:00, and must not show in the sent date.
             p.PaymentDate = Common::Conversions::EncodeDate(QDate(2025, 3, 5)) + 0.75;
         }),
            "1;3;1;0;0;0;1;0;0;1;0$h\r\r\r\r\r05-03-2025\r\r\r\r\r\r" },
        { "date unused",
            InvoiceOpenWith([](auto& p) { p.PaymentDate = Common::Conversions::EncodeDate(QDate(2025, 3, 5)); }),
            "1;3;1;0;0;0;1;0;0;1;0$h\r\r\r\r\r\r\r\r\r\r\r" },
        { "field order", InvoiceOpenWith([](auto& p) {
             p.Number = "N";
             p.NIP = "T";
             p.PaymentType = "P";
             p.Customer = "C";
             p.Seller = "S";
             p.SystemNumber = "Y";
             p.Buyer = "B";
         }),
            "1;3;1;0;0;0;1;0;0;1;0$hN\r\r\r\rT\r\rP\rC\rS\rY\rB\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildInvoiceOpenCommand(c.Params, Mazovia), c.Expected) << c.Name;
}

// The number, an additional line and the buyer are converted, which covers the first field, the
// line list and the last field.
TEST(InvoiceOpen, TextsGoOutInTheCodePage)
{
    const TInvoiceOpenParams params = InvoiceOpenWith([](auto& p) {
        p.Number = U("Łódź");
        p.AdditionalLines = { U("Łódź") };
        p.Buyer = U("Łódź");
    });
    for (const int codePage : { Mazovia, Windows1250, CP852 }) {
        const QByteArray lodz = Lodz(codePage);
        // After the line come seven CRs: one ends the line itself, and six stand for the empty
        // fields before the buyer.
        EXPECT_EQ(BuildInvoiceOpenCommand(params, codePage),
            "1;1;1;0;0;0;1;0;0;1;0$h" + lodz + '\r' + lodz + "\r\r\r\r\r\r\r" + lodz + '\r')
            << codePage;
    }
}
