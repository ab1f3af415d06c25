// Settings written into the device: tax number, headers, clock, tax rates,
// currency, discounts, bar codes, options, code pages and USB.
#include "Commands.Helpers.h"
#include "Commands.StateGuard.h"
#include "Demo.MainWindow.h"

using Commands::Helpers::Currency;
using Commands::Helpers::LongOperationTimeoutMs;
using Commands::Helpers::Now;
using Commands::Helpers::Today;

namespace {

// The demonstration's tax rates A to J.
constexpr TZelkFiscalPrinter::TTaxRates DemoTaxRates = { 23, 8, 0, 5, 3, -1, -2, -1, -1, -1 };

// The currency change the currency commands announce.
IZelkFPCurrencyChange DemoCurrencyChange()
{
    // Shared by PrepareCurrencyChange and SelectCurrencyRecountPrintMode, so both announce the
    // same change: the currency EUR at a rate of 4.49. The date is taken from Now() on each call
    // and pushed 1000 ahead, so the change still lies in the future when the device receives it.
    IZelkFPCurrencyChange change;
    change.DateAndTime = Now() + 1000;
    change.Name = "EUR";
    change.ExchangeRate = 4.49;
    return change;
}

} // namespace

void TZelkFiscalPrinterLibTest::ProgramIDNo()
{
    // Error 82 is passed as an expected outcome with its explanation, because a fiscalized device
    // refuses the command by rule and the demonstration should show the reason.
    ShowTestResultExpected(
        FP.ProgramIDNo("123-456-78-90", 0, 0, ""), "ProgramIDNo", { 82 }, "not allowed on a fiscalized device");
}

void TZelkFiscalPrinterLibTest::ProgramHeader()
{
    // Handled like ProgramIDNo: error 82 is an expected answer, and the text shown with it points
    // to the command that replaces this one.
    ShowTestResultExpected(FP.ProgramHeader("           Testowa drukarka fiskalna", 0, 0), "ProgramHeader", { 82 },
        "legacy $f not allowed on a fiscalized device, use ProgramPrintoutHeader");
}

void TZelkFiscalPrinterLibTest::ProgramPrintoutHeader()
{
    // Builds a header of seven lines, two of them without a field. AddLine and AdField hand back
    // references into the header, so setting an alignment through them changes the header itself.
    // Each line is finished before the next AddLine, so no reference to an earlier line is used
    // once the header has grown; keep that order when adding lines.
    IZelkFPPrintoutHeader header;
    header.AddLine().AdField(zfpfkTaxPayerName, "PRZYKŁADOWA SPÓŁKA HANDLOWA SP. Z O.O.").TextAlignment = taCenter;
    header.AddLine();
    IZelkFPPrintoutHeaderField& branch = header.AddLine().AdField(zfpfkTaxPayerName, "Oddział Testowy nr 1");
    branch.TextAlignment = taCenter;
    branch.FontAttributes = faBoldFont;
    header.AddLine().AdField(zfpfkTaxPayerName, "Sklep DEMO").TextAlignment = taCenter;
    header.AddLine();
    IZelkFPPrintoutHeaderLine& street = header.AddLine();
    street.AdField(zfpfkStreetName, "ul. Przykładowa").TextAlignment = taCenter;
    street.AdField(zfpfkBuildingNumber, "12").TextAlignment = taCenter;
    IZelkFPPrintoutHeaderLine& town = header.AddLine();
    town.AdField(zfpfkPostalCode, "00-000").TextAlignment = taCenter;
    town.AdField(zfpfkCity, "Testowo").TextAlignment = taCenter;
    ShowTestResult(FP.ProgramPrintoutHeader(header), "ProgramPrintoutHeader");
}

void TZelkFiscalPrinterLibTest::ProgramClock()
{
    // The device's own time, written back.
    TDateTime clock = 0;
    // The write depends on a successful read, so the initial 0 can't reach the device as a time.
    if (FP.ReadClock(clock))
        ShowTestResult(FP.ProgramClock(clock), "ProgramClock");
}

void TZelkFiscalPrinterLibTest::SyncClocks()
{
    ShowTestResult(FP.SyncClocks(), "SyncClocks");
}

void TZelkFiscalPrinterLibTest::ProgramTaxRates()
{
    // KeepTimeout has to come before SetTimeout, so that the guard holds the timeout from before
    // the command and the long one doesn't stay in force for later commands.
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    // The device may wait for a confirmation on its keyboard.
    FP.SetTimeout(LongOperationTimeoutMs);
    ShowTestResult(FP.ProgramTaxRates(DemoTaxRates), "ProgramTaxRates");
}

void TZelkFiscalPrinterLibTest::ProgramTaxRatesNew()
{
    // Every real change counts against the device's limit of 30.
    ShowTestResultExpected(FP.ProgramTaxRatesNew(DemoTaxRates, Today()), "ProgramTaxRatesNew", { 1020 },
        "identical tax rates already programmed");
}

void TZelkFiscalPrinterLibTest::PrepareTaxRatesProgramming()
{
    // The same timeout handling as in ProgramTaxRates, here covering two calls.
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    // The device may wait for a confirmation on its keyboard.
    FP.SetTimeout(LongOperationTimeoutMs);
    // Rates A to D are set here; the remaining ones keep the values a new object starts with. The
    // same object serves both calls below.
    IZelkFPPreparedTaxRates rates;
    rates.DateTime = Today() + 1;
    rates.ConfirmationType = zfpctWithoutConfirmation;
    rates.TaxRateA = 23;
    rates.TaxRateB = 8;
    rates.TaxRateC = 0;
    rates.TaxRateD = 5;
    ShowTestResult(FP.PrepareTaxRatesProgramming(zfptrpActivate, rates), "PrepareTaxRatesProgramming");
    // Withdraws the change activated just before, using the identical rates and date, so that the
    // demonstration doesn't leave a pending rate change behind when both calls succeed.
    ShowTestResult(FP.PrepareTaxRatesProgramming(zfptrpDeactivate, rates), "PrepareTaxRatesProgramming");
}

void TZelkFiscalPrinterLibTest::PrepareCurrencyChange()
{
    // The timeout is kept first and lengthened afterwards, as in ProgramTaxRates.
    TControlStateGuard guard(FP);
    guard.KeepTimeout();
    // The device may wait for a confirmation on its keyboard.
    FP.SetTimeout(LongOperationTimeoutMs);
    ShowTestResult(FP.PrepareCurrencyChange(DemoCurrencyChange()), "PrepareCurrencyChange");
}

void TZelkFiscalPrinterLibTest::SelectCurrencyRecountPrintMode()
{
    // Error 4 counts as an expected answer: a device without this print mode refuses it, and the
    // explanation is shown with the result.
    ShowTestResultExpected(FP.SelectCurrencyRecountPrintMode(zfprpmRecountToDefined, DemoCurrencyChange()),
        "SelectCurrencyRecountPrintMode", { 4 }, "print mode 3 (defined currency) rejected by this device");
}

void TZelkFiscalPrinterLibTest::DiscountCalculationMethods()
{
    // Runs the whole cycle of set, read back and sell once for each method. The direct method
    // comes second, so it is the one left in the device when both settings succeed.
    for (const auto& [method, name] :
        { std::pair { zfpcmIndirect, "zfpcmIndirect" }, std::pair { zfpcmDirect, "zfpcmDirect" } }) {
        ShowTestResult(FP.SetDiscountCalculationMethod(method), QString("SetDiscountCalculationMethod(%1)").arg(name));
        // The value read back is turned into a name for the report and isn't compared with the
        // method just set; a value that is neither constant gets a text of its own.
        int read = 0;
        if (FP.ReadDiscountCalculationMethod(read))
            ShowTestResult(true,
                read == zfpcmDirect         ? "ReadDiscountCalculationMethod: zfpcmDirect method"
                    : read == zfpcmIndirect ? "ReadDiscountCalculationMethod: zfpcmIndirect method"
                                            : "ReadDiscountCalculationMethod: unkonown method");
        else
            ShowTestResult(false, "ReadDiscountCalculationMethod");
        // A 5 % discount, computed by the method just set.
        ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
        // 5 kg at 2.30 make 11.50. The closing receives this sum before the discount and the 5
        // percent separately. The discount is 0.575, which isn't a whole number of grosze, so the
        // amount has to be rounded.
        ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.30), 5, "kg", Currency(11.50)), "ReceiptItem");
        ShowTestResult(FP.CloseReceipt(Currency(11.50), Currency(20), Currency(5), zfpdtPercentage), "CloseReceipt");
    }
}

void TZelkFiscalPrinterLibTest::SetBarCodeHeight()
{
    // Both heights are set before Invoice2 runs, so each invoice is issued under one common value
    // for the two kinds of bar code. The second pass uses 100, and nothing here puts the earlier
    // heights back.
    for (const int height : { 50, 100 }) {
        ShowTestResult(FP.SetBarCodeHeight(zfpbcSystemNumber, height),
            QString("SetBarCodeHeight(zfpbcSystemNumber, %1)").arg(height));
        ShowTestResult(FP.SetBarCodeHeight(zfpbcReceiptItem, height),
            QString("SetBarCodeHeight(zfpbcReceiptItem, %1)").arg(height));
        Invoice2();
    }
}

void TZelkFiscalPrinterLibTest::ConfirmServiceInspection()
{
    ShowTestResult(FP.ConfirmServiceInspection("KMZ123"), "ConfirmServiceInspection");
}

void TZelkFiscalPrinterLibTest::WriteOptions()
{
    // Option 3: 2 prints no underlines, 0 all of them.
    IZelkFPOptions options;
    // Add returns the index of the new entry and Items gives a reference to it. Assigning
    // underlines.Value in the loop therefore changes the entry inside options that WriteOptions
    // sends.
    IZelkFPOption& underlines = options.Items(options.Add());
    underlines.Index = 3;
    for (const int value : { 2, 0 }) {
        underlines.Value = value;
        // A failed write or report ends the method. When both passes succeed, the last value
        // written is 0, so underlines are printed again afterwards.
        if (!FP.WriteOptions(options)) {
            ShowTestResult(false, "WriteOptions");
            return;
        }
        const bool printed = FP.CashBalanceReport();
        ShowTestResult(printed, "CashBalanceReport");
        if (!printed)
            return;
    }
}

void TZelkFiscalPrinterLibTest::ReadOptions()
{
    IZelkFPOptions options;
    if (FP.ReadOptions(options))
        ShowTestResult(true, "ReadOptions\r\n" + options.AsString());
    else
        ShowTestResult(false, "ReadOptions");
}

void TZelkFiscalPrinterLibTest::ReadOption()
{
    IZelkFPOption option;
    if (FP.ReadOption(39, option))
        ShowTestResult(true, "ReadOption 39\r\n" + option.AsString());
    else
        ShowTestResult(false, "ReadOption 39");
}

void TZelkFiscalPrinterLibTest::WriteOption()
{
    // Option 39: the print scale of QR codes, shown on a receipt whose
    // system number is printed as a QR code.
    const auto printQRReceipt = [this] {
        // 1.23 kg at 2.13 is 2.6199, rounded to 2.62; 1.27 kg at 2.11 is 2.6797, rounded to 2.68.
        // Together they make the total of 5.30 declared in the summary.
        ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
        ShowTestResult(
            FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 1.23, "kg", Currency(2.62)), "ReceiptItem");
        ShowTestResult(
            FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 1.27, "kg", Currency(2.68)), "ReceiptItem");
        IZelkFPReceiptSummary summary;
        summary.Amounts.Add(zfpatTotal, "Razem", Currency(5.30), "Wartość paragonu");
        summary.Amounts.Add(zfpatCash, "Wpłata", Currency(10.00), "Wpłata gotówkowa");
        // The leading @ marks the system number to be printed as a QR code; without a QR code on
        // the receipt the print scale would have nothing to show.
        summary.SystemNumber = "@Przykładowy kod QR drukowany jako numer systemowy pod paragonem";
        ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
    };
    // Takes the option by reference and overwrites its value, so the caller's object holds the new
    // value after the call, whether or not the device accepted it.
    const auto write = [this](IZelkFPOption& option, const QString& value) {
        option.Value = value;
        if (FP.WriteOption(option))
            ShowTestResult(true, "WriteOption 39\r\n" + option.AsString());
        else
            ShowTestResult(false, "WriteOption 39");
    };

    IZelkFPOption option;
    const bool read = FP.ReadOption(39, option);
    if (read)
        ShowTestResult(true, "ReadOption 39\r\n" + option.AsString());
    else
        ShowTestResult(false, "ReadOption 39");
    // Copied before the first write, because write replaces option.Value. The receipts are then
    // printed at scale 3 and at scale 6, and the copy is what goes back at the end.
    const QString before = option.Value.toString();
    write(option, "3");
    printQRReceipt();
    write(option, "6");
    printQRReceipt();
    // Only a value read from the device goes back to it.
    if (read)
        write(option, before);
}

void TZelkFiscalPrinterLibTest::SetDefaultCodePages()
{
    // Option 91: texts sent to the printer, 92: texts read from it;
    // 0 Mazovia, 1 Windows-1250, 2 ISO 8859-2, 3 CP-852.
    const auto codePages = [this] {
        // Gives a text such as " 91=1 92=0". An option that can't be read appears as "?", so one
        // failed read doesn't hide the other value.
        QString summary;
        for (const int index : { 91, 92 }) {
            IZelkFPOption option;
            if (FP.ReadOption(index, option))
                summary += QString(" %1=%2").arg(index).arg(option.Value.toString());
            else
                summary += QString(" %1=?").arg(index);
        }
        return summary;
    };
    const QString before = codePages();
    // The result is held back until the code pages have been read a second time, so a single
    // report shows the state on both sides of the call.
    const bool set = FP.SetDefaultCodePages();
    const QString after = codePages();
    ShowTestResult(set, "SetDefaultCodePages\r\nbefore:" + before + "\r\nafter: " + after);
}

void TZelkFiscalPrinterLibTest::WriteUSBSettings()
{
    // Reads both groups of identifiers and writes the same values back, so the write can be shown
    // without altering the configuration. The skip needs all four identifiers to be "0"; a single
    // other value is enough for the write to go ahead. A skip is reported as passed.
    IZelkFPUSBSettings modem;
    IZelkFPUSBSettings extended;
    if (!FP.ReadUSBSettings(modem, extended)) {
        ShowTestResult(false, "ReadUSBSettings");
        return;
    }
    // The device refuses to take identifiers of zeros.
    if (modem.PID == "0" && modem.VID == "0" && extended.PID == "0" && extended.VID == "0") {
        ShowTestResult(true, "WriteUSBSettings skipped: no USB settings configured in device (all zero)");
        return;
    }
    ShowTestResult(FP.WriteUSBSettings(modem, extended), "WriteUSBSettings");
}
