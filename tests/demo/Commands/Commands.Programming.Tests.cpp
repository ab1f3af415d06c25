/*
 * Runs the demo's programming commands against a scripted device model and compares the steps they
 * report with those expected. A step begins with "+" when it succeeded or met an expected refusal
 * and with "-" when it failed. Setups change the model or queue scripted answers before the
 * command runs, and the queued answers are handed out in the order of the calls to the named
 * method. After a run the tests can also look at the recorded calls, their arguments and the state
 * left in the model.
 */
#include "CommandTestSupport.h"

namespace {

// The receipt printed after each trial value of option 39, so WriteOption's expected list holds it
// twice.
const QStringList QRReceiptSteps = { "+ OpenReceipt", "+ ReceiptItem", "+ ReceiptItem", "+ CloseReceiptEx" };

// Joins the lists in argument order, which lets named lists and braced literals stand side by side
// in one expectation.
QStringList Concat(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const QStringList& part : parts)
        all << part;
    return all;
}

} // namespace

// Which error code counts as an expected refusal depends on the command. Code 82 is a skip for
// ProgramIDNo and ProgramHeader but a failure for ProgramTaxRatesNew, while 1020 is a skip for
// ProgramTaxRatesNew and a failure for ProgramHeader.
TEST_F(DemoCommandTest, ProgrammingCommandsPassOnExpectedRefusalsAndFailOnOthers)
{
    // The default model is fiscalized and refuses ProgramIDNo with 82, so this has to run before
    // the command for the call to succeed.
    const auto notFiscal = [](DemoCommandTest& t) { t.Model().Fiscal = false; };
    // The method set and the name read back are separate parameters because a scripted read can
    // answer with something other than what was set.
    const auto receiptSteps = [](const char* method, const char* read) {
        return QStringList { QStringLiteral("+ SetDiscountCalculationMethod(%1)").arg(QLatin1String(method)),
            QStringLiteral("+ ReadDiscountCalculationMethod: %1").arg(QLatin1String(read)), "+ OpenReceipt",
            "+ ReceiptItem", "+ CloseReceipt" };
    };
    // Each row gives the command, an optional setup, the expected steps and the expected device
    // calls. An empty call list leaves the calls unchecked, whereas an empty step list is a real
    // expectation, as for the unreadable clock. A step ending in "*" is compared only up to that
    // point.
    const TCommandCase cases[] = {
        { "ProgramIDNo", nullptr, { "+ ProgramIDNo skipped: not allowed on a fiscalized device (82)" },
            { "ProgramIDNo" } },
        { "ProgramIDNo", notFiscal, { "+ ProgramIDNo" }, { "ProgramIDNo" } },
        { "ProgramIDNo", RefuseNext("ProgramIDNo", 83), { "- ProgramIDNo" }, { "ProgramIDNo" } },
        { "ProgramIDNo",
            [](DemoCommandTest& t) {
                // On a device that is not fiscalized the model would accept the number, so the
                // skip can come only from the queued 82. The command therefore judges by the code
                // returned.
                t.Model().Fiscal = false;
                // RefuseNext only builds a setup function. It has to be called with the fixture
                // here, or nothing would be queued.
                RefuseNext("ProgramIDNo", 82)(t);
            },
            { "+ ProgramIDNo skipped: not allowed on a fiscalized device (82)" }, {} },
        { "ProgramHeader", nullptr,
            { "+ ProgramHeader skipped: legacy $f not allowed on a fiscalized device, use ProgramPrintoutHeader (82)" },
            { "ProgramHeader" } },
        { "ProgramHeader", RefuseNext("ProgramHeader", 1020), { "- ProgramHeader" }, { "ProgramHeader" } },
        { "ProgramPrintoutHeader", nullptr, { "+ ProgramPrintoutHeader" }, { "ProgramPrintoutHeader" } },
        { "ProgramClock", nullptr, { "+ ProgramClock" }, { "ReadClock", "ProgramClock" } },
        // An unreadable clock writes nothing and says nothing.
        { "ProgramClock", RefuseNext("ReadClock", 1), {}, { "ReadClock" } },
        { "SyncClocks", nullptr, { "+ SyncClocks" }, { "SyncClocks" } },
        { "ProgramTaxRates", nullptr, { "+ ProgramTaxRates" }, { "ProgramTaxRates" } },
        { "ProgramTaxRatesNew", nullptr,
            { "+ ProgramTaxRatesNew skipped: identical tax rates already programmed (1020)" },
            { "ProgramTaxRatesNew" } },
        { "ProgramTaxRatesNew", [](DemoCommandTest& t) { t.Model().TaxRates[1] = 7; }, { "+ ProgramTaxRatesNew" },
            { "ProgramTaxRatesNew" } },
        { "ProgramTaxRatesNew", RefuseNext("ProgramTaxRatesNew", 82), { "- ProgramTaxRatesNew" }, {} },
        { "ProgramTaxRatesNew",
            [](DemoCommandTest& t) {
                // A changed rate makes the model accept the programming, as the row with this
                // change alone shows, so the skip expected here rests on the queued 1020.
                t.Model().TaxRates[1] = 7;
                RefuseNext("ProgramTaxRatesNew", 1020)(t);
            },
            { "+ ProgramTaxRatesNew skipped: identical tax rates already programmed (1020)" }, {} },
        { "PrepareTaxRatesProgramming", RefuseNext("PrepareTaxRatesProgramming", 1),
            { "- PrepareTaxRatesProgramming", "+ PrepareTaxRatesProgramming" },
            { "PrepareTaxRatesProgramming", "PrepareTaxRatesProgramming" } },
        { "PrepareCurrencyChange", nullptr, { "+ PrepareCurrencyChange" }, { "PrepareCurrencyChange" } },
        { "SelectCurrencyRecountPrintMode", nullptr, { "+ SelectCurrencyRecountPrintMode" },
            { "SelectCurrencyRecountPrintMode" } },
        { "SelectCurrencyRecountPrintMode", RefuseNext("SelectCurrencyRecountPrintMode", 4),
            { "+ SelectCurrencyRecountPrintMode skipped: print mode 3 (defined currency) rejected by this device (4)" },
            {} },
        { "SelectCurrencyRecountPrintMode", RefuseNext("SelectCurrencyRecountPrintMode", 5),
            { "- SelectCurrencyRecountPrintMode" }, {} },
        { "DiscountCalculationMethods", nullptr,
            Concat({ receiptSteps("zfpcmIndirect", "zfpcmIndirect method"),
                receiptSteps("zfpcmDirect", "zfpcmDirect method") }),
            {} },
        { "DiscountCalculationMethods",
            [](DemoCommandTest& t) {
                // The command reads the method once after each of its two sets. The first read
                // gets the value 2, which is reported as an unknown method though the read itself
                // succeeds.
                t.Script().Queue(QStringLiteral("ReadDiscountCalculationMethod"),
                    TScriptedZelkDevice::Success({ { QStringLiteral("Method"), 2 } }));
                // This second entry meets the read after zfpcmDirect. The failed read does not
                // stop the command, so the receipt's three steps still follow it.
                t.Script().Queue(
                    QStringLiteral("ReadDiscountCalculationMethod"), TScriptedZelkDevice::Refusal(1, "Odmowa"));
            },
            Concat({ receiptSteps("zfpcmIndirect", "unkonown method"),
                { "+ SetDiscountCalculationMethod(zfpcmDirect)", "- ReadDiscountCalculationMethod", "+ OpenReceipt",
                    "+ ReceiptItem", "+ CloseReceipt" } }),
            {} },
        { "ConfirmServiceInspection", nullptr, { "+ ConfirmServiceInspection" }, { "ConfirmServiceInspection" } },
        { "WriteOptions", nullptr, { "+ CashBalanceReport", "+ CashBalanceReport" },
            { "WriteOptions", "CashBalanceReport", "WriteOptions", "CashBalanceReport" } },
        { "WriteOptions", RefuseNext("WriteOptions", 1), { "- WriteOptions" }, { "WriteOptions" } },
        { "WriteOptions", RefuseNext("CashBalanceReport", 1), { "- CashBalanceReport" },
            { "WriteOptions", "CashBalanceReport" } },
        { "ReadOptions", nullptr, { "+ ReadOptions\r\nOption 2: 0\r\nOption 3: 0\r\n*" }, { "ReadOptions" } },
        { "ReadOption", nullptr, { "+ ReadOption 39\r\nIndex: 39\r\nValue: 0" }, { "ReadOption" } },
        { "ReadOption", RefuseNext("ReadOption", 1), { "- ReadOption 39" }, { "ReadOption" } },
        { "SetDefaultCodePages",
            [](DemoCommandTest& t) {
                // Values other than 0 make the reset visible: 91=1 and 92=2 are read before it, 0
                // and 0 after it, which gives the five calls listed.
                t.Model().Options.insert(91, 1);
                t.Model().Options.insert(92, 2);
            },
            { "+ SetDefaultCodePages\r\nbefore: 91=1 92=2\r\nafter:  91=0 92=0" },
            { "ReadOption", "ReadOption", "SetDefaultCodePages", "ReadOption", "ReadOption" } },
        { "SetDefaultCodePages",
            [](DemoCommandTest& t) {
                // Lets the first read, of option 91, reach the model so that the failure queued
                // next falls on option 92, shown as "?". The two reads after the reset find no
                // entry left and are answered by the model.
                t.Script().QueueModelled(QStringLiteral("ReadOption"));
                t.Script().Queue(QStringLiteral("ReadOption"), TScriptedZelkDevice::Failure(3));
                // The refused reset turns the step into a failure, yet the values before and after
                // it are still listed.
                t.Script().Queue(QStringLiteral("SetDefaultCodePages"), TScriptedZelkDevice::Refusal(1, "Odmowa"));
            },
            { "- SetDefaultCodePages\r\nbefore: 91=0 92=?\r\nafter:  91=0 92=0" }, {} },
        { "WriteUSBSettings", nullptr,
            { "+ WriteUSBSettings skipped: no USB settings configured in device (all zero)" }, { "ReadUSBSettings" } },
        { "WriteUSBSettings", [](DemoCommandTest& t) { t.Model().USBModem.PID = QStringLiteral("0A21"); },
            { "+ WriteUSBSettings" }, { "ReadUSBSettings", "WriteUSBSettings" } },
        { "WriteUSBSettings", RefuseNext("ReadUSBSettings", 1), { "- ReadUSBSettings" }, { "ReadUSBSettings" } },
    };
    // Rows do not inherit state: one clears Fiscal, and a later ProgramHeader row without a setup
    // again meets a fiscalized device.
    RunCommandCases(*this, cases);
}

// Compares the arguments sent, which the step texts do not show. Call gives a recorded call as
// text, with its argument names and with strings in quotes.
TEST_F(DemoCommandTest, ProgrammingCommandsSendTheDemonstrationValues)
{
    Run(QStringLiteral("ProgramTaxRates"));
    EXPECT_EQ(Call(QStringLiteral("ProgramTaxRates")),
        QStringLiteral("ProgramTaxRates(Rates=[23, 8, 0, 5, 3, -1, -2, -1, -1, -1])"));
    Run(QStringLiteral("ProgramIDNo"));
    EXPECT_EQ(Call(QStringLiteral("ProgramIDNo")),
        QStringLiteral("ProgramIDNo(IDNo=\"123-456-78-90\", Index=0, Options=0, Text=\"\")"));
    Run(QStringLiteral("ConfirmServiceInspection"));
    EXPECT_EQ(Call(QStringLiteral("ConfirmServiceInspection")),
        QStringLiteral("ConfirmServiceInspection(ServicemanID=\"KMZ123\")"));
    Run(QStringLiteral("PrepareTaxRatesProgramming"));
    // Two calls are made and their order counts: Mode=0 first, then Mode=1. Only the beginning is
    // compared, so the remaining arguments are left open.
    EXPECT_TRUE(Call(QStringLiteral("PrepareTaxRatesProgramming"), 0)
                    .startsWith(QStringLiteral("PrepareTaxRatesProgramming(Mode=0,")));
    EXPECT_TRUE(Call(QStringLiteral("PrepareTaxRatesProgramming"), 1)
                    .startsWith(QStringLiteral("PrepareTaxRatesProgramming(Mode=1,")));

    // The header's seven lines: the branch line centred and bold.
    Run(QStringLiteral("ProgramPrintoutHeader"));
    const IZelkFPPrintoutHeader& header = Model().PrintoutHeader;
    // An ASSERT, because the indexes below go up to 6 and must not be used on a shorter header.
    ASSERT_EQ(header.Lines.Count(), 7);
    // An empty line has no items but still takes its place in the count.
    EXPECT_EQ(header.Lines[1].Items.Count(), 0);
    ASSERT_EQ(header.Lines[2].Items.Count(), 1);
    EXPECT_EQ(header.Lines[2].Items[0].Kind, zfpfkTaxPayerName);
    EXPECT_EQ(header.Lines[2].Items[0].FontAttributes, faBoldFont);
    EXPECT_EQ(header.Lines[2].Items[0].TextAlignment, taCenter);
    ASSERT_EQ(header.Lines[6].Items.Count(), 2);
    EXPECT_EQ(header.Lines[6].Items[0].Kind, zfpfkPostalCode);
    EXPECT_EQ(header.Lines[6].Items[1].Kind, zfpfkCity);

    // The device's clock is written back as read.
    Model().ClockOffsetMs = 3 * 3600 * 1000;
    Run(QStringLiteral("ProgramClock"));
    // The offset is 10,800,000 ms with a minute's tolerance for the time the run takes. Writing
    // the PC's own time would bring the offset near 0 and fail here.
    EXPECT_NEAR(double(Model().ClockOffsetMs), 3.0 * 3600 * 1000, 60000);
}

TEST_F(DemoCommandTest, SetBarCodeHeightPrintsInvoice2AfterEachPairOfHeights)
{
    const QStringList steps = Run(QStringLiteral("SetBarCodeHeight"));
    ASSERT_GE(steps.size(), 2);
    // Keeps the order of the steps, so both the pairing and the rise from 50 to 100 are checked.
    const QStringList heights = steps.filter(QStringLiteral("SetBarCodeHeight"));
    EXPECT_EQ(heights,
        QStringList({ "+ SetBarCodeHeight(zfpbcSystemNumber, 50)", "+ SetBarCodeHeight(zfpbcReceiptItem, 50)",
            "+ SetBarCodeHeight(zfpbcSystemNumber, 100)", "+ SetBarCodeHeight(zfpbcReceiptItem, 100)" }));
    // The first two height steps have indexes 0 and 1 and the invoice takes nine steps, so the
    // second pair starts at index 11.
    EXPECT_EQ(steps.indexOf(QStringLiteral("+ SetBarCodeHeight(zfpbcSystemNumber, 100)")), 2 + 9);
    EXPECT_EQ(steps.count(QStringLiteral("+ InvoiceFinalize")), 2);
    // The command does not put the heights back; the last pair stays in the device.
    EXPECT_EQ(Model().BarCodeHeights.value(zfpbcSystemNumber), 100);
    EXPECT_EQ(Model().BarCodeHeights.value(zfpbcReceiptItem), 100);
    EXPECT_EQ(Model().ClosedInvoices(), 2);
}

TEST_F(DemoCommandTest, WriteOptionPutsBackOnlyTheValueItRead)
{
    // The value differs from 3 and 6, which the command writes, so a restore can be told from a
    // trial value.
    Model().Options.insert(39, QStringLiteral("4"));
    QStringList steps = Run(QStringLiteral("WriteOption"));
    const QStringList expected
        = Concat({ { "+ ReadOption 39\r\nIndex: 39\r\nValue: 4", "+ WriteOption 39\r\nIndex: 39\r\nValue: 3" },
            QRReceiptSteps, { "+ WriteOption 39\r\nIndex: 39\r\nValue: 6" }, QRReceiptSteps,
            { "+ WriteOption 39\r\nIndex: 39\r\nValue: 4" } });
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(Model().Options.value(39).toString(), QStringLiteral("4"));
    EXPECT_TRUE(
        Call(QStringLiteral("CloseReceiptEx2"))
            .contains(QStringLiteral("SystemNumber=@Przykładowy kod QR drukowany jako numer systemowy pod paragonem")));

    // A failed first read: the last write is left out, never a value not read.
    Model() = TZelkDeviceModel();
    Model().Options.insert(39, QStringLiteral("4"));
    Script().Queue(QStringLiteral("ReadOption"), TScriptedZelkDevice::Failure(3));
    steps = Run(QStringLiteral("WriteOption"));
    EXPECT_EQ(steps.first(), QStringLiteral("- ReadOption 39"));
    EXPECT_EQ(steps.filter(QStringLiteral("WriteOption 39")).size(), 2);
    // The first run made three writes, so a count of 2 covers the latest run only.
    EXPECT_EQ(Script().CallCount(QStringLiteral("WriteOption")), 2);
    // With no original value known, the second trial value stays in the device.
    EXPECT_EQ(Model().Options.value(39).toString(), QStringLiteral("6"));
}

TEST_F(DemoCommandTest, TheTimeoutIsBackAfterTheConfirmationWaitsAlsoWhenAStepRaises)
{
    for (const char* command : { "ProgramTaxRates", "PrepareTaxRatesProgramming", "PrepareCurrencyChange" }) {
        // Set anew for each command, so that a timeout left changed by one cannot hide in the
        // next.
        Window->FP.SetTimeout(1234);
        Run(QLatin1String(command));
        EXPECT_EQ(Window->FP.Timeout(), 1234) << command;
        const QString member = QLatin1String(command);
        // Queued only after the normal run, so the same command is checked on both ways out: by
        // return and by exception.
        Script().Queue(member, TScriptedZelkDevice::Raising(QStringLiteral("boom")));
        EXPECT_THROW(Run(member), EZelkFiscalPrinter) << command;
        EXPECT_EQ(Window->FP.Timeout(), 1234) << command;
    }
}
