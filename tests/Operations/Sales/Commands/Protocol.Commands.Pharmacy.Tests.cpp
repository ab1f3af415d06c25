/*
 * Checks the pharmacy command builders against complete byte strings, covering field order,
 * terminators, decimal commas, print flags and code page conversion. A factory function gives a
 * filled base record, each case changes a copy of it, and a shared helper builds the command and
 * compares the two. The expected texts are put together from header, body and trailer constants
 * that mirror the base records, so a changed factory value needs the same change in its constant.
 * The drug description has no record and uses a plain table instead.
 */
#include "Protocol.Commands.Pharmacy.h"

#include "Protocol.Commands.Fields.h"
#include "SalesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Protocol::Commands::Pharmacy;
using namespace SalesTest;

namespace {

// A date that can't be encoded is reported as a failure, but the helper still returns, so the
// calling test goes on.
TDateTime At(int y, int mo, int d, int h, int mi)
{
    TDateTime value = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(y, mo, d, h, mi, 0, value));
    return value;
}

// Each builder's cases: a change to the base record and the command it gives.
template <typename TParams> struct TCase
{
    const char* Name;
    // Gets a mutable copy of the base record, so it may also replace the record outright, as the
    // "empty" case does with p = TDrugEvaluation().
    std::function<void(TParams&)> Change;
    QByteArray Expected;
    // Cases that leave out the fourth initialiser are built for Mazovia.
    int CodePage = Mazovia;
};

template <typename TParams, typename TBuild>
void CheckCases(const TParams& base, TBuild build, std::initializer_list<TCase<TParams>> cases)
{
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's change from reaching the next.
        TParams params = base;
        c.Change(params);
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name
        // tells which one failed.
        EXPECT_EQ(build(params, c.CodePage), c.Expected) << c.Name;
    }
}

// Every field holds a different character, assigned in the order the command sends them, so two
// swapped fields show up as a mismatch.
TDrugEvaluation Drug()
{
    TDrugEvaluation p;
    p.Nazwa = U("a");
    p.PostacDawka = U("b");
    p.Opakowanie = U("c");
    p.PTU = U("d");
    p.Ilosc = U("e");
    p.KasaNr = U("f");
    p.Platne = U("g");
    p.Recepta = U("h");
    p.RefundacjaOpis = U("i");
    p.Wydal = U("j");
    p.Data = U("k");
    p.IloscLekospis = U("l");
    p.Pacjent = U("m");
    p.Lekarz = U("n");
    p.Refundator = U("o");
    p.Wojewodztwo = U("p");
    p.Wartosc = U("1");
    p.Cena = U("2");
    p.VAT = U("3");
    p.Oplata = U("4");
    p.Limit = U("5");
    p.PonadLimit = U("6");
    p.Doplata = U("7");
    p.OplataPodst = U("8");
    p.Refundacja = U("9");
    return p;
}

// Sixteen texts each end with CR, then nine amounts each end with "/".
const QByteArray DrugFields = "a\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro\rp\r1/2/3/4/5/6/7/8/9/";

// The numbers before "*w" are the cutter mode and five flags that are 1 when a part is skipped.
// Skipping sets the flag only: the part's value stays in the command. An empty record still sends
// every terminator, so a field's position doesn't depend on what the others hold.
TEST(Pharmacy, DrugEvaluation)
{
    CheckCases<TDrugEvaluation>(Drug(), BuildDrugEvaluationCommand,
        {
            { "plain", [](TDrugEvaluation&) {}, "0;0;0;0;0;0*w" + DrugFields },
            { "cutter", [](TDrugEvaluation& p) { p.CutterModeIndex = 2; }, "2;0;0;0;0;0*w" + DrugFields },
            { "limit", [](TDrugEvaluation& p) { p.SkipLimit = true; }, "0;1;0;0;0;0*w" + DrugFields },
            { "over limit", [](TDrugEvaluation& p) { p.SkipOverLimit = true; }, "0;0;1;0;0;0*w" + DrugFields },
            // The surcharge's flag stands before the base charge's.
            { "surcharge", [](TDrugEvaluation& p) { p.SkipSurcharge = true; }, "0;0;0;1;0;0*w" + DrugFields },
            { "base charge", [](TDrugEvaluation& p) { p.SkipBaseCharge = true; }, "0;0;0;0;1;0*w" + DrugFields },
            { "refund", [](TDrugEvaluation& p) { p.SkipRefund = true; }, "0;0;0;0;0;1*w" + DrugFields },
            { "every comma of an amount",
                [](TDrugEvaluation& p) {
                    // Each comma becomes a dot, not just the first: "1,234,5" goes out as
                    // "1.234.5".
                    p.Wartosc = U("1,5");
                    p.Refundacja = U("1,234,5");
                },
                "0;0;0;0;0;0*wa\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro\rp\r1.5/2/3/4/5/6/7/8/1.234.5/" },
            { "texts keep commas and convert",
                [](TDrugEvaluation& p) {
                    p.Nazwa = U("1,5");
                    p.Pacjent = U("Łódź");
                },
                "0;0;0;0;0;0*w1,5\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\r" + Lodz(Mazovia)
                    + "\rn\ro\rp\r1/2/3/4/5/6/7/8/9/" },
            { "amounts convert too", [](TDrugEvaluation& p) { p.Cena = U("Łódź"); },
                "0;0;0;0;0;0*wa\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro\rp\r1/" + Lodz(Windows1250)
                    + "/3/4/5/6/7/8/9/",
                Windows1250 },
            { "empty", [](TDrugEvaluation& p) { p = TDrugEvaluation(); },
                "0;0;0;0;0;0*w\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r/////////" },
        });
}

TPharmacyCashdeskReport Report()
{
    TPharmacyCashdeskReport p;
    p.VersionIndex = 1;
    p.FromDateTime = At(2021, 11, 16, 0, 0);
    p.ToDateTime = At(2021, 11, 30, 23, 59);
    p.CashDesk = U("3");
    p.Cashier = U("K1");
    p.Receipt1 = U("1");
    p.Receipt2 = U("100");
    // Seven values and then their total: 1000 + 2000 + 3000 + 4000 + 0 + 0 + 5000 = 15000. The VAT
    // list has the same layout, with 220 + 140 + 120 = 480.
    p.GrossAmounts = QStringList { "1000", "2000", "3000", "4000", "0", "0", "5000", "15000" };
    p.VATAmounts = QStringList { "220", "140", "0", "120", "0", "0", "0", "480" };
    // An empty sign is sent as this same blank, which is why the case that clears it expects an
    // unchanged body.
    p.AdvancesSign = U(" ");
    p.Advances = U("234.56");
    p.Cash1 = U("123.45");
    p.Cash2 = U("1234.56");
    return p;
}

// The sign stands between the VAT amounts and the advances and ends with CR, while the amounts
// around it end with "/".
const QByteArray ReportBody = "*r3\rK1\r1\r100\r1000/2000/3000/4000/0/0/5000/15000/220/140/0/120/0/0/0/480/ \r"
                              "234.56/123.45/1234.56/";
// Year, month, day, hour and minute of both ends, each padded to two digits, with 2021 cut to 21.
const QByteArray ReportPeriod = "21;11;16;00;00;21;11;30;23;59;";

// After the period come the skip flags for the VAT block and the cash block. Version 1 adds a
// third number, 1; versions 0 and 2 leave it out.
TEST(Pharmacy, CashdeskReport)
{
    CheckCases<TPharmacyCashdeskReport>(Report(), BuildPharmacyCashdeskReportCommand,
        {
            { "seven rates", [](TPharmacyCashdeskReport&) {}, ReportPeriod + "0;0;1" + ReportBody },
            { "five rates",
                [](TPharmacyCashdeskReport& p) {
                    p.VersionIndex = 0;
                    // Six gross and five VAT values go out as they are, since the builder doesn't
                    // pad the lists to a number of rates. The "unknown version" case likewise
                    // sends all eight values of each list behind the shorter group of flags.
                    p.GrossAmounts = QStringList { "1", "2", "3", "4", "5", "15" };
                    p.VATAmounts = QStringList { "1,5", "2", "3", "4", "10,5" };
                },
                ReportPeriod + "0;0*r3\rK1\r1\r100\r1/2/3/4/5/15/1.5/2/3/4/10.5/ \r234.56/123.45/1234.56/" },
            { "unknown version", [](TPharmacyCashdeskReport& p) { p.VersionIndex = 2; },
                ReportPeriod + "0;0" + ReportBody },
            { "skipped blocks",
                [](TPharmacyCashdeskReport& p) {
                    // Sets the first flag to 1 but leaves the VAT amounts in the body.
                    p.SkipVATBlock = true;
                    p.SkipCashBlock = false;
                },
                ReportPeriod + "1;0;1" + ReportBody },
            { "skipped cash", [](TPharmacyCashdeskReport& p) { p.SkipCashBlock = true; },
                ReportPeriod + "0;1;1" + ReportBody },
            { "empty sign is a blank", [](TPharmacyCashdeskReport& p) { p.AdvancesSign.clear(); },
                ReportPeriod + "0;0;1" + ReportBody },
            { "only the first character of the sign",
                [](TPharmacyCashdeskReport& p) {
                    p.AdvancesSign = U("-+");
                    p.Advances = U("1,5");
                },
                ReportPeriod
                    + "0;0;1*r3\rK1\r1\r100\r1000/2000/3000/4000/0/0/5000/15000/220/140/0/120/0/0/0/480/-\r"
                      "1.5/123.45/1234.56/" },
            { "two-digit years",
                [](TPharmacyCashdeskReport& p) {
                    // The century is lost: 1999 is sent as 99 and 2100 as 00.
                    p.FromDateTime = At(1999, 1, 2, 3, 4);
                    p.ToDateTime = At(2100, 12, 31, 5, 6);
                },
                "99;01;02;03;04;00;12;31;05;06;0;0;1" + ReportBody },
            { "converted texts", [](TPharmacyCashdeskReport& p) { p.Cashier = U("Łódź"); },
                ReportPeriod + "0;0;1*r3\r" + Lodz(CP852)
                    + "\r1\r100\r1000/2000/3000/4000/0/0/5000/15000/220/140/0/120/0/0/0/480/ \r"
                      "234.56/123.45/1234.56/",
                CP852 },
        });
}

TDrugOrder Order()
{
    TDrugOrder p;
    // The command carries dates only, so 14:30 and, below, 23:59 leave no trace in
    // "25;03;15;25;03;17".
    p.AcceptanceDate = At(2025, 3, 15, 14, 30);
    p.ReleaseDate = At(2025, 3, 17, 23, 59);
    p.CopyCount = U("1");
    p.OrderNumber = U("123/42");
    p.Salesman = U("Jan Kowalski");
    p.Patient = U("Anna Nowak");
    p.Doctor = U("Dr");
    p.ReceiptNumber = U("151900");
    return p;
}

// "Paragon nr " comes from the builder, not from the record. PrintReceiptNumber changes only the
// flag, so the number's text is sent in either case.
TEST(Pharmacy, DrugOrder)
{
    CheckCases<TDrugOrder>(Order(), BuildDrugOrderCommand,
        {
            { "number not printed", [](TDrugOrder&) {},
                "25;03;15;25;03;17;1;1*k123/42\rJan Kowalski\rAnna Nowak\rDr\rParagon nr 151900/" },
            // Inverted: "0" prints the number.
            { "number printed", [](TDrugOrder& p) { p.PrintReceiptNumber = true; },
                "25;03;15;25;03;17;0;1*k123/42\rJan Kowalski\rAnna Nowak\rDr\rParagon nr 151900/" },
            { "empty number still sends its line",
                [](TDrugOrder& p) {
                    p.ReceiptNumber.clear();
                    // The count is text and goes out as typed, blanks included.
                    p.CopyCount = U(" 2 ");
                },
                "25;03;15;25;03;17;1; 2 *k123/42\rJan Kowalski\rAnna Nowak\rDr\rParagon nr /" },
            { "converted",
                [](TDrugOrder& p) {
                    p.Doctor = U("Łódź");
                    p.ReceiptNumber = U("Łódź");
                },
                "25;03;15;25;03;17;1;1*k123/42\rJan Kowalski\rAnna Nowak\r" + Lodz(Mazovia) + "\rParagon nr "
                    + Lodz(Mazovia) + "/" },
            { "two-digit years", [](TDrugOrder& p) { p.AcceptanceDate = At(1999, 12, 31, 0, 0); },
                "99;12;31;25;03;17;1;1*k123/42\rJan Kowalski\rAnna Nowak\rDr\rParagon nr 151900/" },
        });
}

// CRs are taken out of the description while LFs stay, so "A\r\nB" is sent as "A\nB". The CR that
// remains is the builder's own separator after the name, and it's there even when the description
// is empty.
TEST(Pharmacy, DrugDescription)
{
    const struct
    {
        const char* Name;
        QString DrugName;
        QString Description;
        int CodePage;
        QByteArray Expected;
    } cases[] = {
        { "lines joined by LF", U("Relifex"), U("A\r\nB"), Mazovia, "*tRelifex\rA\nB\xFF" },
        { "empty", U("Relifex"), QString(), Mazovia, "*tRelifex\r\xFF" },
        { "lone CRs go too", U(""), U("\rA\r\r"), Mazovia, "*t\rA\xFF" },
        { "converted", U("Łódź"), U("Łódź\r\n"), Windows1250,
            "*t" + Lodz(Windows1250) + "\r" + Lodz(Windows1250) + "\n\xFF" },
        // Byte 255 ends the text whatever the code page makes of a character.
        { "unconverted code page", U("a"), U("b"), 9, "*ta\rb\xFF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildDrugDescriptionCommand(c.DrugName, c.Description, c.CodePage), c.Expected) << c.Name;
}

// From index 5 on, each cell holds its own index, so the expected "5/7/8/9/6/10/11/" shows the
// order directly: cell 6 is sent after cell 9. The compatible form drops cell 0 and takes only
// cells 5, 7 and 9 of the amounts.
const QStringList FullDrugRow = { "R", "N", "P", "O", "I", "5", "6", "7", "8", "9", "10", "11" };

TDrugListEvaluation DrugList()
{
    TDrugListEvaluation p;
    // Nine switches are turned on here, but the first form has only five flags after the row count
    // and the compatible form eight.
    p.DrukujRefundacje = p.DrukujLimit = p.DrukujDoplate = p.DrukujMarze = p.DrukujTaxaLaborum = true;
    p.DrukujPacjenta = p.DrukujLekarza = p.DrukujRefundatora = p.DrukujWojewodztwo = true;
    p.Recepta = U("Rp");
    p.Numer = U("Nr");
    // Both limit amounts keep their commas in the command, unlike Wartosc, whose "4,5" goes out as
    // "4.5".
    p.WartoscDoLimitu = U("44,47");
    p.ZaplataDoLimitu = U("1,5");
    p.Wartosc = U("4,5");
    p.Refundacja = U("R1");
    p.Doplata = U("D");
    p.Oplata = U("O");
    p.Marza = U("M");
    p.TaxaLaborum = U("T");
    p.Kasa = U("K");
    p.Wydal = U("Y");
    p.Pacjent = U("Pa");
    p.Lekarz = U("Le");
    p.Refundator = U("Rf");
    p.Wojewodztwo = U("Wo");
    p.Rows = { FullDrugRow };
    return p;
}

const QByteArray DrugListTrailer = "4.5/K\rY\rR1/D/O/M/T/Pa\rLe\rRf\rWo\r44,47/1,5/";
// Here the amounts come together ahead of "K" and "Y", and the two limit amounts aren't sent at
// all.
const QByteArray CompatibleTrailer = "4.5/R1/D/O/M/T/K\rY\rPa\rLe\rRf\rWo\r";

TEST(Pharmacy, DrugListEvaluation)
{
    auto compatible = [](TDrugListEvaluation& p) { p.ProtocolIndex = 1; };
    CheckCases<TDrugListEvaluation>(DrugList(), BuildDrugListEvaluationCommand,
        {
            { "first form", [](TDrugListEvaluation&) {},
                "1;1;1;1;1;1@rRp\rNr\rR\rN\rP\rO\rI\r5/7/8/9/6/10/11/" + DrugListTrailer },
            { "unknown form is the first", [](TDrugListEvaluation& p) { p.ProtocolIndex = 7; },
                "1;1;1;1;1;1@rRp\rNr\rR\rN\rP\rO\rI\r5/7/8/9/6/10/11/" + DrugListTrailer },
            { "compatible form", compatible, "1;0;0;0;0;0;0;0;0*xRp\rN\rP\rO\rI\r5/7/9/" + CompatibleTrailer },
            // One Boolean gives opposite characters in the two forms.
            { "limit alone, first form",
                [](TDrugListEvaluation& p) {
                    // Starting from an empty record isolates the switch: it sets the second flag
                    // after the row count to 1.
                    p = TDrugListEvaluation();
                    p.DrukujLimit = true;
                },
                "0;0;1;0;0;0@r\r\r/\r\r/////\r\r\r\r//" },
            { "limit alone, compatible form",
                [](TDrugListEvaluation& p) {
                    // In this form the limit is the first flag after the row count. Its 0 means
                    // print, and the seven parts that are switched off show 1.
                    p = TDrugListEvaluation();
                    p.ProtocolIndex = 1;
                    p.DrukujLimit = true;
                },
                "0;0;1;1;1;1;1;1;1*x\r//////\r\r\r\r\r\r" },
            { "a short row reads empty cells",
                [](TDrugListEvaluation& p) {
                    // Missing cells are padded. Each row gives five CRs and seven slashes, even
                    // the wholly empty one, which also counts towards the 2 at the start.
                    p.Rows = { { "R", "Acard" }, {} };
                },
                "2;1;1;1;1;1@rRp\rNr\rR\rAcard\r\r\r\r///////\r\r\r\r\r///////" + DrugListTrailer },
            { "a short row, compatible form",
                [](TDrugListEvaluation& p) {
                    p.ProtocolIndex = 1;
                    // This row ends at cell 5, so "3.89/" is followed by two bare slashes for
                    // cells 7 and 9.
                    p.Rows = { { "R", "Acard", "tabl", "30", "2", "3,89" } };
                },
                "1;0;0;0;0;0;0;0;0*xRp\rAcard\rtabl\r30\r2\r3.89///" + CompatibleTrailer },
            { "no rows", [](TDrugListEvaluation& p) { p.Rows.clear(); }, "0;1;1;1;1;1@rRp\rNr\r" + DrugListTrailer },
            { "row amounts and texts",
                [](TDrugListEvaluation& p) {
                    // The comma is replaced in amount cells only: "a,b" stays, "3,89" becomes
                    // "3.89". "22%" is cell 6, so it comes after the empty cell 9.
                    p.Rows
                        = { { "Rp. 100%", U("Łódź"), "a,b", "", "", "3,89", "22%", "7,78", "0,00", "", "1,2", "3,4" } };
                },
                "1;1;1;1;1;1@rRp\rNr\rRp. 100%\r" + Lodz(Mazovia) + "\ra,b\r\r\r3.89/7.78/0.00//22%/1.2/3.4/"
                    + DrugListTrailer },
        });
}

TPrescriptionDrugEvaluation Compounded()
{
    TPrescriptionDrugEvaluation p;
    // The index chooses the layout: 0 gives "*l", 1 gives "*y", and both 2 and the unknown 9 give
    // "*n". The drug list differs, as an unknown index falls back to its first form.
    p.ProtocolIndex = 2;
    p.DrukujMarze = p.DrukujPacjenta = p.DrukujLekarza = p.DrukujRefundatora = p.DrukujWojewodztwo = true;
    p.DrukujPrzyjal = p.DrukujZestawil = p.DrukujWydal = true;
    p.Nazwa = U("Mx");
    p.Recepta = U("RP");
    p.Ilosc = U("200g");
    p.Przyjal = U("A");
    p.Zestawil = U("B");
    p.Wydal = U("C");
    p.PTU = U("A");
    p.Tax = U("22,5%");
    p.VAT = U("0,93");
    p.Wartosc = U("4,23");
    p.TaxaLaborum = U("2,12");
    p.Oplata = U("5");
    p.Marza = U("2");
    p.Pacjent = U("Pa");
    p.Lekarz = U("Le");
    p.Refundator = U("Rf");
    p.Wojewodztwo = U("Wo");
    p.Components = { { "Aqua", "167g", "0,01" } };
    return p;
}

// These six texts open all three forms in the same order.
const QByteArray CompoundedHeader = "Mx\rRP\r200g\rA\rB\rC\r";

TEST(Pharmacy, PrescriptionDrugEvaluation)
{
    CheckCases<TPrescriptionDrugEvaluation>(Compounded(), BuildPrescriptionDrugEvaluationCommand,
        {
            { "first form", [](TPrescriptionDrugEvaluation& p) { p.ProtocolIndex = 0; },
                "1;1@l" + CompoundedHeader + "Aqua\r167g\r0.01/A\r4.23/0.93/2.12/5/Pa\rLe\rRf\rWo\r2/" },
            { "first form, no margin",
                [](TPrescriptionDrugEvaluation& p) {
                    // The margin has the only flag in this form, and it isn't inverted: 1 prints.
                    // Clearing it still leaves the amount "2/" in the command, and clearing
                    // DrukujPacjenta changes nothing.
                    p.ProtocolIndex = 0;
                    p.DrukujMarze = false;
                    p.DrukujPacjenta = false;
                },
                "1;0@l" + CompoundedHeader + "Aqua\r167g\r0.01/A\r4.23/0.93/2.12/5/Pa\rLe\rRf\rWo\r2/" },
            { "version 1", [](TPrescriptionDrugEvaluation& p) { p.ProtocolIndex = 1; },
                "1;0;0;0;0;0;0;0;0*y" + CompoundedHeader + "Aqua\r167g\r0.01/4.23/0.93/2.12/5/2/Pa\rLe\rRf\rWo\r" },
            { "version 1, flags in their order",
                [](TPrescriptionDrugEvaluation& p) {
                    // Eight flags follow the component count, with 0 for print. The two cleared
                    // switches put a 1 in the second and sixth of them.
                    p.ProtocolIndex = 1;
                    p.DrukujZestawil = false;
                    p.DrukujLekarza = false;
                },
                "1;0;1;0;0;0;1;0;0*y" + CompoundedHeader + "Aqua\r167g\r0.01/4.23/0.93/2.12/5/2/Pa\rLe\rRf\rWo\r" },
            // The price, the rate and the tax amount end with CR here; the fee
            // and the charge are texts.
            { "version 2", [](TPrescriptionDrugEvaluation& p) { p.ProtocolIndex = 2; },
                "1;0;0;0;0*n" + CompoundedHeader + "Aqua\r167g\r0.01\r4.23/A\r22.5%\r0.93\r2,12\r5\rPa\rLe\rRf\rWo\r" },
            { "version 2, flags in their order",
                [](TPrescriptionDrugEvaluation& p) {
                    // An unknown index is built like version 2. Its four flags are inverted too,
                    // so the cleared switch gives 1 in third place. This form sends no margin.
                    p.ProtocolIndex = 9;
                    p.DrukujRefundatora = false;
                },
                "1;0;0;1;0*n" + CompoundedHeader + "Aqua\r167g\r0.01\r4.23/A\r22.5%\r0.93\r2,12\r5\rPa\rLe\rRf\rWo\r" },
            { "short components, first form",
                [](TPrescriptionDrugEvaluation& p) {
                    p.ProtocolIndex = 0;
                    // A missing quantity or price still gets its terminator, so { "Aqua" } gives
                    // "Aqua\r\r/" and the empty component gives "\r\r/". Both are counted.
                    p.Components = { { "Aqua" }, {} };
                },
                "2;1@l" + CompoundedHeader + "Aqua\r\r/\r\r/A\r4.23/0.93/2.12/5/Pa\rLe\rRf\rWo\r2/" },
            { "short component, version 2", [](TPrescriptionDrugEvaluation& p) { p.Components = { { "Aqua" } }; },
                "1;0;0;0;0*n" + CompoundedHeader + "Aqua\r\r\r4.23/A\r22.5%\r0.93\r2,12\r5\rPa\rLe\rRf\rWo\r" },
            { "no components", [](TPrescriptionDrugEvaluation& p) { p.Components.clear(); },
                "0;0;0;0;0*n" + CompoundedHeader + "4.23/A\r22.5%\r0.93\r2,12\r5\rPa\rLe\rRf\rWo\r" },
            { "converted",
                [](TPrescriptionDrugEvaluation& p) {
                    p.ProtocolIndex = 1;
                    p.Components = { { U("Łódź"), "1g", "1" } };
                },
                "1;0;0;0;0;0;0;0;0*y" + CompoundedHeader + Lodz(Mazovia)
                    + "\r1g\r1/4.23/0.93/2.12/5/2/Pa\rLe\rRf\rWo\r" },
        });
}

TPrescriptionEvaluation Prescription()
{
    TPrescriptionEvaluation p;
    p.DrukujPacjenta = p.DrukujLekarza = p.DrukujRefundatora = p.DrukujWojewodztwo = true;
    p.Recepta = U("Rp. 100%");
    p.Numer = U("123/02");
    p.Wartosc = U("44,47");
    p.WartoscDoLimitu = U("1,1");
    p.OplataDoLimitu = U("2,2");
    p.Refundacja = U("16,35");
    p.Oplata = U("28,12");
    p.Pacjent = U("Pa");
    p.Lekarz = U("Le");
    p.Refundator = U("Rf");
    p.Wojewodztwo = U("Wo");
    // The seventh of the eleven cells is empty and goes out as a bare CR, which holds its place.
    p.Rows = { { "Rp", "Acard", "A", "22%", "3,89", "2", "", "7,78", "7", "0", "7" } };
    return p;
}

// Only the first amount ends with "/". The later amounts end with CR like the texts, and all of
// them keep their commas.
const QByteArray PrescriptionTrailer = "44,47/1,1\r2,2\r16,35\r28,12\rPa\rLe\rRf\rWo\r";

TEST(Pharmacy, PrescriptionEvaluation)
{
    CheckCases<TPrescriptionEvaluation>(Prescription(), BuildPrescriptionEvaluationCommand,
        {
            // Ten CRs and one "/" for eleven cells; no comma replaced.
            { "one row", [](TPrescriptionEvaluation&) {},
                "1;0;0;0;0*mRp. 100%\r123/02\rRp\rAcard\rA\r22%\r3,89\r2\r\r7,78\r7\r0\r7/" + PrescriptionTrailer },
            { "flags in their order",
                [](TPrescriptionEvaluation& p) {
                    // The flags are inverted here as well: the two cleared switches give 1 in the
                    // second and fourth place after the row count.
                    p.DrukujLekarza = false;
                    p.DrukujWojewodztwo = false;
                },
                "1;0;1;0;1*mRp. 100%\r123/02\rRp\rAcard\rA\r22%\r3,89\r2\r\r7,78\r7\r0\r7/" + PrescriptionTrailer },
            { "every cell of a row",
                [](TPrescriptionEvaluation& p) {
                    // Rows aren't padded, unlike those of the drug list. The last cell present
                    // takes the "/", so two cells give "a\rb/" and one gives "c/".
                    p.Rows = { { "a", "b" }, { "c" } };
                },
                "2;0;0;0;0*mRp. 100%\r123/02\ra\rb/c/" + PrescriptionTrailer },
            { "no rows", [](TPrescriptionEvaluation& p) { p.Rows.clear(); },
                "0;0;0;0;0*mRp. 100%\r123/02\r" + PrescriptionTrailer },
            { "every field converted",
                [](TPrescriptionEvaluation& p) {
                    p.Rows = { { U("Łódź") } };
                    p.Wartosc = U("Łódź");
                    p.Wojewodztwo = U("Łódź");
                },
                "1;0;0;0;0*mRp. 100%\r123/02\r" + Lodz(CP852) + "/" + Lodz(CP852)
                    + "/1,1\r2,2\r16,35\r28,12\rPa\rLe\rRf\r" + Lodz(CP852) + "\r",
                CP852 },
        });
}

} // namespace
