// Drawer, pharmacy and PC2 notifications: the cash drawer opened, checked
// and its counter; valuations of medicines and prescriptions, a pharmacy
// receipt, a medicine order and the pharmacy's cash report, each leaving
// no valuation list in the device; the notifications of the second PC
// port.
#include "Commands.Helpers.h"
#include "Demo.MainWindow.h"

#include <cmath>

using Commands::Helpers::Currency;
using Commands::Helpers::Today;

namespace {

// Sample people and numbers: all made up.
const QString SamplePatient = QStringLiteral("PESEL 85010112345");
// Given whole to the Doctor field of the valuations; MedicineOrder fills its own Doctor field with
// the bare number instead.
const QString SampleDoctor = QStringLiteral("Lek. 1234567 Jan Przykładowy");
const QString SampleReimburser = QStringLiteral("NFZ 07, Rp. 0003 R1 S1");
// The date is fixed text inside the string. It does not follow valuation.Date, which
// MedicineValuation sets to 18 February 2012.
const QString SampleProvince = QStringLiteral("12, Data w.: 2012.02.17");
const QString SampleSeller = QStringLiteral("Anna Przykładowa");

// Numbering starts at 1: a count of 3 gives lines ending in 1, 2 and 3. A count of 0 or less gives
// an empty list.
QStringList NumberedLines(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QStringLiteral("Dodatkowa linia nr %1").arg(line);
    return lines;
}

} // namespace

void TZelkFiscalPrinterLibTest::OpenDrawer()
{
    // The drawer commands all pass the same first argument, 0, so they have to be changed together
    // to address the same thing.
    ShowTestResult(FP.OpenDrawer(0), "OpenDrawer");
}

void TZelkFiscalPrinterLibTest::CheckDrawer()
{
    // A value no device gives: a call that leaves it shows no state.
    int state = -1;
    ShowTestResult(FP.CheckDrawer(0, state), "CheckDrawer");
    // The switch looks at the state alone, not at the result of the call, which is why the
    // starting value must lie outside 0 to 2.
    switch (state) {
    case 0:
        AddOutput("Stan szuflady: OTWARTA");
        break;
    case 1:
        AddOutput("Stan szuflady: ZAMKNIĘTA");
        break;
    case 2:
        AddOutput("Stan szuflady: NIE OBSŁUGIWANE");
        break;
    // The untouched -1 ends here, so a call that gave no state shows its result line and nothing
    // more.
    default:
        break;
    }
}

// The counter is shown on both sides of the reset so that its effect can be seen.
// ReadDrawerOpenCounter reports its own failure, and the reset goes ahead even then.
void TZelkFiscalPrinterLibTest::ResetDrawerOpenCounter()
{
    ReadDrawerOpenCounter();
    ShowTestResult(FP.ResetDrawerOpenCounter(0), "ResetDrawerOpenCounter");
    ReadDrawerOpenCounter();
}

void TZelkFiscalPrinterLibTest::ReadDrawerOpenCounter()
{
    int counter = 0;
    // The counter is shown only after a successful read; otherwise the starting 0 could be taken
    // for a real count.
    if (FP.ReadDrawerOpenCounter(0, counter))
        ShowTestResult(true, "ReadDrawerOpenCounter:\r\n   " + QString::number(counter));
    else
        ShowTestResult(false, "ReadDrawerOpenCounter");
}

void TZelkFiscalPrinterLibTest::MedicineValuation()
{
    IZelkFPMedicine medicine;
    medicine.Name = "Ins. Humalog 1759";
    medicine.Dose = "rozt.do wstrz.insuli";
    medicine.Packet = "5 wkł.a 3ml";
    medicine.Quantity = Currency(1);
    medicine.QuantityUnit = "";
    medicine.Prescription = "Rp.";
    medicine.Amount = Currency(136.20);
    medicine.Price = Currency(136.20);
    medicine.Limit = Currency(99.42);
    medicine.AdditionalLines << "Data realizacji:            2012-02-21 12:00";
    IZelkFPValuation valuation;
    valuation.TaxRateName = "A";
    valuation.PaymentForm = "Gotówka";
    valuation.ReimbursementDescription = "0001";
    valuation.Date = Common::Conversions::EncodeDate(QDate(2012, 2, 18));
    valuation.QuantityInMedicineList = "";
    valuation.Patient = SamplePatient;
    valuation.Doctor = SampleDoctor;
    valuation.Reimburser = SampleReimburser;
    valuation.Province = SampleProvince;
    valuation.TaxAmount = Currency(10.08);
    valuation.Charge = Currency(40.84);
    valuation.OverLimit = Currency(0);
    valuation.ExtraCharge = Currency(0);
    valuation.BasicCharge = Currency(0);
    valuation.Reimbursement = Currency(95.42);
    IZelkFPStaff staff;
    staff.Seller = SampleSeller;
    staff.CashDesk = "001";
    // The flags match the optional amounts filled in above: Limit in the medicine and
    // Reimbursement in the valuation. The call with zfpfProfit in the next command goes with a
    // filled Profit in the same way.
    ShowTestResult(
        FP.MedicineValuation(zfaMedicineValuation, medicine, valuation, staff, zfpfLimit | zfpfReimbursement, false),
        "MedicineValuation(zfaMedicineValuation, ...)");
    // Every valuation stays in the device's list.
    ClearPharmacyValuations();
}

void TZelkFiscalPrinterLibTest::RecipeMedicineValuationORVANTA()
{
    IZelkFPMedicine medicine;
    medicine.Name = "Lek robiony";
    medicine.Prescription = "Rp. R 0003";
    medicine.Quantity = Currency(100);
    medicine.QuantityUnit = "g";
    medicine.Amount = Currency(100);
    // Add hands back the new ingredient, so its extra lines are set in the same statement. The
    // three ingredients get 3, 2 and 5 lines, which shows lists of different lengths.
    medicine.Ingredients.Add("Składnik 1", Currency(1), "mg", Currency(10.13)).AdditionalLines = NumberedLines(3);
    medicine.Ingredients.Add("Składnik 2", Currency(2), "mg", Currency(30.13)).AdditionalLines = NumberedLines(2);
    medicine.Ingredients.Add("Składnik 3", Currency(1), "mg", Currency(11.13)).AdditionalLines = NumberedLines(5);
    medicine.AdditionalLines = NumberedLines(3);
    IZelkFPStaff staff;
    // A medicine made to order has three roles to fill, here all with the same sample person. The
    // other valuations set only Seller and CashDesk.
    staff.Taker = SampleSeller;
    staff.Maker = SampleSeller;
    staff.Seller = SampleSeller;
    IZelkFPValuation valuation;
    valuation.TaxRateName = "B";
    valuation.TaxAmount = Currency(8);
    valuation.TaxaLaborum = Currency(12);
    valuation.Charge = Currency(40);
    valuation.Profit = Currency(5);
    valuation.Patient = SamplePatient;
    valuation.Doctor = SampleDoctor;
    valuation.Reimburser = SampleReimburser;
    valuation.Province = SampleProvince;
    ShowTestResult(
        FP.MedicineValuation(zfaRecipeMedicineValuationORVANTA, medicine, valuation, staff, zfpfProfit, false),
        "MedicineValuation(zfaRecipeMedicineValuationORVANTA, ...)");
    // Done whatever the result above was, so that a later PharmacyReceipt does not meet a leftover
    // list.
    ClearPharmacyValuations();
}

void TZelkFiscalPrinterLibTest::PrescriptionValuation()
{
    IZelkFPPrescription prescription;
    prescription.Name = "Rp. 2012.02.16 10:21/1-1";
    prescription.Number = "0003 R1 S1";
    // The item returned by Add takes the extra line through <<. Its amounts agree with each other:
    // the price 110.13 less the reimbursement 95.42 leaves 14.71 for the patient, the last
    // argument.
    prescription
            .Add("Rp. R 0003", "Inc Actrapid Penfill 1755", "100 j.m./ml", "5 wkł.a 3ml", Currency(1), "",
                Currency(110.13), Currency(110.13), Currency(95.42), Currency(99.42), Currency(99.42), "B",
                Currency(8.16), Currency(14.71))
            .AdditionalLines
        << "Postać: zaw.do wstrz.insulin";
    // The same sum for the second medicine: 136.26 less 95.42 leaves 40.84.
    prescription
            .Add("Rp. R 0003", "Ins Humalog 1759", "100 j.m./ml", "5 wkł.a 3ml", Currency(1), "", Currency(136.26),
                Currency(136.26), Currency(95.42), Currency(99.42), Currency(99.42), "B", Currency(10.09),
                Currency(40.84))
            .AdditionalLines
        << "Postać: rozt.do wstrz.insulin";
    IZelkFPValuation valuation;
    // The totals are typed in, not computed, so they must be changed along with the items. Amount
    // is 110.13 + 136.26 = 246.39, Reimbursement is 2 x 95.42 = 190.84, and Charge is 14.71 +
    // 40.84 = 55.55, which is also Amount less Reimbursement.
    valuation.Amount = Currency(246.39);
    valuation.Reimbursement = Currency(190.84);
    valuation.ExtraCharge = Currency(0);
    valuation.Charge = Currency(55.55);
    valuation.Profit = Currency(0);
    valuation.TaxaLaborum = Currency(0);
    valuation.Patient = SamplePatient;
    valuation.Doctor = SampleDoctor;
    valuation.Reimburser = SampleReimburser;
    valuation.Province = SampleProvince;
    // The limit of 99.42 counted for both items gives 198.84. Taking off the reimbursement of
    // 190.84 leaves the 8.00 of ChargeToLimit, 4.00 for each item.
    valuation.AmountToLimit = Currency(198.84);
    valuation.ChargeToLimit = Currency(8.00);
    valuation.AdditionalLines = NumberedLines(3);
    IZelkFPStaff staff;
    staff.CashDesk = "001";
    staff.Seller = SampleSeller;
    ShowTestResult(FP.PrescriptionValuation(
                       zfaPrescriptionValuationORVANTA, prescription, valuation, staff, zfpfLimit | zfpfReimbursement),
        "PrescriptionValuation(zfaPrescriptionValuationORVANTA, ...)");
    ClearPharmacyValuations();
}

void TZelkFiscalPrinterLibTest::PharmacyReceipt()
{
    // A valuation list left by an earlier command would make the close
    // fail.
    ClearPharmacyValuations();
    // The results of the open and of the items are only shown, so the close is tried in any case
    // and decides whether the receipt has to be cleaned up.
    ShowTestResult(FP.PharmacyOpenReceipt(), "PharmacyOpenReceipt");
    ShowTestResult(FP.PharmacyReceiptItem("Ins. Humalog 1759", "A", Currency(136.20), 1, "", Currency(136.20),
                       Currency(40.84), "Rp. R 0003"),
        "PharmacyReceiptItem (refundowany)");
    // A medicine paid in full: 2 x 12.50 makes the value 25.00, the patient's charge is the same
    // 25.00, and the prescription text stays empty.
    ShowTestResult(
        FP.PharmacyReceiptItem("Apap 500mg", "A", Currency(12.50), 2, "op.", Currency(25.00), Currency(25.00), ""),
        "PharmacyReceiptItem (pelnoplatny)");
    // The total is the lines' values, the charge their patient charges.
    IZelkFPReceiptSummary summary;
    // 136.20 + 25.00 = 161.20 for the total and 40.84 + 25.00 = 65.84 for the charge. A change to
    // either item has to be carried into these two.
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(161.20), "Suma wartości pozycji");
    summary.Amounts.Add(zfpatCharge, "Opłata", Currency(65.84), "Suma opłat pacjenta");
    // The cash is measured against the charge, not the total: 100.00 covers 65.84 and leaves
    // 34.16, for which no entry is added.
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(100.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Apteka 1/2026";
    const bool closed = FP.PharmacyCloseReceipt(summary);
    ShowTestResult(closed, "PharmacyCloseReceipt");
    if (!closed) {
        // Without the abort, a receipt that could not be closed would stay open and get in the way
        // of the next command. The valuations are cleared after it, and the result of the abort is
        // not shown.
        FP.AbortReceipt();
        ClearPharmacyValuations();
    }
}

void TZelkFiscalPrinterLibTest::MedicineOrder()
{
    IZelkFPOrder order;
    order.Number = "Zam. 0001";
    // Dates are numbers counted in days, so floor drops any time of day and adding 3 moves on by
    // three days: 46000.75 would give 46000 here and 46003 for SellDate.
    order.TakeDate = std::floor(Today());
    order.SellDate = std::floor(Today()) + 3;
    order.Advance = Currency(20.00);
    order.Patient = "Jan Przykładowy";
    order.Doctor = "1234567";
    IZelkFPStaff staff;
    staff.Seller = SampleSeller;
    staff.CashDesk = "001";
    ShowTestResult(FP.MedicineOrder(order, staff, 0, 1), "MedicineOrder");
}

void TZelkFiscalPrinterLibTest::PharmacyCashReport()
{
    IZelkFPCashReport report;
    report.CashDesk = "001";
    report.Cashier = SampleSeller;
    // Both ends get today's whole day number, so the report begins and ends on the same date.
    report.DateTime1 = std::floor(Today());
    report.DateTime2 = std::floor(Today());
    report.FirstReceiptNumber = "1";
    report.LastReceiptNumber = "10";
    report.SkipCashBlock = false;
    report.SkipVATBlock = false;
    // Amounts are added in the same form as in the summary of PharmacyReceipt: kind, label, value
    // and description.
    report.Amounts.Add(zfpatCash, "Gotówka", Currency(500.00), "Stan gotówki");
    ShowTestResult(FP.PharmacyCashReport(report), "PharmacyCashReport");
}

// The steps do not depend on each other's results: the mode is read back even if setting it
// failed, and then shows what the device holds at that point.
void TZelkFiscalPrinterLibTest::PC2NotificationSetup()
{
    using Commands::Helpers::PC2ModeToStr;
    ShowTestResult(FP.InitPC2Port(), "InitPC2Port");
    // The events are bits joined with |, so one call asks for all three. PC2ModeToStr turns such a
    // value back into text below.
    ShowTestResult(FP.SetPC2NotificationMode(zfpnaSetAndStore, zfpnmOpenReceipt | zfpnmReceiptItem | zfpnmCloseReceipt,
                       zfplmLockPCAfterReceipt),
        "SetPC2NotificationMode(SetAndStore, OpenReceipt|ReceiptItem|CloseReceipt, LockAfterReceipt)");
    int mode = 0;
    int lockMode = 0;
    if (FP.ReadPC2NotificationInfo(mode, lockMode))
        ShowTestResult(true,
            "ReadPC2NotificationInfo:\r\n  Mode = " + QString::number(mode) + " ->" + PC2ModeToStr(mode)
                + "\r\n  LockMode = " + QString::number(lockMode));
    else
        ShowTestResult(false, "ReadPC2NotificationInfo");
}

// Unlike the two setup commands, this one returns at the first failure, since waiting up to 10 s
// would be pointless without a working port and mode.
void TZelkFiscalPrinterLibTest::PC2WaitNotification()
{
    const bool initialised = FP.InitPC2Port();
    ShowTestResult(initialised, "InitPC2Port");
    if (!initialised)
        return;
    // Only the closing of a receipt is asked for, so opening one or adding items is not among the
    // chosen events.
    const bool set = FP.SetPC2NotificationMode(zfpnaSetToPowerOff, zfpnmCloseReceipt, zfplmLockPCAfterReceipt);
    ShowTestResult(set, "SetPC2NotificationMode(SetToPowerOff, CloseReceipt, LockAfterReceipt)");
    if (!set)
        return;
    // Blocks until an event, 10 s at most: close a receipt on the device
    // meanwhile to see one.
    bool powerOff = false;
    // The result is tested before powerOff, which is looked at only when a notification has come.
    // False is shown as a timeout, true with powerOff set as the device being switched off, and
    // true without it as an ordinary event.
    if (!FP.WaitForPC2Notification(100, 10000, powerOff))
        ShowTestResult(false, "WaitForPC2Notification: timeout (brak zdarzenia w 10s)");
    else if (powerOff)
        ShowTestResult(true, "WaitForPC2Notification: powiadomienie o WYLACZENIU (CAN)");
    else
        ShowTestResult(true, "WaitForPC2Notification: powiadomienie (np. zakonczenie paragonu)");
}

// Neither opens the port nor sets a mode, so it relies on one of the other PC2 commands having
// done so. No waiting loop is involved: the flags are fetched once.
void TZelkFiscalPrinterLibTest::PC2GetNotificationFlags()
{
    using Commands::Helpers::PC2ModeToStr;
    int flags = 0;
    // False may mean an error or a switch-off notice, as the message says, so it is kept apart
    // from a successful call with no pending events, where flags is 0.
    if (!FP.GetPC2NotificationFlags(flags))
        ShowTestResult(false, "GetPC2NotificationFlags (blad lub powiadomienie o wylaczeniu)");
    else if (flags == 0)
        ShowTestResult(true, "GetPC2NotificationFlags: brak zalegajacych zdarzen (Flags=0)");
    else
        ShowTestResult(true, "GetPC2NotificationFlags: Flags=" + QString::number(flags) + " ->" + PC2ModeToStr(flags));
}

// The same set and read-back as PC2NotificationSetup, through the calls that carry an additional
// ModeEx value. It asks for two events, without the receipt items.
void TZelkFiscalPrinterLibTest::PC2NotificationSetupEx()
{
    using Commands::Helpers::PC2ModeToStr;
    ShowTestResult(FP.InitPC2Port(), "InitPC2Port");
    ShowTestResult(
        FP.SetPC2NotificationModeEx(zfpnaSetAndStore, zfpnmOpenReceipt | zfpnmCloseReceipt, 0, zfplmLockPCAfterReceipt),
        "SetPC2NotificationModeEx(SetAndStore, OpenReceipt|CloseReceipt, ModeEx=0, LockAfterReceipt)");
    int mode = 0;
    int modeEx = 0;
    int lockMode = 0;
    // ModeEx is shown as a bare number, while Mode is also put into words. The three values are
    // displayed only if the read succeeded, so their starting zeros are not mistaken for settings.
    if (FP.ReadPC2NotificationInfoEx(mode, modeEx, lockMode))
        ShowTestResult(true,
            "ReadPC2NotificationInfoEx:\r\n  Mode = " + QString::number(mode) + " ->" + PC2ModeToStr(mode)
                + "\r\n  ModeEx = " + QString::number(modeEx) + "\r\n  LockMode = " + QString::number(lockMode));
    else
        ShowTestResult(false, "ReadPC2NotificationInfoEx");
}
