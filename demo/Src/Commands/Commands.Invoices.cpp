// VAT invoices: one with every print option, one closed like a receipt, and
// the device's invoice counters, totals and support.
#include "Commands.Helpers.h"
#include "Commands.StateGuard.h"
#include "Demo.MainWindow.h"

using Commands::Helpers::FixedText;
using Commands::Helpers::Today;

namespace {

// Separate original and copy, a top margin, the till-roll format, signature
// fields, buyer and seller blocks with bold labels and tax numbers, the
// label above the lines, line numbers, "to pay" before the tax block and no
// sale date when it is the invoice date.
constexpr int Invoice1PrintFlags = 0x3FEA26;

} // namespace

// Opens the invoice, prints five lines and closes it; a refused opening or a refused line ends in
// InvoiceCancel instead. AdditionalCopyCount goes unchanged into the opening parameters and is the
// one thing in which the two callers differ.
void TZelkFiscalPrinterLibTest::PrintInvoice1(int AdditionalCopyCount)
{
    IZelkFPInvoiceOpenParameters parameters;
    parameters.SummaryFlags = isfPennyAmountInWords;
    // Assigned, not OR-ed, so the constant is the whole flag set whatever the parameters object
    // starts with. Invoice2 adds its flags to the initial ones instead.
    parameters.PrintFlags = Invoice1PrintFlags;
    parameters.AdditionalCopyCount = AdditionalCopyCount;
    parameters.InvoiceNumber = "FV 1234/12/2009";
    parameters.PaymentForm = "GOTÓWKA";
    parameters.BuyerTaxPayerID = "123-456-78-90";
    parameters.BuyerName = "Przykładowa Hurtownia Sp. z o.o.";
    parameters.BuyerData << "Osoby kontaktowe: Jan Testowy, Anna Próbna"
                         << "ul. Wymyślona 7"
                         << "00-000 Testowo";
    parameters.SellerName = "ORVANTA SA";
    parameters.SaleDate = Today();
    parameters.PaymentTimeLimit = "";
    parameters.PaidText = "ZAPŁACONO GOTÓWKĄ";
    parameters.SystemNumber = " #12345678";
    const bool opened = FP.InvoiceOpen(parameters);
    ShowTestResult(opened, "InvoiceOpen");

    IZelkFPInvoiceCloseParameters closing;
    closing.Total = 0;
    // Starts as the result of the opening, so a refused opening skips the loop and goes straight
    // to the cancelling branch.
    bool printed = opened;
    if (opened) {
        IZelkFPInvoiceItem item;
        for (int i = 1; i <= 5; ++i) {
            item.Name = QString("Towar nr %1").arg(i);
            item.Description = QString("Opis towaru nr %1").arg(i);
            item.Quantity = i;
            item.QuantityUnit = "szt";
            item.TaxRate = "A";
            // The value of a line is i * i / 10: 0.10, 0.40, 0.90, 1.60 and 2.50, which makes a
            // closing total of 5.50.
            item.Price = i / 10.0;
            item.Value = item.Price * item.Quantity;
            printed = FP.InvoicePrintItem(item);
            ShowTestResult(printed, "InvoicePrintItem");
            if (!printed)
                break;
            // Reached only for a line the printer took, so the total given to InvoiceClose is the
            // sum of the printed lines.
            closing.Total += item.Value;
        }
    }
    if (printed) {
        closing.Cashier = "Kasjer 1";
        closing.Cash = 50.5;
        closing.FooterLines << "Do czasu zapłaty faktury"
                            << "  towar jest własnością"
                            << "         ORVANTA";
        // Printing a whole invoice takes long; the time-out is back however
        // the closing ends.
        TControlStateGuard guard(FP);
        // The time-out has to be noted before SetTimeout changes it, or the long one would be
        // kept. The guard's scope ends with this branch, after InvoiceClose has returned.
        guard.KeepTimeout();
        FP.SetTimeout(Commands::Helpers::LongOperationTimeoutMs);
        ShowTestResult(FP.InvoiceClose(closing), "InvoiceClose");
    } else {
        // Runs after a refused opening as well as after a refused line.
        ShowTestResult(FP.InvoiceCancel(), "InvoiceCancel");
    }
}

void TZelkFiscalPrinterLibTest::Invoice1()
{
    PrintInvoice1(1);
}

void TZelkFiscalPrinterLibTest::Invoice1NoCopies()
{
    // The same invoice as Invoice1 with 255 in place of 1 as the copy count; Invoice2 opens with
    // 255 too.
    PrintInvoice1(255);
}

// Shows the closing in separate steps: open, three lines with different discounts, InvoiceCloseEx
// with the payments, footer texts, InvoiceFinalize. The net total is summed here because the
// payments are derived from it.
void TZelkFiscalPrinterLibTest::Invoice2()
{
    IZelkFPInvoiceOpenParameters parameters;
    parameters.InvoiceNumber = "F 13/9001/12";
    parameters.AdditionalCopyCount = 255;
    parameters.PrintFlags |= ipfSkipOriginalLabel;
    parameters.PrintFlags |= ipfSkipLinesHeader;
    parameters.SaleDate = Today();
    parameters.PrintFlags |= ipfSkipSaleDateIfEqualAsInvoiceDate;
    parameters.PaymentForm = "";
    parameters.PaymentTimeLimit = "";
    parameters.SummaryFlags |= isfPennyAmountInWords;
    parameters.SummaryFlags |= isfPaymentForms;
    parameters.PrintFlags |= ipfPrintCashPaid | ipfSkipSellerData | ipfSkipSellerLabel;
    parameters.SellerName = "Maria Wystawiająca";
    parameters.PrintFlags |= ipfSellerInfoAndName | ipfBoldBuyerLabel;
    parameters.BuyerData << "PRZYKŁADOWA FIRMA"
                         << "Jan Testowy"
                         << "ul. Wymyślona 7"
                         << "00-000 Testowo"
                         << "Nr rej.: ZS 1234A";
    parameters.BuyerDataAlignment = taCenter;
    parameters.BuyerName = "Jan Testowy";
    parameters.BuyerTaxPayerID = "876-543-21-09";
    parameters.BuyerTaxPayerIDType = tpiNIP;
    parameters.PrintFlags |= ipfBoldBuyerTaxPayerId;
    parameters.PrintFlags |= ipfBuyerInfoAndName;
    const bool opened = FP.InvoiceOpen(parameters);
    ShowTestResult(opened, "InvoiceOpen");

    // Line 1 less an amount, line 2 less a percentage, line 3 at full price.
    TCurrency total;
    bool printed = opened;
    if (opened) {
        // One item object serves all three lines, so a field that a pass does not set keeps its
        // value from the line before.
        IZelkFPInvoiceItem item;
        for (int i = 1; i <= 3; ++i) {
            item.Name = QString("Towar nr %1").arg(i);
            item.Description = QString("Opis towaru nr %1").arg(i);
            item.Quantity = i;
            item.QuantityUnit = "szt";
            item.TaxRate = "A";
            item.Price = 123.45 * i;
            item.Value = item.Price * item.Quantity;
            // Value stays price times quantity before the discount, which travels in its own
            // fields; net is worked out beside it for the invoice total alone.
            TCurrency net = TCurrency::FromDouble(item.Value);
            if (i == 1) {
                item.DiscountType = zfpdtCash;
                item.Discount = 3.45;
                item.DiscountNameIndex = 16;
                item.DiscountName = "kwotowy";
                net = net - TCurrency::FromDouble(3.45);
            } else if (i == 2) {
                item.DiscountType = zfpdtPercentage;
                item.Discount = 10;
                item.DiscountNameIndex = 16;
                item.DiscountName = "procentowy";
                net = net - CashRound(item.Value * 10 / 100);
            } else {
                item.DiscountType = zfpdtPercentage;
                item.Discount = 0;
            }
            printed = FP.InvoicePrintItem(item);
            ShowTestResult(printed, "InvoicePrintItem");
            if (!printed)
                break;
            // Adds up to 120.00 + 444.42 + 1111.05 = 1675.47 after the third line.
            total = total + net;
        }
    }
    if (!printed) {
        // Covers a refused opening and a refused line alike, and returns before any payment is
        // worked out.
        ShowTestResult(FP.InvoiceCancel(), "InvoiceCancel");
        return;
    }

    // Half of what is left is paid in each form in turn; half of the rest
    // goes on credit and the other half stays unpaid.
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "", total, "Wartość faktury");
    TCurrency rest = total;
    // The order of the rows matters: each form takes half of what the rows above it left, so the
    // first row pays the most.
    const struct
    {
        int AmountType;
        const char* Name;
        const char* TextInfo;
    } payments[] = {
        { zfpatCash, "", "Wpłata gotówkowa" },
        { zfpatCard, "VISA", "Zapłata kartą płatniczą" },
        { zfpatCheque, "123-456", "Zapłata czekiem" },
        { zfpatVoucher, "Gwiazdkowy", "Zapłata bonem" },
        { zfpatOther, ": Refundacja", "Zapłata w innej formie" },
    };
    for (const auto& payment : payments) {
        // For a total of 160.00 the five forms pay 80, 40, 20, 10 and 5. The rest is lowered by
        // the rounded payment, not by the exact half, so payments and rest always add up to the
        // total.
        const TCurrency paid = CashRound(rest.ToDouble() / 2);
        rest = rest - paid;
        summary.Amounts.Add(payment.AmountType, payment.Name, paid, payment.TextInfo);
    }
    // With 160.00 the rest is 5.00 here: 2.50 goes on credit and 2.50 is entered nowhere.
    summary.Amounts.Add(zfpatCredit, "", CashRound(rest.ToDouble() / 2), "Zapłata skredytowana");
    summary.SystemNumber = "#F 13/9001/12";
    summary.EndType = zfpretNew;

    // The text sections are the control's: later receipts print them, and
    // lines of 44 characters would make the device refuse their closing.
    TControlStateGuard guard(FP);
    // Both sections are noted before the setters below overwrite them. The guard lives to the end
    // of the method, so the new texts hold through InvoiceFinalize.
    guard.KeepFooterTxtSection(0);
    guard.KeepCashierTxtSection(0);
    FP.SetCashierTxtSections(0, "Kasjer 1");
    FP.SetFooterTxtSections(0,
        "Dodatkowe linie drukowane po logo fiskalnym,\r"
        "które nie mogą się zmieniać przed wydrukiem \r"
        "raportu dobowego (byłyby wtedy zignorowane).");
    FP.SetFooterTxtSectionsAlignment(taLeft);
    // The order is fixed: the closing with its payments, then the extra footer lines, then
    // InvoiceFinalize. Each result is reported, and the next call is made whatever it was.
    ShowTestResult(FP.InvoiceCloseEx(summary), "InvoiceCloseEx");
    // The account number in two lines, then the bank's name.
    ShowTestResult(FP.FooterTextItem(132, "12 3456 7890 1011"), "FooterTextItem");
    ShowTestResult(FP.FooterTextItem(132, "   1213 1415 1617"), "FooterTextItem");
    ShowTestResult(FP.FooterTextItem(32, "Jakiś tam bank"), "FooterTextItem");
    ShowTestResult(FP.InvoiceFinalize(0), "InvoiceFinalize");
}

void TZelkFiscalPrinterLibTest::ReadInvoicesCount()
{
    int invoicesCount = 0;
    // The count comes back through the argument and is shown only when the call succeeded; a
    // failure reports the bare name.
    if (FP.ReadInvoicesCount(invoicesCount))
        ShowTestResult(true, "ReadInvoicesCount:\r\n   InvoicesCount: " + QString::number(invoicesCount) + "\r\n");
    else
        ShowTestResult(false, "ReadInvoicesCount");
}

void TZelkFiscalPrinterLibTest::ReadInvoicesTotals()
{
    // The receipt-info read now gives the invoices' totals.
    const bool selected = FP.SelectTotalsToRead(zfptrInvoiceTotals);
    ShowTestResult(selected, "SelectTotalsToRead(zfptrInvoiceTotals)");
    // Without an accepted selection the receipt information would not stand for the invoice
    // totals, so it is not read at all.
    if (selected)
        ReadPrinterInfo(zfpitReceiptInfo);
}

void TZelkFiscalPrinterLibTest::ReadInvoiceItemInfo()
{
    double amount = 0;
    if (FP.ReadInvoiceItemInfo(zfparGrossAmounts, 0, amount))
        ShowTestResult(true, "ReadInvoiceItemInfo:\r\n   Amount: " + FixedText(amount, 2) + "\r\n");
    else
        ShowTestResult(false, "ReadInvoiceItemInfo");
}

void TZelkFiscalPrinterLibTest::CanPrintInvoices()
{
    // Reported as a success in both cases: "No" is an answer about the device, not a failed call,
    // and only the text tells them apart.
    ShowTestResult(true, FP.CanPrintInvoices() ? "CanPrintInvoices: Yes" : "CanPrintInvoices: No");
}

void TZelkFiscalPrinterLibTest::GetInvoicesFunctionality()
{
    int functionality = 0;
    if (!FP.GetInvoicesFunctionality(functionality)) {
        ShowTestResult(false, "GetInvoicesFunctionality");
        return;
    }
    // A value other than the three named ones is shown as its number, so an unfamiliar answer
    // still reaches the output.
    const QString name = functionality == zfpifNone ? "zfpifNone"
        : functionality == zfpifSimple              ? "zfpifSimple"
        : functionality == zfpifExtended            ? "zfpifExtended"
                                                    : QString::number(functionality);
    ShowTestResult(true, "GetInvoicesFunctionality:\r\n   Functionality: " + name + "\r\n");
}
