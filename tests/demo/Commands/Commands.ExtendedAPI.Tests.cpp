/*
 * Exercises the demo's commands for device options, logs, tax and exchange rates, newer receipts
 * and reading back the last receipt, on a modelled device. Most tests set up the model, queue any
 * scripted answers, run a command by name and compare its "+" and "-" steps, and often the
 * recorded calls too. The recorded calls belong to the latest run, so they must be read before the
 * next command. Some tests change state outside the model, such as the clock or the log folder,
 * and the clock is set back as soon as the command has run.
 */
#include "Commands.Helpers.h"
#include "CommandTestSupport.h"
#include "Communication.Hosting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Each of these commands reads an option, writes the same value back and reads it again, so the
// device ends as it began. The table ties a command to the number of the option it must touch.
TEST_F(DemoCommandTest, EachOneOptionSetterWritesBackItsOwnOption)
{
    struct TSetter
    {
        const char* Name;
        // Number of the option that is read before and after the write; the test also uses it as
        // the option's value.
        int Option;
    };
    const TSetter setters[] = { { "SetCuttingMode", 66 }, { "SetPrintoutWidth", 64 }, { "SetProtocol", 5 },
        { "SetInterfaceStyle", 98 }, { "SetLoudness", 97 }, { "SetInvoiceFlags", 31 }, { "SetInvoiceItemFormat", 36 },
        { "SetInvoiceMargin", 114 }, { "SetReceiptItemFormat", 37 }, { "SetReceiptDisplayFont", 113 },
        { "SetReceiptGraphicalFooter", 112 }, { "SetPrintoutContrast", 2 }, { "SetPrintoutFontThickness", 34 },
        { "SetPrintoutFontWidth", 65 }, { "SetPrintoutTitleFontThickness", 35 }, { "SetPrintoutUnderlines", 3 },
        { "SetDisplayContrast", 85 }, { "SetDisplayBacklightIntensity", 87 }, { "SetKeyboardBacklightIntensity", 88 },
        { "SetDelayBetweenReceiptAndAnimation", 103 }, { "SetActiveAnimationIndex", 95 } };
    for (const TSetter& setter : setters) {
        const QString name = QLatin1String(setter.Name);
        // A fresh model for each setter, so the values written by the one before cannot hide a
        // mistake.
        Model() = TZelkDeviceModel();
        // Every option holds its own number, so a setter on another option
        // would read back wrong.
        for (const TSetter& other : setters)
            Model().Options.insert(other.Option, other.Option);
        // For SetLoudness and option 97 the steps are "+ SetLoudness(97)" and "+ SetLoudness:
        // option 97 after write = 97 (expected 97)". One arg() call fills every %2, since number,
        // value and expectation are the same here.
        EXPECT_EQ(Run(name),
            QStringList({ QStringLiteral("+ %1(%2)").arg(name).arg(setter.Option),
                QStringLiteral("+ %1: option %2 after write = %2 (expected %2)").arg(name).arg(setter.Option) }));
        // The order matters: the first read supplies the value to write, and the second checks the
        // result.
        EXPECT_EQ(Calls(), QStringList({ "ReadOption", name, "ReadOption" })) << setter.Name;
        EXPECT_EQ(Call(name), QStringLiteral("%1(Value=%2)").arg(name).arg(setter.Option));
    }
    // An option the device lacks: one skip, no write.
    Model() = TZelkDeviceModel();
    // A default model has no option 95. The first read finds that out, and the command stops there
    // without writing a guessed value.
    EXPECT_EQ(Run(QStringLiteral("SetActiveAnimationIndex")),
        QStringList({ "+ SetActiveAnimationIndex skipped: option 95 not available in this device" }));
    EXPECT_EQ(Calls(), QStringList({ "ReadOption" }));
}

// The two switches run in opposite directions. For SetChangeControl an option value of 0 is
// written back as True and 1 as False, while for SetAnimationActivity 1 is True and 0 is False. An
// option that cannot be read is a failed step here, unlike the skip of the one-option setters
// above.
TEST_F(DemoCommandTest, TheBooleanSettersKeepTheValueTheyRead)
{
    const auto option = [](int index, const QVariant& value) {
        // Index and value are captured by copy, because the preparation runs after option() has
        // returned.
        return [index, value](DemoCommandTest& t) { t.Model().Options.insert(index, value); };
    };
    const TCommandCase cases[] = {
        { "SetChangeControl", option(38, 0),
            { "+ SetChangeControl(True)", "+ SetChangeControl: option 38 after write = 0 (expected 0)" },
            { "ReadOption", "SetChangeControl", "ReadOption" } },
        { "SetChangeControl", option(38, 1),
            { "+ SetChangeControl(False)", "+ SetChangeControl: option 38 after write = 1 (expected 1)" }, {} },
        // A value that is no number counts as 0 before the write.
        { "SetChangeControl", option(38, QStringLiteral("x")),
            { "+ SetChangeControl(True)", "+ SetChangeControl: option 38 after write = 0 (expected 0)" }, {} },
        { "SetChangeControl", RefuseNext("ReadOption", 4), { "- SetChangeControl: ReadOption(38)" }, { "ReadOption" } },
        // A second read that fails reports nothing.
        { "SetChangeControl",
            [](DemoCommandTest& t) {
                // Lets the model answer the first read so that the refusal meets the second.
                // Without this line the refusal would hit the first read and nothing would be
                // written.
                t.Script().QueueModelled(QStringLiteral("ReadOption"));
                RefuseNext("ReadOption", 4)(t);
            },
            { "+ SetChangeControl(True)" }, {} },
        { "SetAnimationActivity", nullptr, { "- SetAnimationActivity: ReadOption(96)" }, {} },
        { "SetAnimationActivity", option(96, 1),
            { "+ SetAnimationActivity(True)", "+ SetAnimationActivity: option 96 after write = 1 (expected 1)" }, {} },
        { "SetAnimationActivity", option(96, 0),
            { "+ SetAnimationActivity(False)", "+ SetAnimationActivity: option 96 after write = 0 (expected 0)" }, {} },
    };
    RunCommandCases(*this, cases);
}

TEST_F(DemoCommandTest, IsSupportedAsksTheDriverOnly)
{
    // The answers depend on the driver's name, so the test sets it and does not rely on a default.
    Window->FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
    QStringList steps = Run(QStringLiteral("IsSupported"));
    ASSERT_EQ(steps.size(), 1);
    // Only the first and last lines of the list are pinned, which also shows that nothing is
    // printed after the last one.
    EXPECT_TRUE(steps.at(0).startsWith(QLatin1String("+ IsSupported:\r\n   ItemPercDiscounts          True\r\n")));
    EXPECT_TRUE(steps.at(0).endsWith(QLatin1String("   NegativeTotalDiscounts     True\r\n")));
    // An empty journal shows that the question was answered without any call to the device.
    EXPECT_TRUE(Script().Journal().isEmpty());
    // Works without a link, and by the driver's name.
    Window->FP.Close();
    // Another driver gives another set of answers, here a False among them, so the list is not a
    // fixed text.
    Window->FP.SetPrinterDriver(QStringLiteral("TULMA MKI 1.0"));
    steps = Run(QStringLiteral("IsSupported"));
    ASSERT_EQ(steps.size(), 1);
    EXPECT_TRUE(steps.at(0).contains(QLatin1String("   CashierTxtSections         True\r\n")));
    EXPECT_TRUE(steps.at(0).contains(QLatin1String("   FractionalPercDiscounts    False\r\n")));
}

// A log is removed only if it has the program's name in front, the .log ending and an age above
// the storage limit. Each of the files kept here breaks one of these conditions.
TEST_F(DemoCommandTest, RemoveOldLogsDeletesOnlyTheControlsOwnOldLogs)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Window->FP.SetLogFolderName(folder.path());
    // With logging on, the control has a current log of its own, which the last check expects to
    // survive.
    Window->FP.SetLogTransmission(true);
    // The limit lies between the two ages used below, 30 and 2 days.
    Window->FP.SetDaysOfLogStorage(10);
    const QString program = Communication::Hosting::ProgramBaseName();
    // Creates a small file whose modification time lies the given number of days back and returns
    // its path.
    const auto make = [&folder](const QString& name, int daysOld) {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Writes the buffered byte out first; left until the file is closed, it would set the
        // modification time to now and undo the next line.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime);
        return path;
    };
    // The names of this log and the next both carry dates in 2020, but only this one is deleted.
    // So the age comes from the file's modification time and not from the date in its name.
    const QString oldLog = make(program + QStringLiteral(" 2020-01-01 10\u00B700\u00B700,000.log"), 30);
    const QString newLog = make(program + QStringLiteral(" 2020-01-02 10\u00B700\u00B700,000.log"), 2);
    // Old enough, but it begins with another program's name, so it must stay.
    const QString other = make(QStringLiteral("notes 2020-01-01 10\u00B700\u00B700,000.log"), 30);
    // Old and with the right beginning, but not a .log file, so it must stay.
    const QString otherKind = make(program + QStringLiteral(" 2020-01-01 10\u00B700\u00B700,000.txt"), 30);
    EXPECT_EQ(Run(QStringLiteral("RemoveOldLogs")), QStringList({ "+ RemoveOldLogs (DaysOfLogStorage = 10)" }));
    EXPECT_FALSE(QFileInfo::exists(oldLog));
    EXPECT_TRUE(QFileInfo::exists(newLog));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(otherKind));
    EXPECT_TRUE(QFileInfo::exists(Window->FP.TransmissionLogFileName()));
}

// Covers commands that mostly need one row each. The tax rate rows show the pattern for expected
// answers: 1020 for identical rates is a skip, refusal 4 is a failure, and a failed
// RefreshPrinterInfo ends the command before anything is programmed.
TEST_F(DemoCommandTest, ExtendedApiReadsAndSettingsReportTheirValues)
{
    const TCommandCase cases[] = {
        { "OpenClose", nullptr, { "+ Close: Active = False", "+ Open", "+ Open: Active = True" }, {} },
        { "DisplayTextBasic", nullptr, { "+ DisplayText" }, { "DisplayText" } },
        { "ReadDeviceUniqueID", nullptr, { "+ ReadDeviceUniqueID: ZELK-111-222-33-44" }, {} },
        { "ReadDeviceUniqueID", RefuseNext("ReadDeviceUniqueID", 4), { "- ReadDeviceUniqueID" }, {} },
        { "ResetPrintedPaperLength", nullptr, { "+ ResetPrintedPaperLength" }, {} },
        { "SetErrorMode", nullptr, { "+ SetErrorMode(zfpemSendErrorCodeOnRequest)", "+ Beep after SetErrorMode" },
            { "SetErrorMode", "Beep" } },
        { "UseSUBInRefreshRoundTrip", nullptr,
            { "+ UseSUBInRefresh := False", "+ Refresh (UseSUBInRefresh = False)", "+ UseSUBInRefresh := True",
                "+ Refresh (UseSUBInRefresh = True)", "+ UseSUBInRefresh restored" },
            {} },
        { "ReadActiveAnimation", [](DemoCommandTest& t) { t.Model().ActiveAnimation = QStringLiteral("ORVANTA.PNG"); },
            { "+ ReadActiveAnimation: ORVANTA.PNG" }, {} },
        { "SetPeriodicalServiceDate", nullptr, { "+ SetPeriodicalServiceDate(365, '')" }, {} },
        // The rates in the device are programmed again.
        { "ProgramTaxRatesEx", nullptr,
            { "+ ProgramTaxRatesEx (current rates: used=7 A=23 B=8 C=0 D=5) skipped: identical tax rates already "
              "programmed (1020)" },
            { "RefreshPrinterInfo", "ProgramTaxRatesEx" } },
        { "ProgramTaxRatesEx", [](DemoCommandTest& t) { t.Model().TaxRates[0] = 23.5; },
            { "+ ProgramTaxRatesEx (current rates: used=7 A=23.5 B=8 C=0 D=5) skipped: *" }, {} },
        { "ProgramTaxRatesEx", RefuseNext("ProgramTaxRatesEx", 4),
            { "- ProgramTaxRatesEx (current rates: used=7 A=23 B=8 C=0 D=5)" }, {} },
        { "ProgramTaxRatesEx", RefuseNext("RefreshPrinterInfo", 4), { "- RefreshPrinterInfo" },
            { "RefreshPrinterInfo" } },
        { "ProgramTaxRatesExIR", nullptr,
            { "+ ProgramTaxRatesExIR (current rates) skipped: identical tax rates already programmed (1020)" }, {} },
        { "ProgramExchangeRate", nullptr, { "+ ProgramExchangeRate(EUR, 4.25)" }, {} },
        { "ReadExchangeRate", nullptr, { "- ReadExchangeRate(EUR)" }, {} },
        { "ReadExchangeRate", [](DemoCommandTest& t) { t.Model().ExchangeRates.insert(QStringLiteral("EUR"), 4.3215); },
            { "+ ReadExchangeRate(EUR): 4.3215" }, {} },
        { "CashReport", nullptr, { "+ CashReport" }, {} },
        { "ReadPrintoutGraphicList",
            [](DemoCommandTest& t) {
                // Slots 0 and 3 are filled with a gap between them, so the list must show the slot
                // numbers themselves and not a running count.
                t.Model().PrintoutGraphics.insert(0, QStringLiteral("1A2B"));
                t.Model().PrintoutGraphics.insert(3, QStringLiteral("3C4D"));
            },
            { "+ ReadPrintoutGraphicList: 2 graphics\r\n   0\r\n   3\r\n" }, {} },
        { "SDEndOfFile", nullptr, { "+ SDReadFile(id.txt): 3 lines", "+ SDEndOfFile after SDReadFile" }, {} },
        { "SDEndOfFile", RefuseNext("SDReadFile", 4), { "- SDReadFile(id.txt): 0 lines" }, {} },
    };
    RunCommandCases(*this, cases);
    Run(QStringLiteral("ProgramTaxRatesEx"));
    // The name of the first rate is sent empty.
    EXPECT_TRUE(Call(QStringLiteral("ProgramTaxRatesEx")).contains(QLatin1String("Names={TAXAName=, ")));

    // The property comes back also when a refresh raises.
    Window->FP.SetUseSUBInRefresh(false);
    // Makes a refresh raise in the middle of the command, after it has already changed the
    // property.
    Script().Queue(QStringLiteral("Refresh"), TScriptedZelkDevice::Raising(QStringLiteral("broken")));
    EXPECT_ANY_THROW(Run(QStringLiteral("UseSUBInRefreshRoundTrip")));
    EXPECT_FALSE(Window->FP.UseSUBInRefresh());
}

TEST_F(DemoCommandTest, NewerReceiptsCloseAndFinalizeOnTheModel)
{
    // The steps that most rows begin with. ReceiptOpenExCloseEx opens its receipt by another call
    // and so spells out its own list.
    const QStringList sale = { "+ OpenReceipt", "+ ReceiptItem" };
    // The sums can be followed by hand: in the first row cash 20.00 and card 22.40 make the 42.40
    // of the close. Rows with CloseReceiptEx2 and zfpretNew leave the receipt unfinished until
    // FinalizeReceipt, and payment items, second deposit steps or footer lines come in between.
    const TCommandCase cases[] = {
        { "ReceiptOpenExCloseEx", nullptr,
            { "+ OpenReceiptEx(zfprtSale, zfprmOnline, 0)", "+ ReceiptItem", "+ ReceiptItem",
                "+ CloseReceiptEx(42.40, cash 20.00 + card 22.40)" },
            {} },
        { "ReceiptCloseExIR", nullptr, sale + QStringList({ "+ CloseReceiptExIR(2.13, cash 5.00)" }), {} },
        { "ReceiptFinalizePaymentItems", nullptr,
            sale
                + QStringList({ "+ ReceiptItem", "+ CloseReceiptEx2(EndType = zfpretNew)",
                    "+ FinalizeReceiptPaymentItems", "+ FinalizeReceipt" }),
            {} },
        { "ReceiptDepositItem2", nullptr,
            sale
                + QStringList({ "+ DepositItem(DepositIn, 3 x 0.70)", "+ DepositItem(DepositOut, 2 x 0.60)",
                    "+ CloseReceiptEx2(EndType = zfpretNew)", "+ DepositItem2(DepositIn, 3 x 0.70) - 4$z",
                    "+ DepositItem2(DepositOut, 2 x 0.60) - 8$z", "+ FinalizeReceipt" }),
            {} },
        { "ReceiptDefineFooterTxtSection", nullptr,
            sale
                + QStringList({ "+ CloseReceiptEx2(EndType = zfpretNew)", "+ DefineFooterTxtSection(3 lines)",
                    "+ FinalizeReceipt" }),
            {} },
        { "ReadOpenReceiptAmount", nullptr,
            sale
                + QStringList({ "+ ReadOpenReceiptAmount: AmountType: 7\r\nName: \r\nValue: 2.1300\r\nTextInfo: ",
                    "+ CloseReceipt" }),
            {} },
    };
    RunCommandCases(*this, cases);
    // All six rows end a receipt, yet the model counts one, because a row starts on a model of its
    // own and this one is left by the last row.
    EXPECT_EQ(Model().ClosedReceipts(), 1);
    // Starts the count at zero again, so the two receipts run below give exactly 2.
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("ReceiptDefineFooterTxtSection"));
    // The footer lines must reach the device in order and with their Polish letters intact.
    EXPECT_EQ(Call(QStringLiteral("DefineFooterTxtSection")),
        QStringLiteral("DefineFooterTxtSection(Lines=[Dziękujemy za zakupy, Zapraszamy ponownie, www.example.com])"));
    Run(QStringLiteral("ReceiptCloseExIR"));
    // The payment array has eight places; the 5.00 in cash goes into the first and the rest stay
    // zero. Amounts are recorded with four decimals.
    EXPECT_TRUE(Call(QStringLiteral("CloseReceiptExIR"))
                    .contains(QLatin1String("IRPaymentValues=[5.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, "
                                            "0.0000]")))
        << Call(QStringLiteral("CloseReceiptExIR")).toStdString();
    EXPECT_EQ(Model().ClosedReceipts(), 2);
}

// Reads the summary first and then each item, payment and deposit by its index, comparing the
// number read with the summary. A difference is a "-" step, but the reading goes on with the next
// kind.
TEST_F(DemoCommandTest, TheLastReceiptIsReadEntryByEntryAgainstItsSummary)
{
    // Supplies the receipt to be read: items of 21.30 and 21.10 and two payments, one in cash and
    // one by card.
    Run(QStringLiteral("ReceiptOpenExCloseEx"));
    ExpectSteps(Run(QStringLiteral("ReadLastReceiptGranular")),
        QStringList({ "+ ReadLastReceiptSummary: items=2 payments=2 deposits=0",
            "+ ReadLastReceiptItem: 2 items read, summary says 2\r\n"
            "   [0] Mąka wrocławska (10 x 2.13 = 21.3)\r\n"
            "   [1] Mąka poznańska (10 x 2.11 = 21.1)\r\n",
            "+ ReadLastReceiptPaymentForm: 2 payment forms read, summary says 2\r\n   [0] *",
            "+ ReadLastReceiptDeposit: 0 deposits read, summary says 0" }),
        "ReadLastReceiptGranular");
    // A failure at index 1 counts one entry.
    Script().QueueModelled(QStringLiteral("ReadLastReceiptItem"));
    // The model answers index 0 and this refusal meets index 1, so one of two items is read.
    RefuseNext("ReadLastReceiptItem", 4)(*this);
    const QStringList steps = Run(QStringLiteral("ReadLastReceiptGranular"));
    // One more step than the usual four: the failed read has its own line, followed by the line
    // that compares 1 with 2. Payments and deposits are still reported.
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(steps.at(1), QStringLiteral("- ReadLastReceiptItem(1)"));
    EXPECT_TRUE(steps.at(2).startsWith(QLatin1String("- ReadLastReceiptItem: 1 items read, summary says 2\r\n")));

    // More than 256 items: 256 read, a mismatch.
    Window->FP.OpenReceipt();
    // 300 items go beyond the 256 that the command reads at most. At a price of 1 each they also
    // give the total of 300 used to close the receipt.
    for (int item = 0; item < 300; ++item)
        Window->FP.ReceiptItem(QStringLiteral("Towar %1").arg(item), QStringLiteral("A"), TCurrency::FromDouble(1), 1,
            QString(), TCurrency::FromDouble(1));
    Window->FP.CloseReceipt(TCurrency::FromDouble(300), TCurrency::FromDouble(300), TCurrency(), zfpdtPercentage);
    const QStringList many = Run(QStringLiteral("ReadLastReceiptGranular"));
    ASSERT_GE(many.size(), 2);
    EXPECT_TRUE(many.at(1).startsWith(QLatin1String("- ReadLastReceiptItem: 256 items read, summary says 300\r\n")));
    // The reading stops after index 255, and the summary's 300 then makes the step a failure. The
    // earlier runs in this test read items too but are not in this count.
    EXPECT_EQ(Script().CallCount(QStringLiteral("ReadLastReceiptItem")), 256);

    // Without a summary there is nothing to compare with, so the command ends after this one step.
    RefuseNext("ReadLastReceiptSummary", 4)(*this);
    EXPECT_EQ(Run(QStringLiteral("ReadLastReceiptGranular")), QStringList({ "- ReadLastReceiptSummary" }));
}

TEST_F(DemoCommandTest, EftReadsOfAReceiptWithoutTerminalPaymentAreEmpty)
{
    // Asking for entry 0 of an empty list succeeds and gives an empty record, so all four steps
    // are "+".
    EXPECT_EQ(Run(QStringLiteral("ReadLastReceiptEFT")),
        QStringList({ "+ ReadLastReceiptEFTTransactions: 0\r\n", "+ ReadLastReceiptEFTCashbacks: 0",
            "+ ReadLastReceiptEFTTransaction(0): empty = True", "+ ReadLastReceiptEFTCashback(0): empty = True" }));
    // Only the single transaction read is refused; its failure appears in the usual third place,
    // after the two list reads.
    RefuseNext("ReadLastReceiptEFTTransaction", 4)(*this);
    EXPECT_EQ(Run(QStringLiteral("ReadLastReceiptEFT")).at(2), QStringLiteral("- ReadLastReceiptEFTTransaction(0)"));
}

TEST_F(DemoCommandTest, CashierShiftReportEx2HasTheShiftTimesAndCounters)
{
    // Fixes the time, since the end of the shift is taken from the clock and would otherwise
    // change with every run.
    Commands::Helpers::SetClock([] { return QDateTime(QDate(2025, 12, 15), QTime(17, 45)); });
    EXPECT_EQ(Run(QStringLiteral("CashierShiftReportEx2")), QStringList({ "+ CashierShiftReportEx2" }));
    // The clock is shared by all commands, so it is set back before the checks; left in place, it
    // would give later tests this date.
    Commands::Helpers::SetClock(nullptr);
    const QString call = Call(QStringLiteral("CashierShiftReportEx2"));
    // The shift begins at 08:00 on the clock's own day and ends at the clock's time, 17:45.
    EXPECT_TRUE(call.contains(QLatin1String("ShiftBeg=25-12-15 08:00, ShiftEnd=25-12-15 17:45"))) << call.toStdString();
    EXPECT_TRUE(call.contains(QLatin1String("ReceiptCount=125"))) << call.toStdString();
    EXPECT_TRUE(call.contains(QLatin1String("AbortedReceiptCount=2"))) << call.toStdString();
    EXPECT_TRUE(call.contains(QLatin1String("STORNOCount=3"))) << call.toStdString();
}
