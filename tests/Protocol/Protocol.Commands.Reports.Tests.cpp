/*
 * Builds printer report commands from sample parameters and compares them byte for byte with the
 * expected text. Most tests put their cases in a table that one helper checks, often through a
 * small lambda that fills the parameter structure from a few indexes. The rows pin down what is
 * easy to break: command numbers, field order, separators, padding of missing fields, code page
 * conversion and the combinations that give no command.
 */
#include "Protocol.Commands.Reports.h"

#include "Protocol.Commands.Fields.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Reports;

namespace {

// Both byte arrays are made while the table is built, so the builders of all rows have run before
// the first comparison.
struct TCommandCase
{
    const char* Name;
    QByteArray Actual;
    QByteArray Expected;
};

// Uses a non-fatal check, so one wrong row does not hide the rest. The name is needed in the
// message because each failure is reported at the same line of this helper.
void ExpectCommands(std::initializer_list<TCommandCase> cases)
{
    for (const TCommandCase& c : cases)
        EXPECT_EQ(c.Actual, c.Expected) << c.Name;
}

} // namespace

TEST(ReportCommands, CashCashierTrailerAndCentring)
{
    // With both names empty nothing is added, but one name is enough to bring both fields, the
    // empty one as a bare \r. The expected literals are split before "d" because a hex escape
    // takes in every hex digit after it, and "d" is one.
    ExpectCommands({
        { "no names", BuildCashCashierLines("", "", Mazovia), "" },
        { "cash desk only", BuildCashCashierLines("K1", "", Mazovia), "K1\r\r" },
        { "cashier only", BuildCashCashierLines("", "Jan", Mazovia), "\rJan\r" },
        { "Mazovia letters", BuildCashCashierLines(QString::fromUtf8("Łódź"), "x", Mazovia),
            "\x9C\xA2"
            "d\xA6\rx\r" },
        { "Windows-1250 letters", BuildCashCashierLines(QString::fromUtf8("Łódź"), "", Windows1250),
            "\xA3\xF3"
            "d\x9F\r\r" },
    });
    // A width of zero or less leaves the text alone, and a longer text is cut to the width. When
    // the padding is uneven the extra space goes to the right: "abc" in 8 has five spaces to
    // share, two before and three after.
    const struct
    {
        const char* text;
        int width;
        const char* result;
    } centring[] = {
        { "abc", 0, "abc" },
        { "abc", -3, "abc" },
        { "abc", 3, "abc" },
        { "abcdef", 4, "abcd" },
        { "abc", 8, "  abc   " },
        { "ab", 5, " ab  " },
        { "", 2, "  " },
    };
    for (const auto& c : centring)
        EXPECT_EQ(CenterText(c.text, c.width), c.result) << c.text << " " << c.width;
}

TEST(ReportCommands, DailyAndShiftReports)
{
    const TDateTime may31 = Date(2024, 5, 31, 23, 59, 59);
    // The leading "7" appears just in the form without a date; with a date, "1" and a two-digit
    // year, month and day take its place. The last flag matters without a date: the dated row
    // passes false and still gets the names. A shift report takes number 0 or 23 from its first
    // argument and adds a single cash desk field, only when there is one.
    ExpectCommands({
        { "no date, names not appended", BuildDailyReportCommand(true, may31, "7", "K1", "Jan", Mazovia, false),
            "7#r" },
        { "no date, names appended", BuildDailyReportCommand(true, may31, "", "K1", "Jan", Mazovia, true),
            "#rK1\rJan\r" },
        { "no date, no names", BuildDailyReportCommand(true, 0, "", "", "", Mazovia, true), "#r" },
        { "with date", BuildDailyReportCommand(false, may31, "7", "K1", "", Mazovia, false), "1;24;05;31#rK1\r\r" },
        { "with date, no names", BuildDailyReportCommand(false, Date(2009, 1, 2), "", "", "", Mazovia, false),
            "1;09;01;02#r" },
        { "shift zeroing", BuildShiftReportCommand(0, "01", "003", "", Mazovia), "0#k01\r003\r" },
        { "shift non-zeroing", BuildShiftReportCommand(1, "01", "003", "", Mazovia), "23#k01\r003\r" },
        { "shift with cash desk", BuildShiftReportCommand(1, QString::fromUtf8("ś"), "", "K", Mazovia),
            "23#k\x9E\r\rK\r" },
    });
}

TEST(ReportCommands, PeriodicalReports)
{
    TPeriodicalReportParams p;
    p.FromDate = Date(2024, 5, 1);
    p.ToDate = Date(2024, 5, 31);
    p.FromNumber = "1";
    p.ToNumber = "5";
    // Works on a copy of p, so a row cannot leave its indexes or cash name behind for the next
    // one.
    const auto build = [&](int protocol, int kind, int range, const char* cash = "") {
        TPeriodicalReportParams q = p;
        q.ProtocolIndex = protocol;
        q.ReportTypeIndex = kind;
        q.RangeTypeIndex = range;
        q.CashName = cash;
        return BuildPeriodicalReportCommand(q, Mazovia);
    };
    // Row names give protocol and report kind. Dates stand before the command number, while
    // numbers follow the command letters as "1/5/". An unsupported combination gives an empty
    // command: kind 3 of protocol 0 accepts dates only, kind 9 numbers only. The same kind means
    // something else under protocol 1, where kind 2 sends just year and month. The "@y" and "@b"
    // commands take no cash desk trailer, even when a name is set.
    ExpectCommands({
        { "0/0 dates", build(0, 0, 0), "24;05;01;24;05;31;0#o" },
        { "0/0 dates, trailer", build(0, 0, 0, "K"), "24;05;01;24;05;31;0#oK\r\r" },
        { "0/0 numbers", build(0, 0, 1), "16#o1/5/" },
        { "0/2 numbers", build(0, 2, 1), "18#o1/5/" },
        { "0/3 dates", build(0, 3, 0), "24;05;01;24;05;31;6#o" },
        { "0/3 numbers", build(0, 3, 1), "" },
        { "0/5 numbers", build(0, 5, 1), "" },
        { "0/6 numbers, trailer", build(0, 6, 1, "K"), "96#o1/5/K\r\r" },
        { "0/8 dates", build(0, 8, 0), "24;05;01;24;05;31;98#o" },
        { "0/9 dates", build(0, 9, 0), "" },
        { "0/9 numbers", build(0, 9, 1), "100#o1/5/" },
        { "0/10", build(0, 10, 0), "" },
        { "0/-1", build(0, -1, 0), "" },
        { "0/0 range 2", build(0, 0, 2), "" },
        { "1/0 dates", build(1, 0, 0), "24;05;01;24;05;31;0#o" },
        { "1/1 numbers", build(1, 1, 1), "17#o1/5/" },
        { "1/2 month, no trailer", build(1, 2, 0, "K"), "24;05@y" },
        { "1/2 numbers", build(1, 2, 1), "" },
        { "1/3 settlement, no trailer", build(1, 3, 0, "K"), "24;05;01;24;05;31@b" },
        { "1/4", build(1, 4, 0), "" },
        { "protocol 2", build(2, 0, 0), "" },
    });
}

TEST(ReportCommands, PeriodicalReportTablesAsTheViewsOfferThem)
{
    // Fatal on purpose, since the lines below index the table. The sizes agree with the kinds
    // accepted by the builder: 0/10 and 1/4 give no command.
    ASSERT_EQ(PeriodicalReportKinds.size(), 10u);
    EXPECT_STREQ(PeriodicalReportKinds[0].Label, "Pełny (fiskalny)");
    EXPECT_STREQ(PeriodicalReportKinds[4].Label, "Miesięczne podsumowanie sprzedaży (niefiskalny)");
    EXPECT_STREQ(PeriodicalReportKinds[9].Label, "Odczytu pamięci fiskalnej (niefiskalny)");
    ASSERT_EQ(CompatiblePeriodicalReportKinds.size(), 4u);
    EXPECT_STREQ(CompatiblePeriodicalReportKinds[2].Label, "Miesięczny pełny (fiskalny)");
    EXPECT_STREQ(CompatiblePeriodicalReportKinds[3].Label, "Rozliczeniowy pełny (fiskalny)");
}

TEST(ReportCommands, EventReports)
{
    const auto build = [](int range, int kind, int flags, int single) {
        TEventsReportParams p;
        p.RangeTypeIndex = range;
        p.ReportTypeIndex = kind;
        p.FromNumber = "1";
        p.ToNumber = "10";
        // The time of day is set to show that it is sent for range 2 only; range 1 keeps just the
        // date.
        p.FromValue = Date(2024, 1, 2, 3, 4, 5);
        p.ToValue = Date(2024, 12, 31, 23, 59, 59);
        p.OptionFlags = flags;
        p.SingleOption = single;
        return BuildEventsReportCommand(p, Mazovia);
    };
    // Kinds 0 and 1 send the flags as upper-case hex with at least two digits, so 3 becomes "03"
    // and 0x7FFF becomes "7FFF". Kind 2 ignores the flags and sends the single option in decimal,
    // 14 as "14/", or nothing for -1; with date and time it leaves the option out altogether. An
    // unknown range or kind does not give an empty command here: the number is missing but "$o"
    // and the other parts remain.
    ExpectCommands({
        { "numbers, detailed, receipts and invoices", build(0, 0, 3, 0), "4$o1/10/03/" },
        { "numbers, summary, all five", build(0, 1, 0x1F, 0), "5$o1/10/1F/" },
        { "numbers, detailed, nothing chosen", build(0, 0, 0, -1), "4$o1/10/00/" },
        { "numbers, software, nothing chosen", build(0, 2, 0, -1), "16$o1/10/" },
        { "numbers, software, kind 14", build(0, 2, 1 << 14, 14), "16$o1/10/14/" },
        { "dates, detailed", build(1, 0, 4, 2), "6$o2024-01-02\r2024-12-31\r04/" },
        { "dates, software", build(1, 2, 2, 1), "15$o2024-01-02\r2024-12-31\r1/" },
        { "date and time, summary", build(2, 1, 0x10, 4), "7$o2024-01-02 03:04:05\r2024-12-31 23:59:59\r10/" },
        { "date and time, software: no option part", build(2, 2, 2, 1),
            "17$o2024-01-02 03:04:05\r2024-12-31 23:59:59\r" },
        { "unknown range", build(3, 0, 1, 0), "$o01/" },
        { "unknown kind", build(0, 3, 1, 0), "$o1/10/" },
        { "many flags", build(0, 0, 0x7FFF, 0), "4$o1/10/7FFF/" },
    });
}

TEST(ReportCommands, ServiceInspectionReport)
{
    TServiceInspectionReportParams p;
    // The device's own report needs none of the other fields, so they are still unset here.
    p.FromDevice = true;
    EXPECT_EQ(BuildServiceInspectionReportCommands(p, Mazovia), QList<QByteArray> { "3$o" });

    p.FromDevice = false;
    p.Service = "Serwis";
    p.Serviceman = "Jan";
    p.ServicemanId = "S-7";
    p.InspectionResult = "Pozytywny";
    p.Remarks = QStringList { "Brak", "" };
    p.ReportDate = Date(2024, 3, 4);
    p.LineCharCount = 30;
    // The order is part of the check: an opening command, three centred title lines, the body and
    // a closing command. The first title has 23 characters, so a width of 30 leaves three spaces
    // before it and four after. An empty remark still prints its own line.
    const QList<QByteArray> expected {
        "0;200;1$w",
        "200;1$w   POTWIERDZENIE WYKONANIA    \r",
        "200;1$w     PRZEGL\x8F"
        "DU USTAWOWEGO     \r",
        "200;1$w        KASY FISKALNEJ        \r",
        "200;254$w",
        "200;0$wData przegl\x86"
        "du: 2024-03-04\r",
        "200;0$wSerwis wykonuj\x86"
        "cy:\r",
        "200;0$wSerwis\r",
        "200;0$wJan\r",
        "200;0$wUprawnienia: S-7\r",
        "200;0$wWynik przegl\x86"
        "du: Pozytywny\r",
        "200;0$wZalecenia:\r",
        "200;0$wBrak\r",
        "200;0$w\r",
        "1;200$w",
    };
    EXPECT_EQ(BuildServiceInspectionReportCommands(p, Mazovia), expected);

    p.LineCharCount = 10;
    p.Remarks.clear();
    QList<QByteArray> cut = BuildServiceInspectionReportCommands(p, Mazovia);
    // Two fewer than the fifteen above: the remarks are gone, but their heading stays.
    ASSERT_EQ(cut.size(), 13);
    EXPECT_EQ(cut[1], "200;1$wPOTWIERDZE\r");
    EXPECT_EQ(cut[3], "200;1$wKASY FISKA\r");
    EXPECT_EQ(cut.last(), "1;200$w");

    // Zero width means neither cutting nor padding, as in CenterText.
    p.LineCharCount = 0;
    cut = BuildServiceInspectionReportCommands(p, Mazovia);
    EXPECT_EQ(cut[3], "200;1$wKASY FISKALNEJ\r");
}

TEST(ReportCommands, ServiceInspectionConfirmation)
{
    const TDateTime next = Date(2025, 7, 9);
    // The basic form sends the identifier alone and drops the other arguments. The full form keeps
    // a bare \r for each empty field, so later fields hold their place, and writes the date day
    // first.
    ExpectCommands({
        { "basic", BuildServiceInspectionConfirmationCommand(false, "S-7", "Jan", "Kowalski", "123", next, Mazovia),
            "2$oS-7\r" },
        { "full", BuildServiceInspectionConfirmationCommand(true, "S-7", "Jan", "Kowalski", "123", next, Mazovia),
            "20$oS-7\rJan\rKowalski\r123\r09-07-2025\r" },
        // Names are converted to the device code page like every other text.
        { "full, Polish name",
            BuildServiceInspectionConfirmationCommand(true, "1", QString::fromUtf8("Łukasz"), "", "", next, Mazovia),
            "20$o1\r\x9Cukasz\r\r\r09-07-2025\r" },
    });
}

TEST(ReportCommands, ShiftReportWithPaymentFormsFirstKind)
{
    TShiftReport2Params p;
    p.ShiftInfo = "Z1";
    p.CashierInfo = "Jan";
    p.BegStr = "B";
    p.EndStr = "E";
    p.CardNames = QStringList { "Visa", "MC", "Amex", "Diners", "JCB" };
    // Covers three kinds of amount: " 1,50 " is trimmed and gets a decimal point, an empty text
    // stays an empty field, and the five amounts missing from the list become 0. The card count in
    // the header is 3 although five names are given.
    p.CardAmounts = QStringList { " 1,50 ", "", "3" };
    p.ChequeNames = QStringList { "Ch" };
    p.ChequeAmounts = QStringList { "4" };
    p.VoucherNames = QStringList {};
    p.VoucherAmounts = QStringList {};
    p.Income = "10,00";
    p.Cash = "5";
    p.CashIn = "1";
    p.DepositsIn = "2";
    p.CashOut = "3";
    p.DepositsOut = "4";
    p.CashLevel = "6,5";
    p.ReceiptsCount = "7";
    p.CancelledCount = "8";
    p.StornoCount = "9";

    const QByteArray common = "B\rE\r10.00/5/"
                              "1.50//3/0/0/0/0/0/" // eight card amounts
                              "4/0/0/0/" // four cheque amounts, whatever the protocol
                              "0/0/0/0/" // four voucher amounts
                              "1/2/3/4/6.5/7\r8\r9\r";
    const QByteArray cardNames = "Visa\rMC\rAmex\rDiners\rJCB\r\r\r\r";
    // Under protocol 0 the cheque name "Ch" is not sent, though its amount is; protocol 1 has four
    // name fields for cheques and four more for vouchers.
    EXPECT_EQ(BuildShiftReport2Command(p, Mazovia), "3;1;0#fZ1\rJan\r" + cardNames + "\r\r\r\r" + common);

    p.ProtocolIndex = 1;
    p.CashName = "K";
    EXPECT_EQ(BuildShiftReport2Command(p, Mazovia),
        "3;1;0#fZ1\rJan\r" + cardNames + "Ch\r\r\r\r" + "\r\r\r\r" + common + "K\r");

    // More elements than the printer takes: counts and fields are capped.
    p.ProtocolIndex = 0;
    p.CashName.clear();
    p.CardAmounts = QStringList(10, "1");
    p.CardNames = QStringList(10, "n");
    const QByteArray capped = BuildShiftReport2Command(p, Mazovia);
    EXPECT_TRUE(capped.startsWith("8;1;0#fZ1\rJan\rn\rn\rn\rn\rn\rn\rn\rn\r\r\r\r\rB\r")) << capped.toStdString();
    // The cheque amount 4 straight after the eighth 1 shows that the last two card amounts were
    // dropped rather than shifted into the next group.
    EXPECT_TRUE(capped.contains("10.00/5/1/1/1/1/1/1/1/1/4/0/0/0/0/0/0/0/1/")) << capped.toStdString();
}

TEST(ReportCommands, ShiftReportWithPaymentFormsSecondKind)
{
    TShiftReport3Params p;
    p.Shift = "S";
    p.CashDesk = "K";
    p.Cashier = "C";
    p.ShiftBeg = "B";
    p.ShiftEnd = "E";
    p.UseCash = true;
    // The types are listed at the end of the header, and their number sets how many payment names
    // and amounts follow: the one name is padded with an empty field and the one amount with 0.
    p.PaymentTypes = { 0, 2 };
    p.PaymentValues = QStringList { "1,5" };
    p.PaymentNames = QStringList { QString::fromUtf8("Gotówka") };
    // Here the amounts decide how many deposits are sent. Two taken against one number give "D1"
    // and an empty field, while one returned against two numbers drops "R2". An empty amount
    // becomes 0, unlike the card amounts of the first kind.
    p.DepositInValues = QStringList { "", "2" };
    p.DepositInNumbers = QStringList { "D1" };
    p.DepositOutValues = QStringList { "3" };
    p.DepositOutNumbers = QStringList { "R1", "R2" };
    p.Income = "10";
    p.Cash = "9";
    p.PayIn = "8";
    p.Outcome = "7";
    p.PayOut = "6";
    p.DepositIn = "5";
    p.DepositOut = "4";
    p.CashInDrawer = "3,3";
    p.ReceiptCount = "1";
    p.CancelledCount = "0";
    p.StornoCount = "2";
    EXPECT_EQ(BuildShiftReport3Command(p, Mazovia),
        "2;1;2;1;0;2#mS\rK\rC\rB\rE\r"
        "Got\xA2wka\r\r" // payment names
        "D1\r\r" // deposits taken
        "R1\r" // deposits returned
        "10/9/8/7/6/"
        "1.5/0/" // payment amounts
        "5/0/2/" // deposits taken
        "4/3/" // deposits returned
        "3.3/1\r0\r2\r");

    // A deposit amount of blanks is typed, not missing: an empty field.
    p.DepositInValues = QStringList { "  ", "2" };
    EXPECT_TRUE(BuildShiftReport3Command(p, Mazovia).contains("5//2/4/3/"));

    // With nothing set the lists vanish, but the fixed fields remain: five texts, eight amounts
    // and three counts, all empty rather than 0.
    TShiftReport3Params empty;
    EXPECT_EQ(BuildShiftReport3Command(empty, Mazovia), "0;0;0;0#m\r\r\r\r\r////////\r\r\r");
}

TEST(ReportCommands, ECopyPrintouts)
{
    const auto build = [](int range, int documents, int source) {
        TECopyPrintoutsParams p;
        p.RangeIndex = range;
        p.DocumentsIndex = documents;
        p.SourceIndex = source;
        // The hour is there to show that just the date reaches the command.
        p.FromDate = Date(2024, 5, 1, 12);
        p.ToDate = Date(2024, 5, 31);
        p.FromNumber = "10";
        p.ToNumber = "20";
        return BuildECopyPrintoutsCommand(p, Mazovia);
    };
    // The range is sent as its index plus one and the source as it is, but documents go through a
    // mapping: index 0 becomes 99 and index 4 becomes 13. Dates are written day first, and both
    // kinds of bounds end with \r.
    ExpectCommands({
        { "invoices from the cache by dates", build(0, 4, 1), "@ER1/13/1/\r01-05-2024\r31-05-2024\r" },
        { "any document by numbers", build(1, 0, 0), "@ER2/99/0/\r10\r20\r" },
        { "daily reports by numbers", build(1, 2, 0), "@ER2/2/0/\r10\r20\r" },
        { "receipts by dates", build(0, 1, 0), "@ER1/1/0/\r01-05-2024\r31-05-2024\r" },
    });
}
