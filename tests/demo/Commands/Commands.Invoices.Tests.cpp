/*
 * Runs the demo's invoice commands by name against the scripted device and looks at each run from
 * several sides: the steps reported, the device calls with their arguments, and what the model and
 * the printer object hold afterwards. A refused call shows as a failed step and the command
 * decides how to go on, while a raising one leaves the command as an exception. In both cases the
 * footer, cashier and time-out settings the user had must be back afterwards, since the printer
 * object keeps them for later commands.
 */
#include "CommandTestSupport.h"

namespace {

// The steps that follow the three lines of a successful Invoice2.
const QStringList Invoice2Closing
    = { "+ InvoiceCloseEx", "+ FooterTextItem", "+ FooterTextItem", "+ FooterTextItem", "+ InvoiceFinalize" };

// The opening and the lines that passed; the caller appends what comes after. InvoiceLines(2) is
// "+ InvoiceOpen" and two of "+ InvoicePrintItem".
QStringList InvoiceLines(int passed)
{
    QStringList steps { "+ InvoiceOpen" };
    for (int line = 0; line < passed; ++line)
        steps << "+ InvoicePrintItem";
    return steps;
}

} // namespace

// Before the closing, a refusal ends the invoice with InvoiceCancel. When the opening itself is
// refused, the cancel is still called and fails as well, as there is no invoice to cancel. Once
// InvoiceCloseEx has been called there is no cancel any more, and the remaining calls are made
// whatever their results.
TEST_F(DemoCommandTest, InvoiceCommandsPrintCloseOrCancelAndReadTheCounters)
{
    // Prints one invoice first, so the reading commands have something to report: a count of 1, a
    // total of 1675.47 and the 1111.05 of its last line. The expected steps and calls are those of
    // the command under test alone.
    const auto withInvoice = [](DemoCommandTest& t) { t.Run(QStringLiteral("Invoice2")); };
    // Each case has the command, an optional preparation, the expected steps and the expected
    // device calls. An empty list of calls means that they are not compared, as these commands do
    // call the device.
    const TCommandCase cases[] = {
        { "Invoice1NoCopies", nullptr, InvoiceLines(5) << "+ InvoiceClose",
            { "InvoiceOpen", "InvoicePrintItem", "InvoicePrintItem", "InvoicePrintItem", "InvoicePrintItem",
                "InvoicePrintItem", "InvoiceClose" } },
        { "Invoice1", nullptr, InvoiceLines(5) << "+ InvoiceClose", {} },
        // The third line refused: the invoice is cancelled.
        { "Invoice1",
            [](DemoCommandTest& t) {
                // The model answers the first two lines as usual, so the refusal queued after them
                // meets the third.
                t.Script().QueueModelled(QStringLiteral("InvoicePrintItem"));
                t.Script().QueueModelled(QStringLiteral("InvoicePrintItem"));
                t.Script().Queue(QStringLiteral("InvoicePrintItem"), TScriptedZelkDevice::Refusal(4, "Odmowa"));
            },
            InvoiceLines(2) << "- InvoicePrintItem"
                            << "+ InvoiceCancel",
            { "InvoiceOpen", "InvoicePrintItem", "InvoicePrintItem", "InvoicePrintItem", "InvoiceCancel" } },
        { "Invoice1", RefuseNext("InvoiceOpen", 1002), { "- InvoiceOpen", "- InvoiceCancel" },
            { "InvoiceOpen", "InvoiceCancel" } },
        { "Invoice2", nullptr, InvoiceLines(3) + Invoice2Closing,
            { "InvoiceOpen", "InvoicePrintItem", "InvoicePrintItem", "InvoicePrintItem", "InvoiceCloseEx",
                "FooterTextItem", "FooterTextItem", "FooterTextItem", "InvoiceFinalize" } },
        // After the closing no result stops the footer items or the end.
        { "Invoice2", RefuseNext("InvoiceCloseEx", 4),
            InvoiceLines(3) << "- InvoiceCloseEx"
                            << "- FooterTextItem"
                            << "- FooterTextItem"
                            << "- FooterTextItem"
                            << "- InvoiceFinalize",
            {} },
        { "Invoice2", RefuseNext("InvoiceOpen", 1), { "- InvoiceOpen", "- InvoiceCancel" }, {} },
        { "ReadInvoicesCount", withInvoice, { "+ ReadInvoicesCount:\r\n   InvoicesCount: 1\r\n" },
            { "ReadInvoicesCount" } },
        { "ReadInvoicesCount", RefuseNext("ReadInvoicesCount", 1), { "- ReadInvoicesCount" }, {} },
        { "ReadInvoicesTotals", withInvoice,
            { "+ SelectTotalsToRead(zfptrInvoiceTotals)", "+ ReadPrinterInfo:\r\nTotal A: 1675.4700\r\n*" },
            { "SelectTotalsToRead", "ReadPrinterInfo" } },
        { "ReadInvoicesTotals", RefuseNext("SelectTotalsToRead", 1), { "- SelectTotalsToRead(zfptrInvoiceTotals)" },
            { "SelectTotalsToRead" } },
        // In the system's format: the pinned locale's decimal comma.
        { "ReadInvoiceItemInfo", withInvoice, { "+ ReadInvoiceItemInfo:\r\n   Amount: 1111,05\r\n" },
            { "ReadInvoiceItemInfo" } },
        { "ReadInvoiceItemInfo", RefuseNext("ReadInvoiceItemInfo", 1), { "- ReadInvoiceItemInfo" }, {} },
        { "CanPrintInvoices", nullptr, { "+ CanPrintInvoices: Yes" }, { "CanPrintInvoices" } },
        { "CanPrintInvoices", [](DemoCommandTest& t) { t.Model().PrintsInvoices = false; },
            { "+ CanPrintInvoices: No" }, {} },
        { "GetInvoicesFunctionality", nullptr, { "+ GetInvoicesFunctionality:\r\n   Functionality: zfpifExtended\r\n" },
            { "GetInvoicesFunctionality" } },
        { "GetInvoicesFunctionality", [](DemoCommandTest& t) { t.Model().PrintsInvoices = false; },
            { "+ GetInvoicesFunctionality:\r\n   Functionality: zfpifNone\r\n" }, {} },
        { "GetInvoicesFunctionality",
            [](DemoCommandTest& t) {
                // A value without a name is shown as its number.
                t.Script().Queue(QStringLiteral("GetInvoicesFunctionality"),
                    TScriptedZelkDevice::Success({ { QStringLiteral("Functionality"), 7 } }));
            },
            { "+ GetInvoicesFunctionality:\r\n   Functionality: 7\r\n" }, {} },
        { "GetInvoicesFunctionality", RefuseNext("GetInvoicesFunctionality", 1), { "- GetInvoicesFunctionality" }, {} },
    };
    RunCommandCases(*this, cases);
}

// Follows the money through Invoice2 and then compares the flags and copy counts of the two
// Invoice1 commands.
TEST_F(DemoCommandTest, Invoice2SplitsThePaymentsAndLeavesHalfTheRestUnpaid)
{
    Run(QStringLiteral("Invoice2"));
    // Halves are rounded up to the cent, and each is taken from what the one before left. 1675.47
    // / 2 is 837.735, so cash takes 837.74 and 837.73 is left; half of that is 418.865, so the
    // card takes 418.87 and 418.86 is left. The last form takes 26.18 and leaves 26.17 unpaid.
    const QString closing = Call(QStringLiteral("InvoiceCloseEx"));
    // 120.00 + 444.42 + 1111.05; each form takes half of what is left.
    for (const char* amount : { "AmountType=7, Name=, TextInfo=Wartość faktury, Value=1675.4700",
             "AmountType=0, Name=, TextInfo=Wpłata gotówkowa, Value=837.7400",
             "AmountType=1, Name=VISA, TextInfo=Zapłata kartą płatniczą, Value=418.8700",
             "AmountType=2, Name=123-456, TextInfo=Zapłata czekiem, Value=209.4300",
             "AmountType=3, Name=Gwiazdkowy, TextInfo=Zapłata bonem, Value=104.7200",
             "AmountType=14, Name=: Refundacja, TextInfo=Zapłata w innej formie, Value=52.3600",
             "AmountType=15, Name=, TextInfo=Zapłata skredytowana, Value=26.1800" })
        EXPECT_TRUE(closing.contains(QString::fromUtf8(amount))) << amount;
    EXPECT_TRUE(closing.contains(QStringLiteral("EndType=3")));
    EXPECT_TRUE(closing.contains(QStringLiteral("SystemNumber=#F 13/9001/12")));
    EXPECT_TRUE(Call(QStringLiteral("InvoiceOpen")).contains(QStringLiteral("PrintFlags=484534272")));
    EXPECT_TRUE(Call(QStringLiteral("InvoiceOpen")).contains(QStringLiteral("SummaryFlags=12")));
    EXPECT_EQ(Call(QStringLiteral("FooterTextItem"), 2),
        QStringLiteral("FooterTextItem(FooterType=32, Text=\"Jakiś tam bank\")"));
    // The total grows by the full value of the invoice, although part of it was left unpaid.
    EXPECT_EQ(Model().InvoiceTotals[0], TCurrency::FromDouble(1675.47));
    EXPECT_FALSE(Model().InvoiceOpen());

    Run(QStringLiteral("Invoice1NoCopies"));
    const QString open = Call(QStringLiteral("InvoiceOpen"));
    EXPECT_TRUE(open.contains(QStringLiteral("PrintFlags=4188710"))) << open.toStdString();
    EXPECT_TRUE(open.contains(QStringLiteral("AdditionalCopyCount=255")));
    EXPECT_TRUE(Call(QStringLiteral("InvoicePrintItem"), 4).contains(QStringLiteral("Price=0.5, Quantity=5")));
    EXPECT_TRUE(Call(QStringLiteral("InvoiceClose")).contains(QStringLiteral("Total=5.5")));
    Run(QStringLiteral("Invoice1"));
    // The two commands differ in this argument: 255 above, 1 here.
    EXPECT_TRUE(Call(QStringLiteral("InvoiceOpen")).contains(QStringLiteral("AdditionalCopyCount=1")));
}

TEST_F(DemoCommandTest, InvoicesPutTheTextSectionsAndTheTimeoutBackAlsoWhenAStepRaises)
{
    // Values the command does not use itself, so finding them afterwards shows that they were put
    // back and not just left at a default.
    Window->FP.SetFooterTxtSections(0, QStringLiteral("Dziękujemy"));
    Window->FP.SetCashierTxtSections(0, QStringLiteral("Kasjer 7"));
    Window->FP.SetTimeout(1234);

    // The invoice's footer of 44 characters is printed, then put away.
    Run(QStringLiteral("Invoice2"));
    // The model keeps the texts that were in force at printing, while the printer object shows
    // what is set now. Comparing both proves that the invoice used its own texts and then gave
    // them up.
    EXPECT_TRUE(Model().PrintedFooterTxtSections().value(0).startsWith(
        QStringLiteral("Dodatkowe linie drukowane po logo fiskalnym,\rktóre")));
    EXPECT_EQ(Model().PrintedCashierTxtSections().value(0), QStringLiteral("Kasjer 1"));
    EXPECT_EQ(Window->FP.FooterTxtSections(0), QStringLiteral("Dziękujemy"));
    EXPECT_EQ(Window->FP.CashierTxtSections(0), QStringLiteral("Kasjer 7"));
    EXPECT_EQ(Window->FP.FooterTxtSectionsAlignment(), taLeft);
    // So later receipts close.
    EXPECT_EQ(Run(QStringLiteral("Receipt1")).last(), QStringLiteral("+ CloseReceipt"));

    // Each of these calls comes after the texts were changed, so an exception from any of them has
    // to pass through the restoring.
    for (const char* member : { "InvoiceCloseEx", "FooterTextItem", "InvoiceFinalize" }) {
        // A run that raised may have stopped with its invoice still open, so each pass starts with
        // a fresh model. The cashier text is not set again: it lives in the printer object and has
        // to survive from pass to pass.
        Model() = TZelkDeviceModel();
        Window->FP.SetFooterTxtSections(0, QStringLiteral("Dziękujemy"));
        Script().Queue(QLatin1String(member), TScriptedZelkDevice::Raising(QStringLiteral("boom")));
        EXPECT_THROW(Run(QStringLiteral("Invoice2")), EZelkFiscalPrinter) << member;
        EXPECT_EQ(Window->FP.FooterTxtSections(0), QStringLiteral("Dziękujemy")) << member;
        EXPECT_EQ(Window->FP.CashierTxtSections(0), QStringLiteral("Kasjer 7")) << member;
    }

    // The long time-out of the closing goes, also when the closing raises.
    Run(QStringLiteral("Invoice1NoCopies"));
    EXPECT_EQ(Window->FP.Timeout(), 1234);
    // The raise comes from the very call that the longer time-out is meant for.
    Script().Queue(QStringLiteral("InvoiceClose"), TScriptedZelkDevice::Raising(QStringLiteral("boom")));
    EXPECT_THROW(Run(QStringLiteral("Invoice1NoCopies")), EZelkFiscalPrinter);
    EXPECT_EQ(Window->FP.Timeout(), 1234);
}

TEST_F(DemoCommandTest, AFooterLineLongerThanAReceiptsIsRefused)
{
    // The \r separates two lines. The first has 44 characters and the second is short, so one line
    // that is too long is enough for a refusal.
    Window->FP.SetFooterTxtSections(0, QStringLiteral("Dodatkowe linie drukowane po logo fiskalnym,\rkrótka"));
    EXPECT_EQ(Run(QStringLiteral("Receipt2")).last(), QStringLiteral("- CloseReceiptEx"));
    // The refusal carries native error 4, which the output shows in brackets.
    EXPECT_TRUE(Output().contains(QStringLiteral("(4)")));
}
