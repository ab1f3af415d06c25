// Extended API: the control's members the other groups do not call, so
// that a test run covers them too: explicit open and close, capabilities,
// log housekeeping, the one-option setters (each writes back the value it
// finds), tax rates with the rates in the device, exchange rates, the newer
// receipt openings and closings, the last receipt read entry by entry, a
// cashier report with counters, the printout graphics and the end of a
// card file.
#include "Commands.Helpers.h"
#include "Commands.StateGuard.h"
#include "Control.Features.h"
#include "Demo.MainWindow.h"

#include <QLocale>

#include <array>
#include <cmath>

using Commands::Helpers::BoolText;
using Commands::Helpers::Currency;

namespace {

// One row of the table that IsSupported goes through: the feature constant the control is asked
// about and the text shown for it. The two are paired by hand, so a wrong pairing would show one
// feature's answer under another's name.
struct TFeature
{
    int Feature;
    const char* Name;
};

// The size is written out, so it has to grow with the list: a longer list does not compile, while
// a shorter one would leave zeroed rows at the end, with feature 0 and no name, and IsSupported
// would ask about them too.
constexpr std::array<TFeature, 14> Features = { {
    { zfpfItemPercDiscounts, "ItemPercDiscounts" },
    { zfpfTotalPercDiscounts, "TotalPercDiscounts" },
    { zfpfItemCashDiscounts, "ItemCashDiscounts" },
    { zfpfTotalCashDiscounts, "TotalCashDiscounts" },
    { zfpfHeaderTxtSections, "HeaderTxtSections" },
    { zfpfItemTxtSections, "ItemTxtSections" },
    { zfpfFooterTxtSections, "FooterTxtSections" },
    { zfpfCashierTxtSections, "CashierTxtSections" },
    { zfpfFractionalPercDiscounts, "FractionalPercDiscounts" },
    { zfpfExtendedPayments, "ExtendedPayments" },
    { zfpfReturnReceipts, "ReturnReceipts" },
    { zfpfContainerReturnReceipts, "ContainerReturnReceipts" },
    { zfpfNegativeItemDiscounts, "NegativeItemDiscounts" },
    { zfpfNegativeTotalDiscounts, "NegativeTotalDiscounts" },
} };

// The most entries of each kind a granular read takes.
constexpr int MaxReceiptEntries = 256;

// A number in its shortest form that reads back the same, with ".".
QString G(double value)
{
    // The shortest form keeps rounding noise out of the output: 4.25 shows as 4.25 and 23.0 as 23,
    // where a fixed high precision would show 0.1 with a tail of stray digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// An option's value as a number; the fallback when it is none.
int OptionNumber(const IZelkFPOption& option, int fallback)
{
    // toInt gives 0 for text that is no whole number, and 0 is a real option value, so only the
    // flag tells the two apart. With a fallback of -1, " 12 " gives 12, "0" gives 0, and "" or
    // "1.5" gives -1.
    bool ok = false;
    const int value = option.Value.toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Closes and reopens the control's link, checking the Active state after each step as well as the
// result of Open. The order matters to whatever runs next: ending with Open gives back the open
// control that a command starts with.
void TZelkFiscalPrinterLibTest::OpenClose()
{
    // The control is open as a command starts.
    FP.Close();
    ShowTestResult(!FP.Active(), "Close: Active = False");
    ShowTestResult(FP.Open(), "Open");
    ShowTestResult(FP.Active(), "Open: Active = True");
}

void TZelkFiscalPrinterLibTest::DisplayTextBasic()
{
    ShowTestResult(FP.DisplayText("ZelkFiscalPrinterLib demo"), "DisplayText");
}

// Every answer, Yes or No alike, becomes one line of a single passed check. A feature the printer
// lacks is information here and not a failure.
void TZelkFiscalPrinterLibTest::IsSupported()
{
    // Asks the driver only: no communication.
    QString lines;
    // The width of -26 pads each name on the right, which lines up the answers in a fixed-width
    // font. The longest names in the table have 23 characters, so at least three blanks follow
    // each; a name of more than 26 would push its answer out of line.
    for (const TFeature& feature : Features)
        lines += QStringLiteral("   %1 %2\r\n")
                     .arg(QLatin1String(feature.Name), -26)
                     .arg(BoolText(FP.IsSupported(feature.Feature)));
    ShowTestResult(true, "IsSupported:\r\n" + lines);
}

void TZelkFiscalPrinterLibTest::RemoveOldLogs()
{
    // The call stands in its own statement so that it is over before DaysOfLogStorage is read.
    // Inside one argument list the order of the two would be up to the compiler.
    const bool removed = FP.RemoveOldLogs();
    ShowTestResult(removed, QStringLiteral("RemoveOldLogs (DaysOfLogStorage = %1)").arg(FP.DaysOfLogStorage()));
}

void TZelkFiscalPrinterLibTest::ReadDeviceUniqueID()
{
    QString id;
    if (FP.ReadDeviceUniqueID(id))
        ShowTestResult(true, "ReadDeviceUniqueID: " + id);
    else
        ShowTestResult(false, "ReadDeviceUniqueID");
}

void TZelkFiscalPrinterLibTest::ResetPrintedPaperLength()
{
    ShowTestResult(FP.ResetPrintedPaperLength(), "ResetPrintedPaperLength");
}

void TZelkFiscalPrinterLibTest::SetErrorMode()
{
    // The control sets this mode before every command anyway.
    ShowTestResult(FP.SetErrorMode(zfpemSendErrorCodeOnRequest), "SetErrorMode(zfpemSendErrorCodeOnRequest)");
    // An ordinary command sent straight after the mode change shows whether the device still takes
    // commands in that mode.
    ShowTestResult(FP.Beep(), "Beep after SetErrorMode");
}

// Runs Refresh once with the property off and once with it on, reading the property back after
// each change, so that both settings are exercised whichever one was in force before.
void TZelkFiscalPrinterLibTest::UseSUBInRefreshRoundTrip()
{
    TControlStateGuard guard(FP);
    // Has to come before the first SetUseSUBInRefresh: called later, it would keep the test's own
    // value instead of the user's.
    guard.KeepUseSUBInRefresh();
    const bool before = FP.UseSUBInRefresh();
    FP.SetUseSUBInRefresh(false);
    ShowTestResult(!FP.UseSUBInRefresh(), "UseSUBInRefresh := False");
    ShowTestResult(FP.Refresh(), "Refresh (UseSUBInRefresh = False)");
    FP.SetUseSUBInRefresh(true);
    ShowTestResult(FP.UseSUBInRefresh(), "UseSUBInRefresh := True");
    ShowTestResult(FP.Refresh(), "Refresh (UseSUBInRefresh = True)");
    // Restored here by an explicit call, not left to the end of the function, because the next
    // line compares the property with the value noted in before.
    guard.Restore();
    ShowTestResult(FP.UseSUBInRefresh() == before, "UseSUBInRefresh restored");
}

// The pattern of the integer setters below: SetterRoundTrip gets the name to show, the number of
// the option and a lambda that passes an int to the control's setter and hands back its result.
// The number and the setter must belong together, or the value of one option would be written into
// another.
void TZelkFiscalPrinterLibTest::SetCuttingMode()
{
    SetterRoundTrip("SetCuttingMode", 66, [this](int value) { return FP.SetCuttingMode(value); });
}

void TZelkFiscalPrinterLibTest::SetPrintoutWidth()
{
    SetterRoundTrip("SetPrintoutWidth", 64, [this](int value) { return FP.SetPrintoutWidth(value); });
}

void TZelkFiscalPrinterLibTest::SetProtocol()
{
    // The value found is written: another would break the link.
    SetterRoundTrip("SetProtocol", 5, [this](int value) { return FP.SetProtocol(value); });
}

void TZelkFiscalPrinterLibTest::SetInterfaceStyle()
{
    SetterRoundTrip("SetInterfaceStyle", 98, [this](int value) { return FP.SetInterfaceStyle(value); });
}

void TZelkFiscalPrinterLibTest::SetLoudness()
{
    SetterRoundTrip("SetLoudness", 97, [this](int value) { return FP.SetLoudness(value); });
}

void TZelkFiscalPrinterLibTest::SetInvoiceFlags()
{
    SetterRoundTrip("SetInvoiceFlags", 31, [this](int value) { return FP.SetInvoiceFlags(value); });
}

void TZelkFiscalPrinterLibTest::SetInvoiceItemFormat()
{
    SetterRoundTrip("SetInvoiceItemFormat", 36, [this](int value) { return FP.SetInvoiceItemFormat(value); });
}

void TZelkFiscalPrinterLibTest::SetInvoiceMargin()
{
    SetterRoundTrip("SetInvoiceMargin", 114, [this](int value) { return FP.SetInvoiceMargin(value); });
}

void TZelkFiscalPrinterLibTest::SetReceiptItemFormat()
{
    SetterRoundTrip("SetReceiptItemFormat", 37, [this](int value) { return FP.SetReceiptItemFormat(value); });
}

void TZelkFiscalPrinterLibTest::SetReceiptDisplayFont()
{
    SetterRoundTrip("SetReceiptDisplayFont", 113, [this](int value) { return FP.SetReceiptDisplayFont(value); });
}

void TZelkFiscalPrinterLibTest::SetReceiptGraphicalFooter()
{
    // -1 is no graphic footer, 0 or more a graphic.
    SetterRoundTrip(
        "SetReceiptGraphicalFooter", 112, [this](int value) { return FP.SetReceiptGraphicalFooter(value); });
}

void TZelkFiscalPrinterLibTest::SetPrintoutContrast()
{
    SetterRoundTrip("SetPrintoutContrast", 2, [this](int value) { return FP.SetPrintoutContrast(value); });
}

void TZelkFiscalPrinterLibTest::SetPrintoutFontThickness()
{
    SetterRoundTrip("SetPrintoutFontThickness", 34, [this](int value) { return FP.SetPrintoutFontThickness(value); });
}

void TZelkFiscalPrinterLibTest::SetPrintoutFontWidth()
{
    SetterRoundTrip("SetPrintoutFontWidth", 65, [this](int value) { return FP.SetPrintoutFontWidth(value); });
}

void TZelkFiscalPrinterLibTest::SetPrintoutTitleFontThickness()
{
    SetterRoundTrip(
        "SetPrintoutTitleFontThickness", 35, [this](int value) { return FP.SetPrintoutTitleFontThickness(value); });
}

void TZelkFiscalPrinterLibTest::SetPrintoutUnderlines()
{
    SetterRoundTrip("SetPrintoutUnderlines", 3, [this](int value) { return FP.SetPrintoutUnderlines(value); });
}

void TZelkFiscalPrinterLibTest::SetDisplayContrast()
{
    SetterRoundTrip("SetDisplayContrast", 85, [this](int value) { return FP.SetDisplayContrast(value); });
}

void TZelkFiscalPrinterLibTest::SetDisplayBacklightIntensity()
{
    SetterRoundTrip(
        "SetDisplayBacklightIntensity", 87, [this](int value) { return FP.SetDisplayBacklightIntensity(value); });
}

void TZelkFiscalPrinterLibTest::SetKeyboardBacklightIntensity()
{
    SetterRoundTrip(
        "SetKeyboardBacklightIntensity", 88, [this](int value) { return FP.SetKeyboardBacklightIntensity(value); });
}

void TZelkFiscalPrinterLibTest::SetDelayBetweenReceiptAndAnimation()
{
    SetterRoundTrip("SetDelayBetweenReceiptAndAnimation", 103,
        [this](int value) { return FP.SetDelayBetweenReceiptAndAnimation(value); });
}

void TZelkFiscalPrinterLibTest::SetActiveAnimationIndex()
{
    SetterRoundTrip("SetActiveAnimationIndex", 95, [this](int value) { return FP.SetActiveAnimationIndex(value); });
}

// Does the round trip by hand, since this setter takes a bool whose sense is the reverse of the
// stored number. It reads option 38, turns the number into the matching bool, writes that, then
// reads the option again and compares the numbers.
void TZelkFiscalPrinterLibTest::SetChangeControl()
{
    // Change control on is stored as 0: True keeps a 0.
    IZelkFPOption option;
    if (!FP.ReadOption(38, option)) {
        ShowTestResult(false, "SetChangeControl: ReadOption(38)");
        return;
    }
    // Text that is no number counts as 0 here and so leads to writing True.
    const int before = OptionNumber(option, 0);
    // A stored 0 gives True and any other number gives False, so a 1 is written back as False.
    // Comparing with 1 instead would switch the device's setting over on each run.
    const bool value = before == 0;
    ShowTestResult(FP.SetChangeControl(value), "SetChangeControl(" + BoolText(value) + ")");
    IZelkFPOption again;
    if (FP.ReadOption(38, again)) {
        // The fallback differs from the one used for the first read on purpose of the comparison:
        // an unreadable value becomes -1, which cannot pass for a stored 0 or 1.
        const int after = OptionNumber(again, -1);
        ShowTestResult(after == before,
            QStringLiteral("SetChangeControl: option 38 after write = %1 (expected %2)").arg(after).arg(before));
    }
}

// The same round trip as SetChangeControl for option 96, but with the direct sense: the bool and
// the stored number agree.
void TZelkFiscalPrinterLibTest::SetAnimationActivity()
{
    // An active animation is stored as 1: True keeps a 1.
    IZelkFPOption option;
    if (!FP.ReadOption(96, option)) {
        ShowTestResult(false, "SetAnimationActivity: ReadOption(96)");
        return;
    }
    const int before = OptionNumber(option, 0);
    // A stored 1 gives True and a 0 gives False. This test and the one in SetChangeControl are not
    // interchangeable, as the two options store "on" with opposite numbers.
    const bool value = before == 1;
    ShowTestResult(FP.SetAnimationActivity(value), "SetAnimationActivity(" + BoolText(value) + ")");
    IZelkFPOption again;
    if (FP.ReadOption(96, again)) {
        const int after = OptionNumber(again, -1);
        ShowTestResult(after == before,
            QStringLiteral("SetAnimationActivity: option 96 after write = %1 (expected %2)").arg(after).arg(before));
    }
}

void TZelkFiscalPrinterLibTest::ReadActiveAnimation()
{
    QString fileId;
    if (FP.ReadActiveAnimation(fileId))
        ShowTestResult(true, "ReadActiveAnimation: " + fileId);
    else
        ShowTestResult(false, "ReadActiveAnimation");
}

void TZelkFiscalPrinterLibTest::SetPeriodicalServiceDate()
{
    ShowTestResult(FP.SetPeriodicalServiceDate(365, ""), "SetPeriodicalServiceDate(365, '')");
}

// Programs the rates the device already has, so that the call is exercised without altering the
// taxation. The values must come from a fresh RefreshPrinterInfo; after a failed one the method
// stops, because stale or blank rates could otherwise be programmed as real ones.
void TZelkFiscalPrinterLibTest::ProgramTaxRatesEx()
{
    // Every programming of the rates may count as one of the device's
    // limited changes.
    if (!FP.RefreshPrinterInfo()) {
        ShowTestResult(false, "RefreshPrinterInfo");
        return;
    }
    const IZelkFPTaxRates current = FP.PrnTaxRates();
    IZelkFPTaxRates rates;
    rates.TAXRatesUsed = current.TAXRatesUsed;
    rates.TAXRate = current.TAXRate;
    IZelkFPTaxRateNames names;
    // The names come through a pointer that may be null. In that case the names stay as
    // constructed and the rates are still sent.
    if (const IZelkFPTaxRateNames* known = FP.PrnTaxRateNames()) {
        names.TAXRatesUsed = current.TAXRatesUsed;
        names.TAXName = known->TAXName;
    }
    IZelkFPTaxRateNames infos;
    // Error 1020 is listed as an expected answer, because sending the current rates is just the
    // case it reports. The four rates go into one arg call, which fills %2 to %5 together after %1
    // has taken the count of used rates.
    ShowTestResultExpected(FP.ProgramTaxRatesEx(rates, names, infos),
        QStringLiteral("ProgramTaxRatesEx (current rates: used=%1 A=%2 B=%3 C=%4 D=%5)")
            .arg(rates.TAXRatesUsed)
            .arg(G(rates.TAXRate[0]), G(rates.TAXRate[1]), G(rates.TAXRate[2]), G(rates.TAXRate[3])),
        { 1020 }, "identical tax rates already programmed");
}

// The variant without arguments: the rates are first placed in the control one by one and
// ProgramTaxRatesExIR then sends what is there. All the setters must therefore run before it.
void TZelkFiscalPrinterLibTest::ProgramTaxRatesExIR()
{
    if (!FP.RefreshPrinterInfo()) {
        ShowTestResult(false, "RefreshPrinterInfo");
        return;
    }
    // A local copy, so that the loop reads the device's rates from a place the setters do not
    // touch.
    const IZelkFPTaxRates current = FP.PrnTaxRates();
    FP.SetIRTaxRatesUsed(current.TAXRatesUsed);
    // All ten places are filled, not just those in use, which leaves no rate from an earlier call
    // behind. TAXRate must hold at least ten values for this.
    for (int rate = 0; rate < 10; ++rate)
        FP.SetIRTaxRates(rate, current.TAXRate[size_t(rate)]);
    ShowTestResultExpected(FP.ProgramTaxRatesExIR(), "ProgramTaxRatesExIR (current rates)", { 1020 },
        "identical tax rates already programmed");
}

void TZelkFiscalPrinterLibTest::ProgramExchangeRate()
{
    ShowTestResult(FP.ProgramExchangeRate("EUR", 4.25), "ProgramExchangeRate(EUR, 4.25)");
}

// Reads the rate without programming one first, so the figure shown is what the device holds:
// after ProgramExchangeRate that would be 4.25.
void TZelkFiscalPrinterLibTest::ReadExchangeRate()
{
    double rate = 0;
    if (FP.ReadExchangeRate("EUR", rate))
        ShowTestResult(true, "ReadExchangeRate(EUR): " + G(rate));
    else
        ShowTestResult(false, "ReadExchangeRate(EUR)");
}

// A sale with split payment. The figures depend on each other: 10 x 2.13 = 21.30 and 10 x 2.11 =
// 21.10 make 42.40, which the cash of 20.00 and the card's 22.40 cover exactly. Changing a price
// or quantity means changing the line amount, the total and the payments with it.
void TZelkFiscalPrinterLibTest::ReceiptOpenExCloseEx()
{
    ShowTestResult(FP.OpenReceiptEx(zfprtSale, zfprmOnline, 0), "OpenReceiptEx(zfprtSale, zfprmOnline, 0)");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    IZelkFPPaymentValues payments;
    payments.Cash = Currency(20.00);
    payments.Card = Currency(22.40);
    ShowTestResult(FP.CloseReceiptEx(Currency(42.40), payments, Currency(0), zfpdtPercentage),
        "CloseReceiptEx(42.40, cash 20.00 + card 22.40)");
}

// The payments go through values set in the control, and CloseReceiptExIR takes only the total and
// the discount arguments. The cash of 5.00 against 2.13 leaves 2.87 over.
void TZelkFiscalPrinterLibTest::ReceiptCloseExIR()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 1, "kg", Currency(2.13)), "ReceiptItem");
    FP.SetIRPaymentValues(zfppvtCash, Currency(5.00));
    // The other payment kinds are set to 0 one by one, since an amount left in the control by an
    // earlier receipt would otherwise count towards this one.
    for (const int index :
        { zfppvtCard, zfppvtCheque, zfppvtVoucher, zfppvtTransfer, zfppvtDepositIn, zfppvtDepositOut, zfppvtRest })
        FP.SetIRPaymentValues(index, Currency(0));
    ShowTestResult(
        FP.CloseReceiptExIR(Currency(2.13), Currency(0), zfpdtPercentage), "CloseReceiptExIR(2.13, cash 5.00)");
}

void TZelkFiscalPrinterLibTest::ReceiptFinalizePaymentItems()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    // With the new end type the payments go as payment items and only
    // their sum in the end record.
    IZelkFPReceiptSummary summary;
    // The payments come to 20.00 + 30.00 = 50.00 against a total of 42.40, so 7.60 is paid over.
    summary.Amounts.Add(zfpatTotal, "", Currency(42.40), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(20.00), "Wpłata gotówkowa");
    summary.Amounts.Add(zfpatCard, "VISA", Currency(30.00), "Zapłata kartą płatniczą");
    summary.EndType = zfpretNew;
    // The three closing calls form a fixed sequence: the summary closes the sale, the payment
    // items follow, and FinalizeReceipt ends the printout. The later calls work on the receipt the
    // first one closed.
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx2(EndType = zfpretNew)");
    ShowTestResult(FP.FinalizeReceiptPaymentItems(), "FinalizeReceiptPaymentItems");
    ShowTestResult(FP.FinalizeReceipt(0), "FinalizeReceipt");
}

// Deposits are given three times: as items during the sale, as sums in the summary, and as lines
// after it. The sums have to match the items: 3 x 0.70 = 2.10 taken in and 2 x 0.60 = 1.20 given
// out.
void TZelkFiscalPrinterLibTest::ReceiptDepositItem2()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Piwo", "A", Currency(2.59), 3, "", Currency(7.77)), "ReceiptItem");
    ShowTestResult(
        FP.DepositItem(zfpdtDepositIn, "2", Currency(0.70), 3, "", Currency(2.10)), "DepositItem(DepositIn, 3 x 0.70)");
    ShowTestResult(FP.DepositItem(zfpdtDepositOut, "1", Currency(0.60), 2, "", Currency(1.20)),
        "DepositItem(DepositOut, 2 x 0.60)");
    // The deposits are declared by their sums only.
    IZelkFPReceiptSummary summary;
    // The total is that of the goods alone, 3 x 2.59 = 7.77. The deposits are kept out of it and
    // stand in the summary's own list.
    summary.Amounts.Add(zfpatTotal, "", Currency(7.77), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(10.00), "Wpłata gotówkowa");
    summary.Deposits.Add(zfpdtDepositIn, Currency(2.10), 0, "", "", "");
    summary.Deposits.Add(zfpdtDepositOut, Currency(1.20), 0, "", "", "");
    summary.EndType = zfpretNew;
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx2(EndType = zfpretNew)");
    // After the fiscal logo the deposit lines are printed again.
    ShowTestResult(FP.DepositItem2(zfpdtDepositIn, "2", Currency(0.70), 3, "", Currency(2.10)),
        "DepositItem2(DepositIn, 3 x 0.70) - 4$z");
    // Repeats the values of the earlier DepositItem call for the same deposit, so a change to one
    // belongs in the other too.
    ShowTestResult(FP.DepositItem2(zfpdtDepositOut, "1", Currency(0.60), 2, "", Currency(1.20)),
        "DepositItem2(DepositOut, 2 x 0.60) - 8$z");
    ShowTestResult(FP.FinalizeReceipt(0), "FinalizeReceipt");
}

// The footer lines have their place between CloseReceiptEx2 with the new end type and
// FinalizeReceipt: earlier the sale is still open, later the printout has ended.
void TZelkFiscalPrinterLibTest::ReceiptDefineFooterTxtSection()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 1, "kg", Currency(2.13)), "ReceiptItem");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", Currency(2.13), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(5.00), "Wpłata gotówkowa");
    summary.EndType = zfpretNew;
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx2(EndType = zfpretNew)");
    // Lines printed after the fiscal logo.
    IZelkFPVariantList lines;
    lines.Add("Dziękujemy za zakupy");
    lines.Add("Zapraszamy ponownie");
    lines.Add(Settings().SellerWebAddress());
    // The number of lines in the message is fixed text and has to be changed along with the list.
    ShowTestResult(FP.DefineFooterTxtSection(lines), "DefineFooterTxtSection(3 lines)");
    ShowTestResult(FP.FinalizeReceipt(0), "FinalizeReceipt");
}

// The amount is asked for while the receipt is still open, after its single item and before the
// closing, so 2.13 is the sum to expect.
void TZelkFiscalPrinterLibTest::ReadOpenReceiptAmount()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 1, "kg", Currency(2.13)), "ReceiptItem");
    IZelkFPAmount amount;
    if (FP.ReadOpenReceiptAmount(amount))
        ShowTestResult(true, "ReadOpenReceiptAmount: " + amount.AsString());
    else
        ShowTestResult(false, "ReadOpenReceiptAmount");
    // Reached whether or not the amount could be read, so that a failed read does not leave the
    // receipt open for the next command.
    ShowTestResult(FP.CloseReceipt(Currency(2.13), Currency(2.13), Currency(0), zfpdtPercentage), "CloseReceipt");
}

// Checks two ways of reading the same receipt against each other. The summary gives the counts;
// items, payment forms and deposits are then read by index from 0 until the control reports an
// empty entry, and each tally must equal its count. Without the summary there is nothing to
// compare with, so the method ends.
void TZelkFiscalPrinterLibTest::ReadLastReceiptGranular()
{
    IZelkFPReceipt receipt;
    if (!FP.ReadLastReceiptSummary(receipt)) {
        ShowTestResult(false, "ReadLastReceiptSummary");
        return;
    }
    ShowTestResult(true,
        QString::asprintf("ReadLastReceiptSummary: items=%d payments=%d deposits=%d", receipt.ItemsCount(),
            receipt.PaymentsCount(), receipt.DepositsCount()));

    int count = 0;
    QString lines;
    // With two items, indexes 0 and 1 are counted, index 2 comes back empty and the count stays 2.
    // The limit ends the loop even if no empty entry ever comes; a receipt with more than 256
    // items would then be counted as 256 and differ from the summary.
    for (int index = 0; index < MaxReceiptEntries; ++index) {
        IZelkFPReceiptItem item;
        // Set before the call, as it tells the read which kind of item to look for. A new item
        // object is made on every turn and needs it each time.
        item.ItemType = zfpritWithoutSubtotalsAndDiscounts;
        bool empty = false;
        // False means that the read failed, while empty means a good read past the last entry. A
        // failure is shown at once and also ends the loop, so the count check below may fail as
        // well.
        if (!FP.ReadLastReceiptItem(index, item, empty)) {
            ShowTestResult(false, QString::asprintf("ReadLastReceiptItem(%d)", index));
            break;
        }
        if (empty)
            break;
        ++count;
        // The name and the three numbers are filled in by one arg call. With separate calls, a
        // "%3" inside an item's name would be taken for a place to fill.
        lines += QStringLiteral("   [%1] %2 (%3 x %4 = %5)\r\n")
                     .arg(index)
                     .arg(item.Name, G(item.Quantity), G(item.Price), G(item.Amount));
    }
    // The lines are appended after asprintf has done its work, because an item name with a percent
    // sign must not become part of a format.
    ShowTestResult(count == receipt.ItemsCount(),
        QString::asprintf("ReadLastReceiptItem: %d items read, summary says %d\r\n", count, receipt.ItemsCount())
            + lines);

    // The counter and the text are shared by the loops, so both start afresh here; otherwise the
    // items would be counted and listed among the payment forms.
    count = 0;
    lines.clear();
    for (int index = 0; index < MaxReceiptEntries; ++index) {
        IZelkFPAmount amount;
        bool empty = false;
        if (!FP.ReadLastReceiptPaymentForm(index, amount, empty)) {
            ShowTestResult(false, QString::asprintf("ReadLastReceiptPaymentForm(%d)", index));
            break;
        }
        if (empty)
            break;
        ++count;
        lines += QStringLiteral("   [%1] %2\r\n").arg(index).arg(amount.AsString());
    }
    ShowTestResult(count == receipt.PaymentsCount(),
        QString::asprintf(
            "ReadLastReceiptPaymentForm: %d payment forms read, summary says %d\r\n", count, receipt.PaymentsCount())
            + lines);

    count = 0;
    for (int index = 0; index < MaxReceiptEntries; ++index) {
        IZelkFPDeposit deposit;
        bool empty = false;
        if (!FP.ReadLastReceiptDeposit(index, deposit, empty)) {
            ShowTestResult(false, QString::asprintf("ReadLastReceiptDeposit(%d)", index));
            break;
        }
        if (empty)
            break;
        ++count;
    }
    // A receipt without deposits passes: the first read comes back empty and 0 equals 0.
    ShowTestResult(count == receipt.DepositsCount(),
        QString::asprintf("ReadLastReceiptDeposit: %d deposits read, summary says %d", count, receipt.DepositsCount()));
}

// Four separate reads, where a failure of one does not keep the others from running: the two whole
// lists, put into the same receipt object, then the first entry of each by index.
void TZelkFiscalPrinterLibTest::ReadLastReceiptEFT()
{
    IZelkFPReceipt receipt;
    if (FP.ReadLastReceiptEFTTransactions(receipt))
        ShowTestResult(true,
            "ReadLastReceiptEFTTransactions: " + QString::number(receipt.EFTTransactions.Count()) + "\r\n"
                + receipt.EFTTransactions.AsString());
    else
        ShowTestResult(false, "ReadLastReceiptEFTTransactions");
    if (FP.ReadLastReceiptEFTCashbacks(receipt))
        ShowTestResult(true, "ReadLastReceiptEFTCashbacks: " + QString::number(receipt.EFTCashbacks.Count()));
    else
        ShowTestResult(false, "ReadLastReceiptEFTCashbacks");
    IZelkFPEFTTransaction transaction;
    bool empty = false;
    // Only the success of the call is checked. On a receipt without such a transaction the answer
    // is empty = True, which still passes.
    if (FP.ReadLastReceiptEFTTransaction(0, transaction, empty))
        ShowTestResult(true, "ReadLastReceiptEFTTransaction(0): empty = " + BoolText(empty));
    else
        ShowTestResult(false, "ReadLastReceiptEFTTransaction(0)");
    IZelkFPAmount cashback;
    if (FP.ReadLastReceiptEFTCashback(0, cashback, empty))
        ShowTestResult(true, "ReadLastReceiptEFTCashback(0): empty = " + BoolText(empty));
    else
        ShowTestResult(false, "ReadLastReceiptEFTCashback(0)");
}

void TZelkFiscalPrinterLibTest::CashReport()
{
    ShowTestResult(FP.CashReport(), "CashReport");
}

void TZelkFiscalPrinterLibTest::CashierShiftReportEx2()
{
    // The clock is read once for both ends of the shift, so that a run around midnight cannot give
    // them different days.
    const QDateTime now = Commands::Helpers::CurrentDateTime();
    IZelkFPCashierReport report;
    report.CashDesk = "1";
    report.Cashier = "Jan Przykładowy";
    report.Shift = "2";
    report.ShiftBeg = now.date().toString(QStringLiteral("yy-MM-dd")) + " 08:00";
    // In this format MM is the month and mm the minutes, and hh without an AM/PM mark counts to
    // 24, so five past five in the afternoon is 17:05. The fixed start above is written in the
    // same layout.
    report.ShiftEnd = now.toString(QStringLiteral("yy-MM-dd hh:mm"));
    report.Amounts.Add(zfpatIncome, "", Currency(22081.56), "");
    report.Amounts.Add(zfpatCashPaidIn, "", Currency(146.70), "");
    report.Amounts.Add(zfpatCash, "", Currency(14670.00), "");
    report.Amounts.Add(zfpatCard, "VISA", Currency(1230.00), "");
    report.Amounts.Add(zfpatCheque, "EUROCHEQUE", Currency(123.40), "");
    report.Amounts.Add(zfpatVoucher, "Voucher xxx", Currency(12.34), "");
    report.Deposits.Add(zfpdtDepositIn, Currency(30), 100, "", "1", "");
    report.Amounts.Add(zfpatOutcome, "", Currency(13.00), "");
    report.Amounts.Add(zfpatCashPaidOut, "", Currency(2.50), "");
    report.ReceiptCount = 125;
    report.AbortedReceiptCount = 2;
    report.STORNOCount = 3;
    ShowTestResult(FP.CashierShiftReportEx2(report), "CashierShiftReportEx2");
}

// An empty list is a good result and shows "0 graphics"; only a failed read counts as a failure.
void TZelkFiscalPrinterLibTest::ReadPrintoutGraphicList()
{
    IZelkFPVariantList list;
    if (!FP.ReadPrintoutGraphicList(list)) {
        ShowTestResult(false, "ReadPrintoutGraphicList");
        return;
    }
    QString text = QString::asprintf("ReadPrintoutGraphicList: %d graphics\r\n", list.Count());
    for (int i = 0; i < list.Count(); ++i)
        text += "   " + list.Items(i).toString() + "\r\n";
    ShowTestResult(true, text);
}

// The end-of-file state belongs to the control and describes its latest file read, so it is asked
// for right after SDReadFile, with no other card read in between, and only if that read succeeded.
void TZelkFiscalPrinterLibTest::SDEndOfFile()
{
    IZelkFPVariantList lines;
    const bool read = FP.SDReadFile("id.txt", lines);
    ShowTestResult(read, QString::asprintf("SDReadFile(id.txt): %d lines", lines.Count()));
    // After a whole file the control reports its end.
    if (read)
        ShowTestResult(FP.SDEndOfFile(), "SDEndOfFile after SDReadFile");
}
