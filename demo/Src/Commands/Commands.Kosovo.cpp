// Kosovo: receipts with random item names, the article database, a
// non-fiscal printout, the X report, the printout language and the fiscal
// memory read by number.
#include "Commands.Helpers.h"
#include "Demo.MainWindow.h"

#include <random>

using Commands::Helpers::Currency;
using Commands::Helpers::GenerateRandomName;
using Commands::Helpers::RandomGenerator;

namespace {

// The generator seeded from the clock, as each command starts.
std::mt19937& SeededGenerator()
{
    // A reference to the generator shared by the whole process: seeding it here restarts the
    // sequence for every user of RandomGenerator.
    std::mt19937& generator = RandomGenerator();
    // The cast may drop the high bits of the millisecond count, which does no harm to a seed. With
    // a clock pinned through SetClock the seed is the same each time, and so are the names and
    // numbers drawn.
    generator.seed(std::mt19937::result_type(Commands::Helpers::CurrentDateTime().toMSecsSinceEpoch()));
    return generator;
}

} // namespace

// Sells two items and pays in cash; Variant 2 puts a cash discount between them, 3 a percentage,
// and any other value none. Amounts and totals are fixed figures, so a change to one price means
// working out the totals of all variants again.
void TZelkFiscalPrinterLibTest::SQPrintReceipt(int Variant)
{
    std::mt19937& generator = SeededGenerator();
    ShowTestResult(FP.OpenReceipt(), "OpenReceipt");
    IZelkFPReceiptItem item;
    const auto sell = [&](double price, double quantity, double amount) {
        // The same item object is used for both sales; Reset clears what the previous one left
        // before the fields are filled.
        item.Reset();
        // Both bounds are included, so the index is 0 to 99, and the two items of a receipt may
        // draw the same one.
        item.Index = std::uniform_int_distribution<int>(0, 99)(generator);
        item.Name = GenerateRandomName(generator, 16);
        item.Name2 = GenerateRandomName(generator, 16);
        item.Name3 = GenerateRandomName(generator, 16);
        item.TaxRateName = "A";
        item.Price = price;
        item.Quantity = quantity;
        item.QuantityUnit = "kg";
        item.Amount = amount;
        ShowTestResult(FP.PrintReceiptItem(item), "PrintReceiptItem");
    };
    sell(2.13, 1.23, 2.62);
    // 2.62 + 2.68 = 5.30, the total without a discount.
    double total = 5.30;
    // The discount has to come between the two sales: its base of 2.62 is the subtotal after the
    // first item only. In cash that gives 5.30 - 0.62 = 4.68.
    if (Variant == 2) {
        ShowTestResult(FP.SetSubtotalDiscount(2.62, zfpdtCash, 0.62, 16, "za zakup ponad 2 €"), "SetSubtotalDiscount");
        total = 4.68;
    } else if (Variant == 3) {
        ShowTestResult(
            FP.SetSubtotalDiscount(2.62, zfpdtPercentage, 10, 16, "za zakup ponad 2 €"), "SetSubtotalDiscount");
        // 10 % of 2.62 is 0.262, rounded to 0.26; 5.30 - 0.26 = 5.04.
        total = 5.04;
    }
    sell(2.11, 1.27, 2.68);
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, "Razem", Currency(total), "Wartość paragonu");
    summary.Amounts.Add(zfpatCash, "Wpłata", Currency(10.00), "Wpłata gotówkowa");
    summary.SystemNumber = Variant == 1 ? "Faktura 123/01/05" : "Faktura 1234/01/05";
    ShowTestResult(FP.CloseReceiptEx2(summary), "CloseReceiptEx");
}

void TZelkFiscalPrinterLibTest::SQPrintReceipt1()
{
    SQPrintReceipt(1);
}

void TZelkFiscalPrinterLibTest::SQPrintReceipt2()
{
    // A cash discount of 0.62 on the subtotal 2.62.
    SQPrintReceipt(2);
}

void TZelkFiscalPrinterLibTest::SQPrintReceipt3()
{
    // 10 % off the subtotal 2.62.
    SQPrintReceipt(3);
}

void TZelkFiscalPrinterLibTest::SQPrintLastReceiptCopy()
{
    ShowTestResult(FP.PrintLastReceiptCopy(), "PrintLastReceiptCopy");
}

void TZelkFiscalPrinterLibTest::SQPLUInsert()
{
    std::mt19937& generator = SeededGenerator();
    IZelkFPPLU plu;
    plu.Index = std::uniform_int_distribution<int>(0, 99)(generator);
    plu.Name = GenerateRandomName(generator, 16);
    plu.Name2 = GenerateRandomName(generator, 16);
    plu.Name3 = GenerateRandomName(generator, 16);
    plu.Tax = "A";
    // The draw is a price in hundredths, and times 100 it becomes units of four decimals: 12345
    // gives 1234500 units, or 123.45. The highest price is 999.99.
    plu.Price = TCurrency::FromUnits(qint64(std::uniform_int_distribution<int>(0, 99999)(generator)) * 100);
    ShowTestResult(FP.PLUInsert(plu), "PLUInsert");
}

void TZelkFiscalPrinterLibTest::SQPLUDelete()
{
    // Deleting, reading and printing use the same 0 and 100, which take in every index SQPLUInsert
    // can draw.
    ShowTestResult(FP.PLUDelete(0, 100), "PLUDelete");
}

void TZelkFiscalPrinterLibTest::SQPLURead()
{
    IZelkFPPLU plu;
    bool read = FP.PLUReadFirst(0, 100, plu);
    ShowTestResult(read, "PLUReadFirst");
    // Each pass prints the article read before it and then reads the next, so end of data is
    // tested before an article is printed. The count starts at 1 for PLUReadFirst.
    // BelowReadLoopLimit stands last because it reports a failure when the limit is reached, which
    // must not happen once the data has ended.
    for (int reads = 1; read && !FP.PLUEndOfData() && BelowReadLoopLimit(reads, "PLUReadNext"); ++reads) {
        AddOutput(plu.AsString());
        read = FP.PLUReadNext(plu);
        ShowTestResult(read, "PLUReadNext");
    }
}

void TZelkFiscalPrinterLibTest::SQPLUPrint()
{
    ShowTestResult(FP.PLUPrint(0, 100), "PLUPrint");
}

void TZelkFiscalPrinterLibTest::SQNFPrintout()
{
    // Bold and centred title; nothing is reported.
    FP.SQOpenNFPrintout("Wydruk niefiskalny", 5);
    for (int line = 1; line <= 5; ++line)
        FP.SQPrintNFPrintoutLine(QStringLiteral("Linia%1").arg(line), 0);
    FP.SQCloseNFPrintout();
}

void TZelkFiscalPrinterLibTest::SQPrintDailyReportX()
{
    ShowTestResult(FP.PrintDailyReportX(), "PrintDailyReportX");
}

void TZelkFiscalPrinterLibTest::SQReadPLUDBInfo()
{
    int total = 0;
    int current = 0;
    int precision = 0;
    if (FP.ReadPLUDBInfo(total, current, precision))
        ShowTestResult(true,
            "ReadPLUDBInfo:\r\n   Total PLU count: " + QString::number(total) + "\r\n   Current PLU count: "
                + QString::number(current) + "\r\n   Precision: " + QString::number(precision) + "\r\n");
    else
        ShowTestResult(false, "ReadPLUDBInfo");
}

void TZelkFiscalPrinterLibTest::SQChangeLanguage()
{
    // One receipt per printout language.
    for (int language = 0; language <= 2; ++language) {
        const bool changed = FP.ChangeLanguage(language);
        ShowTestResult(changed, QStringLiteral("ChangeLanguage(%1)").arg(language));
        // A refused language ends the command, so no receipt is printed in a language other than
        // the one just announced.
        if (!changed)
            return;
        SQPrintReceipt1();
    }
}

void TZelkFiscalPrinterLibTest::SQReadFiscalMemoryRecords()
{
    IZelkFPFiscalMemoryRecord record;
    bool read = FP.FMReadFirst(record, fmrtNumber, 0);
    ShowTestResult(read, read ? "FMReadFirst\r\n" + record.AsString() : QStringLiteral("FMReadFirst"));
    // Unlike in SQPLURead, a record is shown as soon as it is read, so the one that brings end of
    // data is shown too.
    for (int reads = 1; read && !FP.FMEndOfData() && BelowReadLoopLimit(reads, "FMReadNext"); ++reads) {
        read = FP.FMReadNext(record);
        ShowTestResult(read, read ? "FMReadNext\r\n" + record.AsString() : QStringLiteral("FMReadNext"));
    }
}
