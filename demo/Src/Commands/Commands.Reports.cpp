// Reports: the daily report with and without a date and the data of the
// last one, periodical reports by dates and by record numbers, the previous
// month's report, cashier shift reports, the service inspection report and
// the report of fiscal-memory events.
#include "Commands.Helpers.h"
#include "Commands.StateGuard.h"
#include "Demo.MainWindow.h"

#include <QDate>

#include <cmath>

using Commands::Helpers::Currency;
using Commands::Helpers::LongOperationTimeoutMs;
using Commands::Helpers::Today;

void TZelkFiscalPrinterLibTest::DailyReport()
{
    // Some printers ask the operator to confirm the date.
    ShowTestResult(FP.DailyReport(), "DailyReport");
}

void TZelkFiscalPrinterLibTest::DailyReportEx()
{
    // With the device's own date no printer asks the operator to confirm
    // it; the computer's date when the clock cannot be read.
    TDateTime clock = 0;
    if (!FP.ReadClock(clock))
        clock = Commands::Helpers::Now();
    const TDateTime date = std::floor(clock);
    ShowTestResult(FP.DailyReportEx(date), "DailyReportEx(" + Commands::Helpers::DateText(date) + ")");
}

void TZelkFiscalPrinterLibTest::ReadLastDailyReport()
{
    IZelkFPDailyReport data;
    if (FP.ReadLastDailyReport(zfprtWithoutInvoiceCharges, data))
        ShowTestResult(true, "ReadLastDailyReport:\r\n\r\n" + data.AsString() + "\r\n\r\n");
    else
        ShowTestResult(false, "ReadLastDailyReport");
}

void TZelkFiscalPrinterLibTest::PeriodicalReport()
{
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    FP.SetTimeout(LongOperationTimeoutMs);
    ShowTestResult(FP.PeriodicalReport(Today() - 7, Today(), zfprtFull), "PeriodicalReport");
}

void TZelkFiscalPrinterLibTest::PeriodicalReportByNo()
{
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    FP.SetTimeout(LongOperationTimeoutMs);
    ShowTestResult(FP.PeriodicalReportByNo(1, 10, zfprtFull), "PeriodicalReportByNo");
}

void TZelkFiscalPrinterLibTest::PrintPeriodicalReport()
{
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    FP.SetTimeout(LongOperationTimeoutMs);
    ShowTestResult(FP.PrintPeriodicalReport(Today() - 7, Today(), zfprtSummary), "PrintPeriodicalReport");
}

void TZelkFiscalPrinterLibTest::PrintPeriodicalReportByNo()
{
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    FP.SetTimeout(LongOperationTimeoutMs);
    ShowTestResult(FP.PrintPeriodicalReportByNo(1, 10, zfprtSummary), "PrintPeriodicalReportByNo");
}

void TZelkFiscalPrinterLibTest::MonthlyReport()
{
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    FP.SetTimeout(LongOperationTimeoutMs);
    const auto [from, to] = Commands::Helpers::PreviousMonth(Commands::Helpers::CurrentDateTime().date());
    const bool printed = FP.PeriodicalReport(
        Common::Conversions::EncodeDate(from), Common::Conversions::EncodeDate(to), zfprtMonthlyFull);
    ShowTestResult(printed,
        QString("PeriodicalReport(%1, %2, zfprtMonthlyFull)")
            .arg(from.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd")));
}

void TZelkFiscalPrinterLibTest::CashierShiftReport()
{
    ShowTestResult(FP.CashierShiftReport("1", "Jan Przykładowy"), "CashierShiftReport");
}

void TZelkFiscalPrinterLibTest::CashierShiftReportEx()
{
    // A whole shift: from 8 o'clock today until now.
    const QDateTime now = Commands::Helpers::CurrentDateTime();
    const QString today = now.date().toString("yy-MM-dd");
    IZelkFPCashierReport report;
    report.CashDesk = "1";
    report.Cashier = "Jan Przykładowy";
    report.Shift = "2";
    report.ShiftBeg = today + " 08:00";
    report.ShiftEnd = today + " " + now.time().toString("HH:mm");
    report.Amounts.Add(zfpatIncome, "", Currency(22081.56), "");
    report.Amounts.Add(zfpatCashPaidIn, "", Currency(146.70), "");
    report.Amounts.Add(zfpatCash, "", Currency(14670.00), "");
    report.Amounts.Add(zfpatCard, "VISA", Currency(1230.00), "");
    report.Amounts.Add(zfpatCard, "DINERS CLUB", Currency(1340.00), "");
    report.Amounts.Add(zfpatCard, "CITY BANK", Currency(1450.00), "");
    report.Amounts.Add(zfpatCard, "EUROCARD", Currency(1560.00), "");
    report.Amounts.Add(zfpatCheque, "EUROCHEQUE", Currency(123.40), "");
    report.Amounts.Add(zfpatCheque, "TRAVEL CHEQUE", Currency(456.47), "");
    report.Amounts.Add(zfpatVoucher, "Voucher xxx", Currency(12.34), "");
    report.Amounts.Add(zfpatVoucher, "Voucher yyy", Currency(987.65), "");
    // Deposits collected: value, quantity and the deposit's name.
    report.Deposits.Add(zfpdtDepositIn, Currency(30.00), 100, "", "1", "");
    report.Deposits.Add(zfpdtDepositIn, Currency(35.00), 100, "", "2", "");
    report.Deposits.Add(zfpdtDepositIn, Currency(40.00), 100, "", "3", "");
    report.Amounts.Add(zfpatOutcome, "", Currency(13.00), "");
    report.Amounts.Add(zfpatCashPaidOut, "", Currency(2.50), "");
    report.Deposits.Add(zfpdtDepositOut, Currency(3.00), 10, "", "1", "");
    report.Deposits.Add(zfpdtDepositOut, Currency(3.50), 10, "", "2", "");
    report.Deposits.Add(zfpdtDepositOut, Currency(4.00), 10, "", "3", "");
    report.Amounts.Add(zfpatCashLevel, "", Currency(14908.70), "");
    report.ReceiptCount = 23;
    report.AbortedReceiptCount = 2;
    report.STORNOCount = 5;
    ShowTestResult(FP.CashierShiftReportEx(report), "CashierShiftReportEx");
}

void TZelkFiscalPrinterLibTest::PrintServiceInspectionReport()
{
    ShowTestResult(FP.PrintServiceInspectionReport(), "PrintServiceInspectionReport");
}

void TZelkFiscalPrinterLibTest::PrintFMEventsReport()
{
    // The summary of the last 90 days with the receipt and invoice events
    // (3); the range's start as a number, its end as a date.
    const QVariant rangeBegin = double(Today() - 90);
    const QVariant rangeEnd = Commands::Helpers::CurrentDateTime().date();
    ShowTestResult(FP.PrintFMEventsReport(zfpertByDatesSummary, 3, rangeBegin, rangeEnd), "PrintFMEventsReport");
}
