// Receipts: the ways of selling, discounting, paying, voiding and closing,
// and the last receipt read back. Receipt2 is the recommended form.
#include "Commands.Helpers.h"
#include "Commands.PrintoutSamples.h"
#include "Commands.RawLines.h"
#include "Commands.StateGuard.h"
#include "Common.Windows1250.h"
#include "Demo.MainWindow.h"
#include "Demo.Utils.h"

#include <span>

using Commands::Helpers::Currency;

namespace {

// The footer lines of Receipt1 and AdditionalLines.
const char* const ReceiptFooterLines = "Serdecznie zapraszamy\r\ndo częstego odwiedzania\r\nsieci naszych sklepów";

// The device refuses an item name (a character it does not print).
constexpr int NameRefused = 16;

// The three item-object lines of Receipt20 and Receipt21, each reported.
void PrintReceipt20Lines(TZelkFiscalPrinterLibTest& form)
{
    // One item object serves all three lines. Amount is price times quantity before any discount:
    // 20 x 2.28 = 45.60, 3 x 20.42 = 61.26 and 5 x 58.90 = 294.50, together 401.36. CloseReceipt20
    // builds its total on these figures, so a change here has to be carried over there. The
    // receipt must already be open.
    IZelkFPReceiptItem item;
    item.Reset();
    item.Name = "Płyta DVD-RW 4,7GB slim";
    item.TaxRateName = "A";
    item.Price = 2.28;
    item.Quantity = 20;
    item.Amount = 45.60;
    item.Code = "5901234123457";
    form.ShowTestResult(form.FP.PrintReceiptItem(item), "PrintReceiptItem");

    // The item is reset before it is filled again, because this line sets no Code and would
    // otherwise still carry the one from the line before.
    item.Reset();
    item.Name = "Pianka czyszcząca do obudów 400ml";
    item.TaxRateName = "A";
    item.Price = 20.42;
    item.Quantity = 3;
    item.Amount = 61.26;
    item.Description = "Pianka czyszcząca do obudów komputerów "
                       "i monitorów, drukarek, skanerów; usuwa "
                       "kurz oraz tłuste plamy, nie daje smug";
    form.ShowTestResult(form.FP.PrintReceiptItem(item), "PrintReceiptItem");

    item.Reset();
    item.Name = "Papier ksero biały A4 80g - karton 5 ryz";
    item.TaxRateName = "A";
    item.Price = 58.90;
    item.Quantity = 5;
    // A discount of 10.00 in cash on the whole line. Amount below stays at the full 294.50, and
    // the discount is subtracted in the receipt's total. Name index 16 selects the text in
    // DiscountName in place of a name stored in the device.
    item.DiscountType = zfpdtCash;
    item.Discount = 10;
    item.DiscountNameIndex = 16;
    item.DiscountName = "Rabat na papier";
    item.Amount = 294.50;
    item.Description = "Papier ksero biały A4 80g 500 arkuszy "
                       "w ryzie do drukarek, kopiarek; pięć "
                       "ryz w kartonie; białość CIE 146, kl.C";
    form.ShowTestResult(form.FP.PrintReceiptItem(item), "PrintReceiptItem");
}

// The closing of Receipt20 and Receipt21: 401.36 less the paper's 10.00,
// with a web address printed as a QR code.
void CloseReceipt20(TZelkFiscalPrinterLibTest& form)
{
    // The total must agree with the lines already printed: 401.36 - 10.00 = 391.36. Against the
    // 500.00 paid in cash this leaves 108.64 in change. The @ in front of the address selects the
    // QR code.
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(391.36), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(500.00), "Wpłata gotówkowa");
    summary.SystemNumber = "@HTTPS://WWW.EXAMPLE.COM/PARAGON/DEMO";
    form.ShowTestResult(form.FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

} // namespace

void TZelkFiscalPrinterLibTest::Receipt1()
{
    // The shortest complete sale: open, two items, close. The amounts are rounded products: 2.13 x
    // 1.23 = 2.6199 gives 2.62, and 2.11 x 1.27 = 2.6797 gives 2.68. Their sum, 5.30, is the total
    // passed to CloseReceipt, followed by the 10.00 paid and a discount of zero.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 1.23, "kg", Currency(2.62)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 1.27, "kg", Currency(2.68)), "ReceiptItem");
    // The footer text is handed over before the closing, since the footer is printed as the
    // receipt ends.
    FP.SetFooterTxtSections(0, ReceiptFooterLines);
    ShowTestResult(FP.CloseReceipt(Currency(5.30), Currency(10.00), Currency(0), zfpdtPercentage), "CloseReceipt");
}

void TZelkFiscalPrinterLibTest::Receipt2()
{
    // The transaction ID goes between the opening and the first item. The remaining steps are in
    // Receipt2Sale, which sells into whatever receipt is open at that moment.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    // Issued as an e-receipt when the device is configured for them.
    SendEReceiptTransactionID();
    Receipt2Sale();
}

void TZelkFiscalPrinterLibTest::Receipt2Sale()
{
    // Expects an open receipt and closes it itself, so a caller opens first and must not close
    // again afterwards.
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 1.23, "kg", Currency(2.62)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 1.27, "kg", Currency(2.68)), "ReceiptItem");
    // The cashier texts are set before CloseReceiptEx2, as they belong to what is printed at the
    // closing. Unlike Receipt1, the total, the payment and the system number travel together in a
    // summary object.
    FP.SetCashierTxtSections(1, "Jan Przykładowy");
    FP.SetCashierTxtSections(2, "Kasa 1");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(5.30), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(10.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Faktura 123/01/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt3()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    IZelkFPReceiptSummary summary;
    // The total is 21.30 + 21.10 = 42.40. The six forms of payment add up to 5 + 6 + 7 + 8 + 9 +
    // 10 = 45.00, which is 2.60 more than the total. Each form is an entry of its own in the same
    // list as the total; the amount type tells them apart.
    summary.Amounts.Add(zfpatTotal, "", Currency(42.40), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(5.00), "Wpłata gotówkowa");
    summary.Amounts.Add(zfpatCard, "VISA", Currency(6.00), "");
    summary.Amounts.Add(zfpatCheque, "123-456", Currency(7.00), "");
    summary.Amounts.Add(zfpatVoucher, "Gwiazdkowy", Currency(8.00), "");
    summary.Amounts.Add(zfpatOther, "Odpracowano", Currency(9.00), "");
    summary.Amounts.Add(zfpatCredit, "", Currency(10.00), "");
    summary.SystemNumber = "Faktura 124/01/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt4()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    // Five of the ten voided (STORNO).
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), -5, "kg", Currency(-10.65)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    IZelkFPReceiptSummary summary;
    // The total counts the voided part: 21.30 - 10.65 + 21.10 = 31.75.
    summary.Amounts.Add(zfpatTotal, "", Currency(31.75), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(50.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Faktura 125/01/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt5()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    // Percentages and amounts; a negative discount is a surcharge.
    ShowTestResult(FP.ReceiptItemEx("Mąka wrocławska", "A", Currency(2.13), 1.23, "kg", Currency(2.62), Currency(10),
                       zfpdtPercentage),
        "ReceiptItem");
    ShowTestResult(FP.ReceiptItemEx("Mąka poznańska", "A", Currency(2.11), 1.27, "kg", Currency(2.68), Currency(-10),
                       zfpdtPercentage),
        "ReceiptItem");
    ShowTestResult(
        FP.ReceiptItemEx("Cukier", "A", Currency(2.99), 15, "kg", Currency(44.85), Currency(5.00), zfpdtCash),
        "ReceiptItem");
    ShowTestResult(
        FP.ReceiptItemEx("Herbata", "B", Currency(3.15), 4.11, "kg", Currency(12.95), Currency(-5.00), zfpdtCash),
        "ReceiptItem");
    // Discount names: 3 and 14 stored in the device, 16 the text given.
    ShowTestResult(FP.ReceiptItemEx2(
                       "Banany", "C", Currency(3.23), 2.33, "kg", Currency(7.53), Currency(5), zfpdtPercentage, 3, ""),
        "ReceiptItem");
    ShowTestResult(FP.ReceiptItemEx2(
                       "Wino", "A", Currency(13.23), 1, "but.", Currency(13.23), Currency(-4), zfpdtPercentage, 14, ""),
        "ReceiptItem");
    ShowTestResult(FP.ReceiptItemEx2("Mydło", "A", Currency(3.23), 1, "szt.", Currency(3.23), Currency(1.00), zfpdtCash,
                       16, "na życzenie szefa"),
        "ReceiptItem");
    IZelkFPReceiptSummary summary;
    // The total is the sum of the lines after discounts, each rounded by itself: 2.36 + 2.95 +
    // 39.85 + 17.95 + 7.15 + 13.76 + 2.23 = 86.25. Rounding just once at the end could give
    // another sum, so recompute line by line when changing an item.
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(86.25), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(100.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Faktura 126/02/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt6()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Piwo", "A", Currency(2.59), 3, "", Currency(7.77)), "ReceiptItem");
    // Three bottles at 0.70 are charged as a deposit of 2.10. Deposit lines may stand between the
    // items; they carry no tax rate.
    ShowTestResult(FP.DepositItem(zfpdtDepositIn, "2", Currency(0.70), 3, "", Currency(2.10)), "DepositItem");
    ShowTestResult(FP.ReceiptItem("Ser", "A", Currency(22.59), 0.13, "kg", Currency(2.94)), "ReceiptItem");
    ShowTestResult(FP.DepositItem(zfpdtDepositOut, "1", Currency(0.60), 2, "", Currency(1.20)), "DepositItem");
    // One returned bottle voided.
    ShowTestResult(FP.DepositItem(zfpdtDepositOut, "1", Currency(0.60), -1, "", Currency(-0.60)), "DepositItem");
    // Deposits are no part of the total: the device settles them.
    IZelkFPReceiptSummary summary;
    // Goods alone: 7.77 + 2.94 = 10.71. The 2.10 charged and the 0.60 still returned (1.20 less
    // the voided 0.60) don't enter this figure.
    summary.Amounts.Add(zfpatTotal, "", Currency(10.71), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(10.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Faktura 127/02/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt7()
{
    // A receipt without a sale: just returned deposits of 2.10 and 1.20, 3.30 in all. As deposits
    // don't count towards the total, the closing passes zero for the total and for the payment.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.DepositItem(zfpdtDepositOut, "2", Currency(0.70), 3, "", Currency(2.10)), "DepositItem");
    ShowTestResult(FP.DepositItem(zfpdtDepositOut, "3", Currency(0.60), 2, "", Currency(1.20)), "DepositItem");
    ShowTestResult(FP.CloseReceipt(Currency(0), Currency(0), Currency(0), zfpdtPercentage), "CloseReceipt");
}

void TZelkFiscalPrinterLibTest::Receipt8()
{
    // Sells the same goods and deposits as Receipt9, with the deposits printed as lines of their
    // own before the closing.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Piwo", "A", Currency(2.59), 3, "", Currency(7.77)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Ser", "A", Currency(22.59), 0.13, "kg", Currency(2.94)), "ReceiptItem");
    ShowTestResult(FP.DepositItem(zfpdtDepositIn, "2", Currency(0.70), 3, "", Currency(2.10)), "DepositItem");
    ShowTestResult(FP.DepositItem(zfpdtDepositOut, "1", Currency(0.60), 1, "", Currency(0.60)), "DepositItem");
    // The closing declares no deposits.
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", Currency(10.71), "Wartosc paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(10.00), "Wplata gotowkowa");
    summary.SystemNumber = "Faktura 128/02/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt9()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Piwo", "A", Currency(2.59), 3, "", Currency(7.77)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Ser", "A", Currency(22.59), 0.13, "kg", Currency(2.94)), "ReceiptItem");
    // No deposit lines: the closing declares them.
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", Currency(10.71), "Wartosc paragonu");
    summary.Amounts.Add(zfpatCash, "", Currency(10.00), "Wplata gotowkowa");
    // The same figures as the deposit lines of Receipt8, 3 x 0.70 = 2.10 charged and 1 x 0.60
    // returned, now carried by the summary. Use one of the two ways for a deposit, since printing
    // the line and declaring it as well would state it twice.
    summary.Deposits.Add(zfpdtDepositIn, Currency(2.10), 3, "", "2", "");
    summary.Deposits.Add(zfpdtDepositOut, Currency(0.60), 1, "", "1", "");
    summary.SystemNumber = "Faktura 128/02/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt10()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    // Sets a discount for the receipt as a whole, first of 10 and then of 15 percent, each with a
    // text that explains it.
    ShowTestResult(FP.SetReceiptDiscount(zfpdtPercentage, 10, "za duży zakup mąki"), "SetReceiptDiscount");
    ShowTestResult(FP.SetReceiptDiscount(zfpdtPercentage, 15, "po negocjacjach"), "SetReceiptDiscount");
    // -1 cancels the discount; the closing still states 15 percent.
    ShowTestResult(FP.SetReceiptDiscount(-1, 0, "anulowanie"), "SetReceiptDiscount");
    IZelkFPReceiptSummary summary;
    // The item's full amount is declared here, and the 15 percent goes separately into the two
    // discount fields below.
    summary.Amounts.Add(zfpatTotal, "", Currency(21.30), "Wartość paragonu z rabatem");
    summary.DiscountType = zfpdtPercentage;
    summary.DiscountValue = 15;
    summary.SystemNumber = "Faktura 129/03/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt11()
{
    // The total of one tax rate in the open receipt, 0 when there is none.
    const auto rateTotal = [](const IZelkPrnInfo& info, const QString& letter) {
        for (int i = 0; i < info.Totals.Count(); ++i)
            if (info.Totals.Items(i).AmountType == zfpatTotal && info.Totals.Items(i).Name == letter)
                return info.Totals.Items(i).Value;
        return TCurrency();
    };

    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Ser", "A", Currency(22.59), 0.13, "kg", Currency(2.94)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Prasa", "C", Currency(3.20), 1, "", Currency(3.20)), "ReceiptItem");
    // The base of the discount is asked from the device and not computed here. After the first
    // three items rate A stands at 21.30 + 2.94 = 24.24, and the ten percent applies to that sum;
    // rate C is left alone.
    IZelkPrnInfo info;
    FP.ReadPrinterInfo(info, zfpitReceiptInfo);
    ShowTestResult(FP.SetTaxRateDiscount("A", rateTotal(info, "A").ToDouble(), zfpdtPercentage, 10, 16, "w stawce A"),
        "SetTaxRateDiscount");
    ShowTestResult(FP.ReceiptItem("Prasa dziecięca", "C", Currency(2.23), 1, "", Currency(2.23)), "ReceiptItem");
    // Read a second time, because the first reading knows neither the discount nor the item sold
    // after it. The total built from the old figures wouldn't match the receipt. Ten percent off
    // 24.24 leaves 21.82, and rate C holds 3.20 + 2.23 = 5.43, so about 27.25 is expected.
    FP.ReadPrinterInfo(info, zfpitReceiptInfo);
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", rateTotal(info, "A") + rateTotal(info, "C"), "Wartość paragonu z rabatem");
    summary.SystemNumber = "Faktura 130/03/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt12()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    // The first argument is the subtotal the discount is taken from, so it has to equal the sum of
    // the lines printed so far, here the single line of 21.30. Index 16 again selects the text
    // given.
    ShowTestResult(
        FP.SetSubtotalDiscount(21.30, zfpdtPercentage, 10, 16, "za zakup ponad 20 zł"), "SetSubtotalDiscount");
    ShowTestResult(FP.ReceiptItem("Ser", "A", Currency(22.59), 0.13, "kg", Currency(2.94)), "ReceiptItem");
    IZelkFPReceiptSummary summary;
    // The discount affects just what was sold before it: 21.30 - 2.13 = 19.17, and the cheese sold
    // later adds its full 2.94, which makes 22.11.
    summary.Amounts.Add(zfpatTotal, "", Currency(22.11), "Wartość paragonu z rabatem");
    summary.SystemNumber = "Faktura 131/03/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt13()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    // Paid before the closing, which then holds only the total.
    ShowTestResult(FP.PaymentItem(zfpatCash, "", Currency(10.00)), "PaymentItem");
    ShowTestResult(FP.PaymentItem(zfpatCard, "VISA", Currency(15.00)), "PaymentItem");
    // The object form of a payment takes a text in addition to type, name and value; the cheque's
    // number goes in as the name.
    IZelkFPAmount cheque;
    cheque.AmountType = zfpatCheque;
    cheque.Name = "123-456";
    cheque.Value = Currency(20.00);
    cheque.TextInfo = "Zapłata czekiem";
    ShowTestResult(FP.PaymentItemEx(cheque), "PaymentItemEx");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", Currency(42.40), "Wartość paragonu");
    summary.SystemNumber = "Faktura 132/03/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

// Two device options are changed for the length of one receipt. Both are written before the
// receipt opens and put back after it is closed, so the sale runs under one setting from start to
// end.
void TZelkFiscalPrinterLibTest::Receipt14()
{
    // Option 38, the change control of receipts ("0" on, "1" off), is
    // switched off for the payment in euro.
    IZelkFPOption changeControl;
    const bool changeControlRead = FP.ReadOption(38, changeControl);
    ShowTestResult(changeControlRead, "ReadOption");
    bool restoreChangeControl = false;
    // Written just when the control is on. If it was already off, the flag stays false and the end
    // of the method leaves the option alone.
    if (changeControlRead && changeControl.Value.toString() == "0") {
        changeControl.Value = "1";
        ShowTestResult(FP.WriteOption(changeControl), "WriteOption");
        restoreChangeControl = true;
    }
    // Option 82, the exchange rate printed in currency conversions: at 4
    // every amount below is exact.
    IZelkFPOption exchangeRate;
    QString oldRate;
    bool restoreRate = false;
    if (FP.ReadOption(82, exchangeRate)) {
        // The old rate is saved as text before the object's value is replaced, and goes back in
        // the same form.
        oldRate = exchangeRate.Value.toString();
        exchangeRate.Value = "4.00000000";
        // The result of the write doubles as the restore flag: a rate the device didn't accept
        // needs no restoring.
        restoreRate = FP.WriteOption(exchangeRate);
        ShowTestResult(restoreRate, "WriteOption(82, 4.00000000)");
    }

    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    // 42.40 / 4 = 10.60 euro; 20 euro paid, 5 euro back and
    // (20 - 5) x 4 - 42.40 = 17.60 zloty back.
    ShowTestResult(FP.PaymentCashEUR(4.0000, 10.60, 20.00, 5.00, 17.60), "PaymentCashEUR");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", Currency(42.40), "Wartość paragonu");
    summary.SystemNumber = "Faktura 133/03/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");

    if (restoreChangeControl) {
        // A fixed "0" is enough here, because the flag is set just when the option read "0".
        changeControl.Value = "0";
        ShowTestResult(FP.WriteOption(changeControl), "WriteOption");
    }
    if (restoreRate) {
        exchangeRate.Value = oldRate;
        ShowTestResult(FP.WriteOption(exchangeRate), "WriteOption(82, " + oldRate + ") - restore");
    }
}

void TZelkFiscalPrinterLibTest::Receipt15()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", Currency(42.40), "Wartość paragonu");
    summary.SystemNumber = "Faktura 134/03/05";
    // The footer stays open for the items below until FinalizeReceipt.
    summary.EndType = zfpretNew;
    // The cashier number, two blanks and the buyer's tax number.
    FP.SetCashierTxtSections(0, "111  NIP nabywcy: 987-654-32-10");
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
    // A loyalty card: its name, number and validity, the points and their
    // total.
    ShowTestResult(FP.FooterTextItem(5, "stałego klienta"), "FooterTextItem");
    ShowTestResult(FP.FooterTextItem(6, "1234"), "FooterTextItem");
    ShowTestResult(FP.FooterTextItem(7, "12-2006"), "FooterTextItem");
    ShowTestResult(FP.FooterTextItem(1, "17"), "FooterTextItem");
    ShowTestResult(FP.FooterTextItem(2, "237"), "FooterTextItem");
    ShowTestResult(FP.FinalizeReceipt(0), "FinalizeReceipt");
}

void TZelkFiscalPrinterLibTest::Receipt16()
{
    // The sale of Receipt1 with item objects in place of separate arguments, which makes room for
    // a product code. The two codes have the same digits; the leading # alone decides between text
    // and bar code.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    IZelkFPReceiptItem item;
    item.Reset();
    item.Name = "Mąka wrocławska";
    item.TaxRateName = "A";
    item.Price = 2.13;
    item.QuantityUnit = "kg";
    item.Quantity = 1.23;
    item.Amount = 2.62;
    item.Code = "123456789012345678"; // printed as text
    ShowTestResult(FP.PrintReceiptItem(item), "PrintReceiptItem");
    // Reset clears the object for reuse, so a field left unset below can't inherit a value from
    // the first item.
    item.Reset();
    item.Name = "Mąka poznańska";
    item.TaxRateName = "A";
    item.Price = 2.11;
    item.QuantityUnit = "kg";
    item.Quantity = 1.27;
    item.Amount = 2.68;
    item.Code = "#123456789012345678"; // printed as a barcode
    ShowTestResult(FP.PrintReceiptItem(item), "PrintReceiptItem");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(5.30), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(10.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Faktura 123/01/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt17()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    // Uses the item object for its Description, a free text printed with the item. The second one
    // is longer, to show a description that takes more than one line. Prices and quantities are
    // those of Receipt1, so the total is again 5.30.
    IZelkFPReceiptItem item;
    item.Reset();
    item.Name = "Mąka wrocławska";
    item.TaxRateName = "A";
    item.Price = 2.13;
    item.QuantityUnit = "kg";
    item.Quantity = 1.23;
    item.Amount = 2.62;
    item.Description = "Najlepsza mąka na świecie!!!";
    ShowTestResult(FP.PrintReceiptItem(item), "PrintReceiptItem");
    item.Reset();
    item.Name = "Mąka poznańska";
    item.TaxRateName = "A";
    item.Price = 2.11;
    item.QuantityUnit = "kg";
    item.Quantity = 1.27;
    item.Amount = 2.68;
    item.Description = "Opis towaru może mieścić się nawet w trzech liniach";
    ShowTestResult(FP.PrintReceiptItem(item), "PrintReceiptItem");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(5.30), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(10.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Faktura 123/01/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt18()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 1.23, "kg", Currency(2.62)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 1.27, "kg", Currency(2.68)), "ReceiptItem");
    // The way older devices print the buyer's tax number.
    FP.SetCashierTxtSections(0, "111  NIP nabywcy: 987-654-32-10");
    // The total is the plain sum of the items, 2.62 + 2.68 = 5.30. The discount of 1.00 is an
    // amount, not a percentage, and is stated separately in the summary.
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(5.30), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(10.00), "Wpłata gotówkowa");
    summary.DiscountType = zfpdtCash;
    summary.DiscountValue = 1;
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt19()
{
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Mąka wrocławska", "A", Currency(2.13), 10, "kg", Currency(21.30)), "ReceiptItem");
    ShowTestResult(FP.ReceiptItem("Mąka poznańska", "A", Currency(2.11), 10, "kg", Currency(21.10)), "ReceiptItem");
    // The buyer's tax number has a command of its own here, sent after the items and before the
    // closing. The cashier text below therefore holds the cashier number alone, where Receipt15
    // and Receipt18 put both into one string.
    ShowTestResult(FP.PrintCustomerIdentifier(tpiNIP, "987-654-32-10"), "PrintCustomerIdentifier");
    FP.SetCashierTxtSections(0, "111");
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(42.40), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(100.00), "Wpłata gotówkowa");
    summary.SystemNumber = "Faktura 134/03/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::Receipt20()
{
    // Runs the shared sale line by line with the control's refresh setting untouched. Receipt21
    // prints the same lines as a block, so the two commands can be compared directly.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    PrintReceipt20Lines(*this);
    ShowTestResult(FP.PrintCustomerIdentifier(tpiNIP, "987-654-32-10"), "PrintCustomerIdentifier");
    CloseReceipt20(*this);
}

void TZelkFiscalPrinterLibTest::Receipt21()
{
    // The device's totals before the sale; the command ends here when they
    // cannot be read or no receipt opens.
    IZelkPrnInfo before;
    ShowTestResult(FP.ReadPrinterInfo(before, zfpitPrnInfo), "ReadPrinterInfo", true);
    // Stopping here matters: without an open receipt the lines below would be refused one after
    // another, and without the first totals there would be nothing to compare with at the end.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt", true);
    {
        // The lines go as one block, without a status query after each.
        TControlStateGuard guard(FP);
        // The setting is kept before it is switched off. The inner braces end the guard's life
        // before CloseReceipt20, so the closing already runs with the previous setting.
        guard.KeepAutoRefresh();
        FP.SetAutoRefresh(false);
        PrintReceipt20Lines(*this);
        ShowTestResult(FP.PrintCustomerIdentifier(tpiNIP, "987-654-32-10"), "PrintCustomerIdentifier");
    }
    CloseReceipt20(*this);
    IZelkPrnInfo after;
    ShowTestResult(FP.ReadPrinterInfo(after, zfpitPrnInfo), "ReadPrinterInfo");
    // Passes as soon as one total grew.
    for (int i = 0; i < before.Totals.Count(); ++i) {
        if (i < after.Totals.Count() && before.Totals.Items(i).Value.Value < after.Totals.Items(i).Value.Value) {
            ShowTestResult(true, "Receipt");
            return;
        }
    }
    ShowTestResult(false, "Receipt");
}

void TZelkFiscalPrinterLibTest::Receipt22()
{
    // Sells one item for each of the 224 codes from 32 to 255, to show which characters the device
    // takes in a name.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    int registered = 0;
    for (int c = 32; c <= 255; ++c) {
        // The character byte c stands for in the system's code page.
        const QString prefix = Demo::Utils::IntToStrLen(c, 3, ' ') + ": ";
        const QString name = prefix + QChar(Common::Windows1250::ToUnicode(quint8(c)));
        bool registeredLine = FP.ReceiptItem(name, "A", Currency(1.00), 1, "", Currency(1.00));
        if (registeredLine) {
            ShowTestResult(true, QString("ReceiptItem %1: accepted").arg(c));
        } else if (FP.LastNativeError() == NameRefused) {
            ShowTestResult(
                true, QString("ReceiptItem %1: rejected by device (%2)").arg(c).arg(FP.LastNativeErrorMessage()));
            registeredLine = FP.ReceiptItem(prefix + "Not allowed", "A", Currency(1.00), 1, "", Currency(1.00));
            ShowTestResult(registeredLine, QString("ReceiptItem %1: \"Not allowed\" line").arg(c));
        } else {
            ShowTestResult(false, QString("ReceiptItem %1").arg(c));
        }
        // Counts accepted characters and replacement lines alike, since registeredLine was
        // overwritten by the second attempt.
        if (registeredLine)
            ++registered;
    }
    // Cancelled, not closed: with control characters in names the device may
    // register another number of lines than it confirmed, and a closing with
    // a computed total would fail.
    ShowTestResult(FP.AbortReceipt(), QString("AbortReceipt (%1 items registered)").arg(registered));
}

void TZelkFiscalPrinterLibTest::Receipt255()
{
    // Fills a receipt with 255 numbered items at 1.00 each. The closing depends on that count: the
    // total is 255 x 1.00 = 255.00, paid exactly. Changing the loop's limit or the price means
    // changing both amounts.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    for (int n = 1; n <= 255; ++n)
        ShowTestResult(
            FP.ReceiptItem(QString("Towar %1").arg(n), "A", Currency(1.00), 1, "szt", Currency(1.00)), "ReceiptItem");
    ShowTestResult(FP.CloseReceipt(Currency(255.00), Currency(255.00), Currency(0), zfpdtPercentage), "CloseReceipt");
}

void TZelkFiscalPrinterLibTest::Advance()
{
    const QString television = "Telewizor LED 50 cali";
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem(television, "A", Currency(1760.50), 1, "szt", Currency(1760.50)), "ReceiptItem");
    // An advance paid earlier for the same set.
    IZelkFPAdvance advance;
    // The advance uses the same tax rate as the item it is settled against.
    advance.TaxRateName = "A";
    advance.Amount = 999.50;
    advance.Description = television;
    ShowTestResult(FP.Advance(zfpaoAdvanceClearance, advance), "Advance");
    IZelkFPReceiptSummary summary;
    summary.EndType = zfpretNew;
    // What remains to be paid after the advance: 1760.50 - 999.50 = 761.00.
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(761.00), "Wartość paragonu");
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx2");
    // Needed because of zfpretNew: CloseReceiptEx2 leaves the receipt open. The summary is read
    // back after this call, when the sale has become the device's last receipt.
    ShowTestResult(FP.FinalizeReceipt(0), "FinalizeReceipt");
    IZelkFPReceipt receipt;
    if (FP.ReadLastReceiptSummary(receipt))
        ShowTestResult(true, "ReadLastReceiptSummary\r\n" + receipt.AsString());
    else
        ShowTestResult(false, "ReadLastReceiptSummary");
}

void TZelkFiscalPrinterLibTest::AbortedReceipt()
{
    // Opens a receipt, sells one item and cancels instead of closing, so no total or payment is
    // ever declared.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    ShowTestResult(FP.ReceiptItem("Sok malinowy", "A", Currency(3.19), 1, "l", Currency(3.19)), "ReceiptItem");
    ShowTestResult(FP.AbortReceipt(), "AbortReceipt");
}

void TZelkFiscalPrinterLibTest::AdditionalLines()
{
    // The device prints additional lines only when they equal those of the
    // receipt before, or on the first receipt after a daily report.
    FP.SetFooterTxtSections(0, ReceiptFooterLines);
    // Receipt1 sets the same footer text again on its own. Receipt2 sets no footer, and its
    // position directly after Receipt1 is what makes it the receipt to compare.
    Receipt1();
    Receipt2();
}

void TZelkFiscalPrinterLibTest::ReadLastReceipt1()
{
    // Fetches the whole receipt with a single call, where ReadLastReceipt2 collects it in parts.
    IZelkFPReceipt receipt;
    if (FP.ReadLastReceipt(receipt))
        ShowTestResult(true, "ReadLastReceipt\r\n" + receipt.AsString());
    else
        ShowTestResult(false, "ReadLastReceipt");
}

void TZelkFiscalPrinterLibTest::ReadLastReceipt2()
{
    // The summary first; each list only when the receipt has entries in it.
    IZelkFPReceipt receipt;
    // The summary has to be read first, because the counts tested below come with it. One receipt
    // object is passed through all the calls, and each adds its own list. The first failed read
    // ends the method, so later lists aren't requested.
    if (!FP.ReadLastReceiptSummary(receipt)) {
        ShowTestResult(false, "ReadLastReceiptSummary");
        return;
    }
    ShowTestResult(true, "ReadLastReceiptSummary\r\n" + receipt.AsString());
    if (receipt.ItemsCount() > 0) {
        if (!FP.ReadLastReceiptItems(receipt)) {
            ShowTestResult(false, "ReadLastReceiptItems");
            return;
        }
        ShowTestResult(true, "ReadLastReceiptItems\r\n" + receipt.Items.AsString());
    }
    if (receipt.DepositsCount() > 0) {
        if (!FP.ReadLastReceiptDeposits(receipt)) {
            ShowTestResult(false, "ReadLastReceiptDeposits");
            return;
        }
        ShowTestResult(true, "ReadLastReceiptDeposits\r\n" + receipt.Deposits.AsString());
    }
    if (receipt.PaymentsCount() > 0) {
        if (!FP.ReadLastReceiptPaymentForms(receipt)) {
            ShowTestResult(false, "ReadLastReceiptPaymentForms");
            return;
        }
        ShowTestResult(true, "ReadLastReceiptPaymentForms\r\n" + receipt.Payments.AsString());
    }
}

void TZelkFiscalPrinterLibTest::ReceiptWithNonFiscalPart()
{
    using namespace Commands::PrintoutSamples;
    // FERNO and ROKTA have a second character matrix for text pictures.
    bool pictureFont = false;
    QString device;
    QString version;
    // The name is compared in upper case, so the device's spelling doesn't matter. If the version
    // can't be read, the flag stays false and the pictures fall back on the small font.
    if (FP.ReadVersion(device, version))
        pictureFont = device.toUpper().contains("FERNO") || device.toUpper().contains("ROKTA");

    // The fiscal part comes first and is complete before any free line is sent: items, total and
    // payment. The codes show both forms known from Receipt16, plain text and, with a leading #, a
    // bar code.
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    SendEReceiptTransactionID();
    IZelkFPReceiptItem item;
    item.Reset();
    item.Name = "Mąka wrocławska";
    item.TaxRateName = "A";
    item.Price = 2.13;
    item.Quantity = 1.23;
    item.QuantityUnit = "kg";
    item.Amount = 2.62;
    item.Code = "123456789012345678";
    ShowTestResult(FP.PrintReceiptItem(item), "PrintReceiptItem");
    item.Reset();
    item.Name = "Mąka poznańska";
    item.TaxRateName = "A";
    item.Price = 2.11;
    item.Quantity = 1.27;
    item.QuantityUnit = "kg";
    item.Amount = 2.68;
    item.Code = "#123456789012345678";
    ShowTestResult(FP.PrintReceiptItem(item), "PrintReceiptItem");
    // Closed with zfpretNew, the receipt stays open below its fiscal part
    // until FinalizeReceipt.
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(5.30), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(10.00), "Wpłata gotówkowa");
    summary.SystemNumber = "#976934";
    summary.EndType = zfpretNew;
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx2");

    // Option 91, the PC input code page, to Windows-1250 (1), in which the
    // raw lines are written. A device left on it would garble the national
    // characters of every later receipt, which the control sends in
    // Mazovia: the value read comes back at the end, also when a step
    // raises.
    TControlStateGuard guard(FP);
    IZelkFPOption codePage;
    bool selected = true;
    // A device already set to 1 isn't written to, and then there is nothing to restore. The value
    // is trimmed so that blanks around it don't cause a needless write.
    if (FP.ReadOption(91, codePage) && codePage.Value.toString().trimmed() != "1") {
        const QString saved = codePage.Value.toString().trimmed();
        codePage.Value = 1;
        selected = FP.WriteOption(codePage);
        if (selected)
            guard.OnExit([this, saved] {
                IZelkFPOption restored;
                restored.Index = 91;
                restored.Value = saved;
                ShowTestResult(FP.WriteOption(restored), "PC input code page restored (option 91 = " + saved + ")");
            });
    }
    ShowTestResult(selected, "PC input code page = Windows-1250 (option 91)");

    // The non-fiscal part: lines of printout 200 in the device's own
    // packets.
    QStringList lines;
    // Both helpers append to the same list, so the order of the calls is the order on paper. Table
    // rows pass through BoxDrawn first, which swaps their drawing characters for the device's
    // codes; other texts go in unchanged.
    const auto add = [&lines](const QString& text, int flags) { lines << Commands::RawLines::Line(text, flags); };
    const auto tab = [&add](const QString& row, int flags) { add(BoxDrawn(row), flags); };
    for (const TPrintoutLine& line : ReceiptPartOpening())
        add(line.Text, line.Flags);
    add("Można drukować tabele:", 0);
    add("", nfpiEmptyLine);
    add("Czcionka zwykła:", nfpiCenter);
    for (const char* row : NormalFontTable)
        tab(row, 0);
    add("", nfpiEmptyLine);
    add("Czcionka mała:", nfpiSmall | nfpiCenter);
    for (const char* row : SmallFontTable)
        tab(row, nfpiSmall);
    add("", nfpiEmptyLine);
    for (const TPrintoutLine& line : ReceiptPartPicturesIntroduction())
        add(line.Text, line.Flags);
    // With the picture font a row starts with "200;9;0;0;2;0;0$w"; without it the second field is
    // 1, an ordinary line. The small font applies in both cases.
    const int pictureFlags = pictureFont ? nfpiASCIIArt | nfpiSmall : nfpiSmall;
    // The pictures have 28 and 19 rows, which makes them arrays of different types. Wrapping them
    // in spans gives one common type, so a single loop can handle both. Each picture is followed
    // by two empty lines.
    for (const auto& picture :
        { std::span<const char* const>(FirstPicture), std::span<const char* const>(SecondPicture) }) {
        for (const char* row : picture)
            add(row, pictureFlags);
        add("", nfpiEmptyLine);
        add("", nfpiEmptyLine);
    }
    // All lines are built before the first is sent; none goes out when one
    // is refused.
    const int refused = Commands::Helpers::SendPackets(FP, lines);
    if (refused > 0)
        ShowTestResult(false, QString("Non-fiscal part: line %1 refused, no line sent").arg(refused));

    // Runs even when a line was refused, because the receipt was left open by zfpretNew and still
    // has to be ended.
    ShowTestResult(FP.FinalizeReceipt(0), "FinalizeReceipt");
    // Puts the code page back after the receipt is finished, so the raw lines and the ending are
    // handled under the same setting.
    guard.Restore();
}
