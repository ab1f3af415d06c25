// Cash and cashiers: cash paid into and out of the drawer in zloty and
// euro, cash balance reports, and cashiers logged in and out around
// receipts.
#include "Commands.Helpers.h"
#include "Demo.MainWindow.h"

#include <array>

namespace {

struct TPayIn
{
    double Amount;
    int AmountType;
    const char* Name;
};

// A pay-in of every form of payment.
constexpr std::array<TPayIn, 11> PayIns = { {
    { 98.76, zfpatCash, "zfpatCash" },
    { 87.65, zfpatCard, "zfpatCard" },
    { 76.54, zfpatCheque, "zfpatCheque" },
    { 65.43, zfpatVoucher, "zfpatVoucher" },
    { 54.32, zfpatOther, "zfpatOther" },
    { 43.21, zfpatCredit, "zfpatCredit" },
    { 32.10, zfpatCustomerAccount, "zfpatCustomerAccount" },
    { 21.09, zfpatTransfer, "zfpatTransfer" },
    { 10.98, zfpatMobilePayment, "zfpatMobilePayment" },
    { 9.87, zfpatVoucher2, "zfpatVoucher2" },
    { 8.76, zfpatCashInEUR, "zfpatCashInEUR" },
} };

} // namespace

void TZelkFiscalPrinterLibTest::CashOperations()
{
    using Commands::Helpers::Currency;
    // The cash in the drawer in one currency; 0 when it cannot be read.
    const auto cashInDrawer = [this](int infoType) {
        IZelkPrnInfo info;
        if (FP.ReadPrinterInfo(info, infoType))
            for (int i = 0; i < info.Totals.Count(); ++i)
                if (info.Totals.Items(i).AmountType == zfpatCash)
                    return info.Totals.Items(i).Value;
        return TCurrency();
    };
    // The drawer is emptied first.
    const TCurrency zloty = cashInDrawer(zfpitPrnInfo);
    if (zloty.Value != 0)
        ShowTestResult(FP.CashPaid(zloty, zfpctPaidOut), "CashPaid(zfpctPaidOut)");
    const TCurrency euro = cashInDrawer(zfpitPrnInfoEUR);
    if (euro.Value != 0)
        ShowTestResult(FP.CashPaid(euro, zfpctEURPaidOut), "CashPaid(zfpctEURPaidOut)");
    ShowTestResult(FP.CashBalanceReport(), "CashBalanceReport");
    ShowTestResult(FP.CashPaid(Currency(9.87), zfpctPaidIn), "CashPaid(zfpctPaidIn)");
    ShowTestResult(FP.CashPaid(Currency(3.12), zfpctEURPaidIn), "CashPaid(zfpctEURPaidIn)");
    ShowTestResult(FP.CashBalanceReport(), "CashBalanceReport");

    // Pay-outs with a confirmation to sign, on this driver only.
    if (FP.PrinterDriver() == "KESTRO ONLINE PL 2.0") {
        IZelkFPCashPaid cashPaid;
        cashPaid.SignaturePlace = true;
        cashPaid.PayerName = "Anna Przykładowa";
        cashPaid.ConfirmationNumber = "1500/100/900";
        cashPaid.CashierName = "Jan Przykładowy";
        cashPaid.CashDeskName = "Kasa nr 1";
        cashPaid.Amount = 9.87;
        ShowTestResult(FP.CashPaidEx(zfpctPaidOut, cashPaid), "CashPaidEx(zfpctPaidOut)");
        cashPaid.Amount = 3.12;
        ShowTestResult(FP.CashPaidEx(zfpctEURPaidOut, cashPaid), "CashPaidEx(zfpctEURPaidOut)");
        ShowTestResult(FP.CashBalanceReport(), "CashBalanceReport");
    }
}

void TZelkFiscalPrinterLibTest::CashierOperations()
{
    // Each change of cashier is followed by a report and a receipt.
    ShowTestResult(FP.CashierLogIn("Jan Przykładowy", "1"), "CashierLogIn");
    ShowTestResult(FP.CashBalanceReport(), "CashBalanceReport");
    Receipt2();
    ShowTestResult(FP.ChangeLoginInfo("Anna Przykładowa", "1"), "ChangeLoginInfo");
    ShowTestResult(FP.CashBalanceReport(), "CashBalanceReport");
    Receipt2();
    ShowTestResult(FP.RestoreLoginInfo(), "RestoreLoginInfo");
    ShowTestResult(FP.CashBalanceReport(), "CashBalanceReport");
    Receipt2();
    ShowTestResult(FP.CashierLogOut(), "CashierLogOut");
    ShowTestResult(FP.CashBalanceReport(), "CashBalanceReport");
    Receipt2();
}

void TZelkFiscalPrinterLibTest::CashPaidEx()
{
    // The pay-ins are counted from zero after a resetting report.
    ShowTestResult(FP.CashBalanceReportEx(zfpcbtResetting), "CashBalanceReportEx");
    for (const TPayIn& payIn : PayIns) {
        IZelkFPCashPaid cashPaid;
        cashPaid.PayerName = "Anna Przykładowa";
        cashPaid.SignaturePlace = true;
        cashPaid.ConfirmationNumber = "F/123/2025";
        cashPaid.CashierName = "Jan Przykładowy";
        cashPaid.CashDeskName = "K1";
        cashPaid.Amount = payIn.Amount;
        cashPaid.AmountType = payIn.AmountType;
        ShowTestResult(FP.CashPaidEx(zfpctPaidIn, cashPaid), QString("CashPaid(%1)").arg(payIn.Name));
    }
    ShowTestResult(FP.CashBalanceReportEx(zfpcbtNonResetting), "CashBalanceReportEx");
}

void TZelkFiscalPrinterLibTest::CashBalanceReportEx()
{
    ShowTestResult(FP.CashBalanceReportEx(zfpcbtResetting), "CashBalanceReportEx");
}
