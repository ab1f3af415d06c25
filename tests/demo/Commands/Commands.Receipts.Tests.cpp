/*
 * Runs the demo's receipt commands against the scripted device model and checks what they report,
 * which device calls they make and what sales totals, texts and options they leave behind.
 * Scripted refusals, failures and exceptions show whether a command goes on, stops or raises, and
 * whether settings it switched are put back. Non-fiscal lines take another path: they reach a
 * printer emulator as packets, which the last test compares byte by byte. Within a test the model
 * is replaced where an earlier run must not influence the next one.
 */
#include "Commands.PrintoutSamples.h"
#include "CommandTestSupport.h"
#include "Common.Windows1250.h"

#include <algorithm>

namespace {

// Spares long literal lists, such as the 255 equal item steps of Receipt255. A count of zero gives
// an empty list.
QStringList Repeated(const char* step, int times)
{
    QStringList steps;
    for (int n = 0; n < times; ++n)
        steps << QLatin1String(step);
    return steps;
}

// Appends the parts in the order given. An empty part adds nothing, which callers use for steps
// that must be absent.
QStringList Joined(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const QStringList& part : parts)
        all << part;
    return all;
}

// The same text is expected when the model itself refuses because e-receipts are off and when a
// queued 1504 does so.
const QString EReceiptsSkipped
    = QStringLiteral("+ WriteEReceiptTransactionID skipped: e-receipts inactive in device (1504)");

} // namespace

// Walks through the receipt commands in one table. After a refused step a command goes on: when
// OpenReceipt is refused with 1002, both items and the closing are still tried, and each is
// reported as a failure.
TEST_F(DemoCommandTest, ReceiptCommandsReportEveryStepOnTheModel)
{
    const QStringList open = { "+ OpenReceipt" };
    // Step names and call names need not agree. Receipt2 reports CloseReceiptEx while the device
    // gets CloseReceiptEx2, Receipt5 reports ReceiptItem for ReceiptItemEx and ReceiptItemEx2, and
    // Receipt11's ReadPrinterInfo calls have no step. Where the call list is empty, only the steps
    // are checked.
    const TCommandCase cases[] = {
        { "Receipt1", nullptr, Joined({ open, Repeated("+ ReceiptItem", 2), { "+ CloseReceipt" } }),
            { "OpenReceipt", "ReceiptItem", "ReceiptItem", "CloseReceipt" } },
        { "Receipt2", nullptr,
            Joined({ open, { EReceiptsSkipped }, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }),
            { "OpenReceipt", "WriteEReceiptTransactionID", "ReceiptItem", "ReceiptItem", "CloseReceiptEx2" } },
        { "Receipt2", [](DemoCommandTest& t) { t.Model().EReceiptsActive = true; },
            Joined({ open, { "+ WriteEReceiptTransactionID" }, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }),
            {} },
        { "Receipt2",
            [](DemoCommandTest& t) {
                // With e-receipts active the model would accept the number, so the skip rests on
                // the queued 1504 alone. The next row queues 1505 instead, which is reported as a
                // failure.
                t.Model().EReceiptsActive = true;
                RefuseNext("WriteEReceiptTransactionID", 1504)(t);
            },
            Joined({ open, { EReceiptsSkipped }, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }), {} },
        { "Receipt2", RefuseNext("WriteEReceiptTransactionID", 1505),
            Joined({ open, { "- WriteEReceiptTransactionID" }, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }),
            {} },
        { "Receipt3", nullptr, Joined({ open, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }), {} },
        { "Receipt4", nullptr, Joined({ open, Repeated("+ ReceiptItem", 3), { "+ CloseReceiptEx" } }), {} },
        { "Receipt5", nullptr, Joined({ open, Repeated("+ ReceiptItem", 7), { "+ CloseReceiptEx" } }),
            { "OpenReceipt", "ReceiptItemEx", "ReceiptItemEx", "ReceiptItemEx", "ReceiptItemEx", "ReceiptItemEx2",
                "ReceiptItemEx2", "ReceiptItemEx2", "CloseReceiptEx2" } },
        { "Receipt6", nullptr,
            { "+ OpenReceipt", "+ ReceiptItem", "+ DepositItem", "+ ReceiptItem", "+ DepositItem", "+ DepositItem",
                "+ CloseReceiptEx" },
            {} },
        { "Receipt7", nullptr, Joined({ open, Repeated("+ DepositItem", 2), { "+ CloseReceipt" } }), {} },
        { "Receipt8", nullptr,
            Joined({ open, Repeated("+ ReceiptItem", 2), Repeated("+ DepositItem", 2), { "+ CloseReceiptEx" } }), {} },
        { "Receipt9", nullptr, Joined({ open, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }), {} },
        { "Receipt10", nullptr,
            Joined({ open, { "+ ReceiptItem" }, Repeated("+ SetReceiptDiscount", 3), { "+ CloseReceiptEx" } }), {} },
        { "Receipt11", nullptr,
            Joined({ open, Repeated("+ ReceiptItem", 3),
                { "+ SetTaxRateDiscount", "+ ReceiptItem", "+ CloseReceiptEx" } }),
            { "OpenReceipt", "ReceiptItem", "ReceiptItem", "ReceiptItem", "ReadPrinterInfo", "SetTaxRateDiscount",
                "ReceiptItem", "ReadPrinterInfo", "CloseReceiptEx2" } },
        { "Receipt12", nullptr,
            { "+ OpenReceipt", "+ ReceiptItem", "+ SetSubtotalDiscount", "+ ReceiptItem", "+ CloseReceiptEx" }, {} },
        { "Receipt13", nullptr,
            Joined({ open, Repeated("+ ReceiptItem", 2), Repeated("+ PaymentItem", 2),
                { "+ PaymentItemEx", "+ CloseReceiptEx" } }),
            {} },
        { "Receipt15", nullptr,
            Joined({ open, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" }, Repeated("+ FooterTextItem", 5),
                { "+ FinalizeReceipt" } }),
            {} },
        { "Receipt16", nullptr, Joined({ open, Repeated("+ PrintReceiptItem", 2), { "+ CloseReceiptEx" } }), {} },
        { "Receipt17", nullptr, Joined({ open, Repeated("+ PrintReceiptItem", 2), { "+ CloseReceiptEx" } }), {} },
        { "Receipt18", nullptr, Joined({ open, Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }), {} },
        { "Receipt19", nullptr,
            Joined({ open, Repeated("+ ReceiptItem", 2), { "+ PrintCustomerIdentifier", "+ CloseReceiptEx" } }), {} },
        { "Receipt20", nullptr,
            Joined({ open, Repeated("+ PrintReceiptItem", 3), { "+ PrintCustomerIdentifier", "+ CloseReceiptEx" } }),
            {} },
        { "Receipt255", nullptr, Joined({ open, Repeated("+ ReceiptItem", 255), { "+ CloseReceipt" } }), {} },
        { "Advance", nullptr,
            { "+ OpenReceipt", "+ ReceiptItem", "+ Advance", "+ CloseReceiptEx2", "+ FinalizeReceipt",
                "+ ReadLastReceiptSummary\r\nItemsCount: 1\r\nTotal: 761.0000" },
            {} },
        { "Advance", RefuseNext("ReadLastReceiptSummary", 1),
            { "+ OpenReceipt", "+ ReceiptItem", "+ Advance", "+ CloseReceiptEx2", "+ FinalizeReceipt",
                "- ReadLastReceiptSummary" },
            {} },
        { "AbortedReceipt", nullptr, { "+ OpenReceipt", "+ ReceiptItem", "+ AbortReceipt" }, {} },
        { "AdditionalLines", nullptr,
            Joined({ open, Repeated("+ ReceiptItem", 2), { "+ CloseReceipt" }, open, { EReceiptsSkipped },
                Repeated("+ ReceiptItem", 2), { "+ CloseReceiptEx" } }),
            {} },
        { "ReadLastReceipt1", nullptr, { "+ ReadLastReceipt\r\nItemsCount: 0\r\nTotal: 0.0000" },
            { "ReadLastReceipt" } },
        { "ReadLastReceipt1", RefuseNext("ReadLastReceipt", 1), { "- ReadLastReceipt" }, {} },
        // A refused step is reported and the command goes on.
        { "Receipt1", RefuseNext("OpenReceipt", 1002),
            Joined({ { "- OpenReceipt" }, Repeated("- ReceiptItem", 2), { "- CloseReceipt" } }), {} },
    };
    RunCommandCases(*this, cases);
}

// Step texts do not show amounts, so this compares the totals the model added up per tax rate with
// sums worked out by hand.
TEST_F(DemoCommandTest, ReceiptTotalsAgreeWithTheirLinesOnTheModel)
{
    struct
    {
        const char* Command;
        // The three totals stand for indexes 0, 1 and 2 of SaleTotals; a rate without sales is
        // expected to be exactly zero.
        double TotalA;
        double TotalB;
        double TotalC;
    } cases[] = {
        // Discounts and surcharges of the lines: 61.15 + 17.95 + 7.15 = 86.25.
        { "Receipt5", 61.15, 17.95, 7.15 },
        // 24.24 less 10 % in rate A, and 5.43 in C: the closing's 27.25.
        { "Receipt11", 21.82, 0, 5.43 },
        { "Receipt20", 391.36, 0, 0 },
        { "Advance", 761.00, 0, 0 },
        { "Receipt4", 31.75, 0, 0 },
    };
    for (const auto& c : cases) {
        // A new model for each command, so the totals hold only this command's sales.
        Model() = TZelkDeviceModel();
        Run(QLatin1String(c.Command));
        // The expected double is converted to TCurrency first, which avoids comparing binary
        // fractions such as 61.15 directly.
        EXPECT_EQ(Model().SaleTotals[0], TCurrency::FromDouble(c.TotalA)) << c.Command;
        EXPECT_EQ(Model().SaleTotals[1], TCurrency::FromDouble(c.TotalB)) << c.Command;
        EXPECT_EQ(Model().SaleTotals[2], TCurrency::FromDouble(c.TotalC)) << c.Command;
        // A command that ended with the receipt still open could have the right totals and yet not
        // be finished.
        EXPECT_FALSE(Model().ReceiptOpen()) << c.Command;
    }
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("Receipt11"));
    EXPECT_TRUE(
        Call(QStringLiteral("SetTaxRateDiscount"))
            .startsWith(QStringLiteral("SetTaxRateDiscount(TaxRateName=\"A\", TaxRateSale=24.24, DiscountType=0, "
                                       "DiscountValue=10, DiscountNameType=16, DiscountName=\"w stawce A\")")));
    // The discount is taken from the 24.24 sold so far: 10 % is 2.42, which leaves 21.82. Adding
    // the later 5.43 gives the 27.25 declared at closing.
    EXPECT_TRUE(Call(QStringLiteral("CloseReceiptEx2")).contains(QStringLiteral("Value=27.2500")));
}

// The commands run one after another on the same model on purpose, since the test is about texts
// that outlast a receipt.
TEST_F(DemoCommandTest, ReceiptTextSectionsStayForLaterReceipts)
{
    Run(QStringLiteral("Receipt1"));
    // value(0) gives an empty string when there is no section, so a missing footer fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(Model().PrintedFooterTxtSections().value(0),
        QStringLiteral("Serdecznie zapraszamy\r\ndo częstego odwiedzania\r\nsieci naszych sklepów"));
    Run(QStringLiteral("Receipt2"));
    // The empty first entry is part of the expectation: the texts are at indexes 1 and 2.
    EXPECT_EQ(Model().PrintedCashierTxtSections(),
        QStringList({ QString(), QStringLiteral("Jan Przykładowy"), QStringLiteral("Kasa 1") }));
    EXPECT_EQ(Model().PrintedFooterTxtSections().value(0),
        QStringLiteral("Serdecznie zapraszamy\r\ndo częstego odwiedzania\r\nsieci naszych sklepów"));
    Run(QStringLiteral("Receipt15"));
    // Read from the window's FP object and not from the model, so this checks the text held on the
    // program's side.
    EXPECT_EQ(Window->FP.CashierTxtSections(0), QStringLiteral("111  NIP nabywcy: 987-654-32-10"));
}

// Receipt14 depends on two options. Option 38 is written only if it is not yet "1", and option 82
// only if the device has it. Each one that was changed is put back after the receipt.
TEST_F(DemoCommandTest, Receipt14SwitchesTheChangeControlAndTheRateOnlyWhenItMustAndPutsThemBack)
{
    const TCommandCase cases[] = {
        // Change control on, no option 82: the switch and its restore only.
        { "Receipt14", nullptr,
            { "+ ReadOption", "+ WriteOption", "+ OpenReceipt", "+ ReceiptItem", "+ ReceiptItem", "+ PaymentCashEUR",
                "+ CloseReceiptEx", "+ WriteOption" },
            { "ReadOption", "WriteOption", "ReadOption", "OpenReceipt", "ReceiptItem", "ReceiptItem", "PaymentCashEUR",
                "CloseReceiptEx2", "WriteOption" } },
        // Change control already off; a rate to set and put back.
        { "Receipt14",
            [](DemoCommandTest& t) {
                // With option 38 already "1" the first write is skipped, so the steps show only
                // the change of rate from 4.5 to 4 and its restore.
                t.Model().Options.insert(38, QStringLiteral("1"));
                t.Model().Options.insert(82, QStringLiteral("4.50000000"));
            },
            { "+ ReadOption", "+ WriteOption(82, 4.00000000)", "+ OpenReceipt", "+ ReceiptItem", "+ ReceiptItem",
                "+ PaymentCashEUR", "+ CloseReceiptEx", "+ WriteOption(82, 4.50000000) - restore" },
            {} },
        // A rate the device does not take is not put back.
        { "Receipt14",
            [](DemoCommandTest& t) {
                t.Model().Options.insert(38, QStringLiteral("1"));
                t.Model().Options.insert(82, QStringLiteral("4.50000000"));
                // The refusal falls on the first WriteOption. That is the write of option 82 only
                // because option 38 is already "1"; otherwise it would hit the other switch.
                t.Script().Queue(QStringLiteral("WriteOption"), TScriptedZelkDevice::Refusal(4, "Odmowa"));
            },
            { "+ ReadOption", "- WriteOption(82, 4.00000000)", "+ OpenReceipt", "+ ReceiptItem", "+ ReceiptItem",
                "+ PaymentCashEUR", "+ CloseReceiptEx" },
            {} },
    };
    RunCommandCases(*this, cases);
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("Receipt14"));
    // The default model has "0" here, and the same value is expected again after the command has
    // written the option twice.
    EXPECT_EQ(Model().Options.value(38).toString(), QStringLiteral("0"));
    // At a rate of 4, the 20 EUR paid exceed the total of 10.6 EUR by 9.4 EUR, or 37.6. Five EUR
    // given back cover 20 of that, which leaves Rest=17.6.
    EXPECT_EQ(Call(QStringLiteral("PaymentCashEUR")),
        QStringLiteral("PaymentCashEUR(EURExchangeRate=4, EURReceiptTotal=10.6, EURCash=20, EURRest=5, Rest=17.6)"));
}

// Receipt21 reads the printer info before and after the receipt and reports a last step "Receipt"
// on the comparison. That step can fail although every device call succeeded.
TEST_F(DemoCommandTest, Receipt21ChecksThatATotalGrewAndPutsAutoRefreshBack)
{
    const TCommandCase cases[] = {
        { "Receipt21", nullptr,
            { "+ ReadPrinterInfo", "+ OpenReceipt", "+ PrintReceiptItem", "+ PrintReceiptItem", "+ PrintReceiptItem",
                "+ PrintCustomerIdentifier", "+ CloseReceiptEx", "+ ReadPrinterInfo", "+ Receipt" },
            {} },
        { "Receipt21",
            [](DemoCommandTest& t) {
                // The first read comes from the model and the second succeeds without any values,
                // so no growth can be seen and only the final "Receipt" step fails.
                t.Script().QueueModelled(QStringLiteral("ReadPrinterInfo"));
                t.Script().Queue(QStringLiteral("ReadPrinterInfo"), TScriptedZelkDevice::Success());
            },
            { "+ ReadPrinterInfo", "+ OpenReceipt", "+ PrintReceiptItem", "+ PrintReceiptItem", "+ PrintReceiptItem",
                "+ PrintCustomerIdentifier", "+ CloseReceiptEx", "+ ReadPrinterInfo", "- Receipt" },
            {} },
    };
    RunCommandCases(*this, cases);

    // An unreadable device: one failure, then the command ends by an
    // exception; no receipt is opened and AutoRefresh is not touched.
    Model() = TZelkDeviceModel();
    Script().Queue(QStringLiteral("ReadPrinterInfo"), TScriptedZelkDevice::Failure(2));
    EXPECT_THROW(Run(QStringLiteral("Receipt21")), Exception);
    // Run returns nothing when it throws, so the steps reported up to then are taken from the
    // fixture's Steps.
    EXPECT_EQ(Steps, QStringList({ QStringLiteral("- ReadPrinterInfo") }));
    EXPECT_EQ(Calls(), QStringList({ QStringLiteral("ReadPrinterInfo") }));
    EXPECT_TRUE(Window->FP.AutoRefresh());

    // A raise inside the block: AutoRefresh is on again.
    Model() = TZelkDeviceModel();
    // The first item goes to the model so that the exception comes at the second one, when the
    // receipt is already open and AutoRefresh has something to be restored from.
    Script().QueueModelled(QStringLiteral("PrintReceiptItem"));
    Script().Queue(QStringLiteral("PrintReceiptItem"), TScriptedZelkDevice::Raising(QStringLiteral("boom")));
    EXPECT_THROW(Run(QStringLiteral("Receipt21")), EZelkFiscalPrinter);
    EXPECT_TRUE(Window->FP.AutoRefresh());
}

// Receipt22 registers one item for each byte from 32 to 255 and then aborts the receipt. Code 16
// counts as a refused name and leads to a second try with a replacement name; another code is an
// ordinary failure.
TEST_F(DemoCommandTest, Receipt22TriesEveryCharacterAndReplacesTheNamesTheDeviceRefuses)
{
    QStringList steps = Run(QStringLiteral("Receipt22"));
    // One opening, 256 - 32 = 224 items and one abort make 226 steps. It is an ASSERT because
    // fixed positions are read below.
    ASSERT_EQ(steps.size(), 226);
    EXPECT_EQ(steps.at(1), QStringLiteral("+ ReceiptItem 32: accepted"));
    EXPECT_EQ(steps.last(), QStringLiteral("+ AbortReceipt (224 items registered)"));
    // Names carry the character of the byte in Windows-1250.
    EXPECT_EQ(Call(QStringLiteral("ReceiptItem"), 0),
        QStringLiteral("ReceiptItem(Name=\" 32:  \", PTU=\"A\", Price=1.0000, Quantity=1, Unit=\"\", Value=1.0000)"));
    // Without refusals there is one call per byte, so a byte's call index is the byte minus 32:
    // byte 200 has index 168.
    EXPECT_TRUE(
        Call(QStringLiteral("ReceiptItem"), 200 - 32).startsWith(QStringLiteral("ReceiptItem(Name=\"200: Č\"")));
    // Windows-1250 assigns no character to byte 0x98. The name is expected to carry the control
    // character U+0098, so the byte is neither dropped nor replaced.
    EXPECT_TRUE(
        Call(QStringLiteral("ReceiptItem"), 0x98 - 32).startsWith(QStringLiteral("ReceiptItem(Name=\"152: \u0098\"")));
    EXPECT_FALSE(Model().ReceiptOpen());

    // 33 refused as a name (its replacement registered), 34 refused
    // otherwise, 35's replacement refused too.
    const auto refuse = [this](int nativeError) {
        Script().Queue(QStringLiteral("ReceiptItem"), TScriptedZelkDevice::Refusal(nativeError, "Odmowa"));
    };
    // Every attempt takes one entry, replacements included: 32 goes to the model, 33 gets 16 and
    // its replacement goes to the model, 34 gets 26, and 35 gets 16 twice. From 36 on the queue is
    // empty and the model answers.
    Script().QueueModelled(QStringLiteral("ReceiptItem"));
    refuse(16);
    Script().QueueModelled(QStringLiteral("ReceiptItem"));
    refuse(26);
    refuse(16);
    refuse(16);
    steps = Run(QStringLiteral("Receipt22"));
    // The replacement tries for 33 and 35 add two steps to the 226.
    ASSERT_EQ(steps.size(), 228);
    EXPECT_EQ(steps.mid(1, 7),
        QStringList({ "+ ReceiptItem 32: accepted", "+ ReceiptItem 33: rejected by device (Odmowa (16))",
            "+ ReceiptItem 33: \"Not allowed\" line", "- ReceiptItem 34",
            "+ ReceiptItem 35: rejected by device (Odmowa (16))", "- ReceiptItem 35: \"Not allowed\" line",
            "+ ReceiptItem 36: accepted" }));
    // Call 0 is byte 32 and call 1 the refused name of 33, so call 2 is its replacement. Cutting
    // at the first comma leaves only the name.
    EXPECT_EQ(Call(QStringLiteral("ReceiptItem"), 2).section(QLatin1Char(','), 0, 0),
        QStringLiteral("ReceiptItem(Name=\" 33: Not allowed\""));
    // Of the 224 bytes, 34 and 35 end without an item, which leaves 222. Byte 33 counts because
    // its replacement was registered.
    EXPECT_EQ(steps.last(), QStringLiteral("+ AbortReceipt (222 items registered)"));
}

// The summary decides which lists are read afterwards. Unlike the receipt commands, this one stops
// at the first refused read.
TEST_F(DemoCommandTest, ReadLastReceipt2ReadsOnlyTheListsTheReceiptHas)
{
    // A setup can run another receipt command to give the device a last receipt. Its steps and
    // calls are not part of what is compared: the lists hold only those of ReadLastReceipt2.
    // Receipt6 has two items and three deposits, which the summary must show.
    const TCommandCase cases[] = {
        { "ReadLastReceipt2", [](DemoCommandTest& t) { t.Run(QStringLiteral("Receipt6")); },
            { "+ ReadLastReceiptSummary\r\nItemsCount: 2\r\nDepositsCount: 3*",
                "+ ReadLastReceiptItems\r\n1 Name: Piwo*", "+ ReadLastReceiptDeposits\r\n1 DepositType: 0*",
                "+ ReadLastReceiptPaymentForms\r\n1 AmountType: 0*" },
            { "ReadLastReceiptSummary", "ReadLastReceiptItems", "ReadLastReceiptDeposits",
                "ReadLastReceiptPaymentForms" } },
        // No deposits: none read.
        { "ReadLastReceipt2", [](DemoCommandTest& t) { t.Run(QStringLiteral("Receipt2")); },
            { "+ ReadLastReceiptSummary*", "+ ReadLastReceiptItems*", "+ ReadLastReceiptPaymentForms*" },
            { "ReadLastReceiptSummary", "ReadLastReceiptItems", "ReadLastReceiptPaymentForms" } },
        { "ReadLastReceipt2", RefuseNext("ReadLastReceiptSummary", 1), { "- ReadLastReceiptSummary" },
            { "ReadLastReceiptSummary" } },
        { "ReadLastReceipt2",
            [](DemoCommandTest& t) {
                // Receipt6 has deposits as well, so their absence from the expected calls shows
                // that reading ended with the refused items.
                t.Run(QStringLiteral("Receipt6"));
                t.Script().Queue(QStringLiteral("ReadLastReceiptItems"), TScriptedZelkDevice::Refusal(1, "Odmowa"));
            },
            { "+ ReadLastReceiptSummary*", "- ReadLastReceiptItems" },
            { "ReadLastReceiptSummary", "ReadLastReceiptItems" } },
    };
    RunCommandCases(*this, cases);
}

namespace {

// Reported also when no write was needed, so the step alone does not tell whether the option was
// changed; the call list does.
const QString CodePageSelected = QStringLiteral("+ PC input code page = Windows-1250 (option 91)");

// Fixes the order: the code page is dealt with after the fiscal part is closed and before
// FinalizeReceipt, and the restore comes last. An empty restore list means that such a step must
// not appear.
QStringList ReceiptWithNonFiscalPartSteps(const QStringList& codePage, const QStringList& restore)
{
    return Joined({ { "+ OpenReceipt", EReceiptsSkipped }, Repeated("+ PrintReceiptItem", 2), { "+ CloseReceiptEx2" },
        codePage, { "+ FinalizeReceipt" }, restore });
}

} // namespace

// Option 91 is read first and written only if it does not already select Windows-1250. The restore
// depends on that write having succeeded, so neither a refused switch nor an untouched option is
// followed by one.
TEST_F(DemoCommandTest, TheReceiptWithANonFiscalPartSwitchesTheCodePageOnlyWhenItMustAndPutsItBack)
{
    const TCommandCase cases[] = {
        { "ReceiptWithNonFiscalPart", nullptr,
            ReceiptWithNonFiscalPartSteps({ CodePageSelected }, { "+ PC input code page restored (option 91 = 0)" }),
            { "ReadVersion", "OpenReceipt", "WriteEReceiptTransactionID", "PrintReceiptItem", "PrintReceiptItem",
                "CloseReceiptEx2", "ReadOption", "WriteOption", "FinalizeReceipt", "WriteOption" } },
        // Windows-1250 already, blanks around: neither a write nor a restore.
        { "ReceiptWithNonFiscalPart", [](DemoCommandTest& t) { t.Model().Options.insert(91, QStringLiteral(" 1 ")); },
            ReceiptWithNonFiscalPartSteps({ CodePageSelected }, {}),
            { "ReadVersion", "OpenReceipt", "WriteEReceiptTransactionID", "PrintReceiptItem", "PrintReceiptItem",
                "CloseReceiptEx2", "ReadOption", "FinalizeReceipt" } },
        // A device without the option.
        { "ReceiptWithNonFiscalPart", [](DemoCommandTest& t) { t.Model().Options.remove(91); },
            ReceiptWithNonFiscalPartSteps({ CodePageSelected }, {}), {} },
        // A switch refused: reported, nothing to restore.
        { "ReceiptWithNonFiscalPart", RefuseNext("WriteOption", 4),
            ReceiptWithNonFiscalPartSteps({ "- PC input code page = Windows-1250 (option 91)" }, {}), {} },
        // A restore refused is a failure.
        { "ReceiptWithNonFiscalPart",
            [](DemoCommandTest& t) {
                // A value other than the default shows that the restore uses what was read and not
                // a fixed 0.
                t.Model().Options.insert(91, QStringLiteral("2"));
                // The switch is the first write and has to succeed, or there would be no restore
                // to refuse. This entry passes it to the model, and the refusal then meets the
                // second write.
                t.Script().QueueModelled(QStringLiteral("WriteOption"));
                RefuseNext("WriteOption", 4)(t);
            },
            ReceiptWithNonFiscalPartSteps({ CodePageSelected }, { "- PC input code page restored (option 91 = 2)" }),
            {} },
    };
    RunCommandCases(*this, cases);

    Model() = TZelkDeviceModel();
    Model().Options.insert(91, QStringLiteral("2"));
    Run(QStringLiteral("ReceiptWithNonFiscalPart"));
    EXPECT_EQ(Call(QStringLiteral("WriteOption"), 0), QStringLiteral("WriteOption(Index=91, Value=1)"));
    // The switch sends the number 1, while the restore sends the text exactly as it was read,
    // hence the quotes.
    EXPECT_EQ(Call(QStringLiteral("WriteOption"), 1), QStringLiteral("WriteOption(Index=91, Value=\"2\")"));
    EXPECT_EQ(Model().Options.value(91).toString(), QStringLiteral("2"));
    EXPECT_FALSE(Model().ReceiptOpen());
    EXPECT_TRUE(Call(QStringLiteral("CloseReceiptEx2")).contains(QStringLiteral("EndType=3")));
    EXPECT_TRUE(Call(QStringLiteral("PrintReceiptItem"), 1).contains(QStringLiteral("Code=#123456789012345678")));

    // A step that raises after the switch: the code page comes back all the
    // same.
    Model() = TZelkDeviceModel();
    Model().Options.insert(91, QStringLiteral("0"));
    // FinalizeReceipt comes after the switch, so the exception leaves the command while option 91
    // is changed.
    Script().Queue(QStringLiteral("FinalizeReceipt"), TScriptedZelkDevice::Raising(QStringLiteral("boom")));
    EXPECT_THROW(Run(QStringLiteral("ReceiptWithNonFiscalPart")), EZelkFiscalPrinter);
    EXPECT_EQ(Model().Options.value(91).toString(), QStringLiteral("0"));
    // The restore is also reported on the way out through the exception, after which Run has no
    // result to return.
    EXPECT_EQ(Steps.last(), QStringLiteral("+ PC input code page restored (option 91 = 0)"));
}

// Checks the bytes of the non-fiscal lines as the emulator received them. The positions used below
// depend on the full sequence, so a line added to the printout moves every index after it.
TEST_F(DemoCommandTest, TheNonFiscalPartReachesThePrinterAsExactLinePackets)
{
    // The eight steps are the opening, the e-receipt skip, two items, the closing, the code page,
    // FinalizeReceipt and the restore.
    ASSERT_EQ(Run(QStringLiteral("ReceiptWithNonFiscalPart")).size(), 8);
    // Waits until the emulator has received the packets before the list is taken. The exact size
    // is checked separately, so surplus packets fail as well.
    ASSERT_TRUE(Printer.WaitForRequests(166));
    std::vector<TEmulatorRequest> requests = Printer.Requests();
    ASSERT_EQ(requests.size(), 166U);
    for (size_t index = 0; index < requests.size(); ++index) {
        EXPECT_EQ(requests[index].Kind, TEmulatorRequest::TKind::Frame) << index;
        EXPECT_TRUE(requests[index].HasValidCheck) << index;
        // Every packet must start with one of two command numbers; the barcode is the one looked
        // up below under 254.
        EXPECT_TRUE(requests[index].Payload.startsWith("200;") || requests[index].Payload.startsWith("254;")) << index;
        EXPECT_TRUE(requests[index].Payload.endsWith('\r')) << index;
    }
    // The literals are Unicode while the packets hold Windows-1250 bytes, so texts with Polish
    // letters must be encoded first. Expectations in plain ASCII are given as bytes directly.
    const auto payload = [](const QString& text) { return Common::Windows1250::Encode(text); };
    // Bold and centred, all seven fields written, Polish in Windows-1250.
    EXPECT_EQ(requests[0].Payload, payload(QStringLiteral("200;1;1;0;0;1;1$wPRZYKŁAD DRUKOWANIA\r")));
    EXPECT_EQ(requests[2].Payload, payload(QStringLiteral("200;255;0;0;0;0;0$w\r")));
    // Counts packets equal to the whole text. A packet that differs in a single field is not
    // counted.
    const auto found = [&requests](const QByteArray& wanted) {
        return std::count_if(
            requests.begin(), requests.end(), [&wanted](const TEmulatorRequest& r) { return r.Payload == wanted; });
    };
    // The empty inverse line, the barcode and the tables' drawn rows.
    EXPECT_EQ(found("200;255;0;1;0;0;8$w\r"), 3);
    EXPECT_EQ(found("254;1;0;0;0;0;0$w123456789012345678\r"), 1);
    EXPECT_EQ(found("200;249;0;0;0;0;0$whttps://www.example.com/drukarki-fiskalne\r"), 1);
    EXPECT_EQ(found("200;250;0;0;0;0;0$w10\r"), 1);
    // The border bytes are compared as raw values, since they are not readable text. The payload
    // is printed on failure to make a shifted index easy to see.
    EXPECT_TRUE(requests[76].Payload.startsWith(QByteArray("200;1;0;0;0;0;0$w\x01\x19\x19\x02")))
        << requests[76].Payload.toStdString();
    EXPECT_TRUE(requests[94].Payload.startsWith(QByteArray("200;1;0;0;2;0;0$w\x01") + QByteArray(6, '\x19') + "\x02"))
        << requests[94].Payload.toStdString();
    // Not a picture-font device: the pictures in the small font, line id 1.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                  [](const TEmulatorRequest& r) { return r.Payload.startsWith("200;9;"); }),
        0);
    // The expected line comes from the sample data itself, so changing the picture does not
    // require changing this text.
    EXPECT_EQ(requests[115].Payload,
        payload(QStringLiteral("200;1;0;0;2;0;0$w") + QString::fromUtf8(Commands::PrintoutSamples::FirstPicture[0])
            + QLatin1Char('\r')));

    // A ROKTA draws them with its picture font.
    Model() = TZelkDeviceModel();
    Model().DeviceName = QStringLiteral("rokta online");
    Run(QStringLiteral("ReceiptWithNonFiscalPart"));
    // The emulator still holds the packets of the first run, so the wait is for both runs
    // together, 332.
    ASSERT_TRUE(Printer.WaitForRequests(2 * 166));
    requests = Printer.Requests();
    // Drops the first run's 166 packets, which leaves only those of the changed device for the
    // count.
    requests.erase(requests.begin(), requests.begin() + 166);
    // On this device 47 lines, 28 and 19, are expected with line id 9, where the first run had
    // none.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                  [](const TEmulatorRequest& r) { return r.Payload.startsWith("200;9;0;0;2;0;0$w"); }),
        28 + 19);
}
