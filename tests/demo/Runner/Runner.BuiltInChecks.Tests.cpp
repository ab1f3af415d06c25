/*
 * Runs the built-in checks, chosen by their "@" names, against a control whose device is a
 * scripted emulator. A check hands each finding to a callback, and the tests compare the collected
 * contexts, results and messages. Passing runs use the emulator's default model; failing ones
 * first change that model or queue prepared answers for named device calls. The control has to be
 * connected before a check starts, and the script has to be in place by then too.
 */
#include "Runner.BuiltInChecks.h"
#include "RunnerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Holds one call of the check's callback, in the order received, so that a test can count passes
// as well as failures.
struct TReported
{
    QString Context;
    bool Success = false;
    QString Message;
};

class BuiltInCheckTest : public RunnerTest
{
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        FP.SetActive(true);
        ASSERT_TRUE(FP.Active());
    }

    // A control of its own, connected to the emulator.
    std::unique_ptr<TZelkFiscalPrinter> OpenControl()
    {
        // The control takes ownership of the device; tests get back to it through ScriptOf.
        auto control = std::make_unique<TZelkFiscalPrinter>(std::make_unique<TScriptedZelkDevice>());
        TDeviceSessionTimings timings;
        timings.OpenWaitMs = 500;
        control->Session().SetTimings(timings);
        control->SetPortConfigString(Port);
        control->SetActive(true);
        // EXPECT is used because the ASSERT macros return without a value and so don't compile in
        // a function that returns one. A caller gets the control even if it did not connect.
        EXPECT_TRUE(control->Active());
        return control;
    }

    // The cast is unchecked, so the control must have been built with a TScriptedZelkDevice, as
    // OpenControl does.
    static TScriptedZelkDevice& ScriptOf(TZelkFiscalPrinter& control)
    {
        return static_cast<TScriptedZelkDevice&>(control.Device());
    }

    QList<TReported> RunCheck(const char* name) { return RunCheck(FP, name); }

    static QList<TReported> RunCheck(TZelkFiscalPrinter& control, const char* name)
    {
        QList<TReported> reported;
        // Run tells only whether the name is known; the outcome of the check arrives through the
        // callback. The lambda refers to a local list, so it may be called only until Run returns.
        const bool found = Runner::BuiltInChecks::Run(QString::fromUtf8(name), control,
            [&reported](const QString& context, bool success, const QString& message) {
                reported << TReported { context, success, message };
            });
        EXPECT_TRUE(found) << name;
        return reported;
    }

    // Joins context and message with " => ", the form in which the failure table writes its
    // expectations.
    static QStringList Failures(const QList<TReported>& reported)
    {
        QStringList failures;
        for (const TReported& entry : reported)
            if (!entry.Success)
                failures << entry.Context + QStringLiteral(" => ") + entry.Message;
        return failures;
    }

    static QStringList Contexts(const QList<TReported>& reported)
    {
        QStringList contexts;
        for (const TReported& entry : reported)
            contexts << entry.Context;
        return contexts;
    }
};

} // namespace

TEST_F(BuiltInCheckTest, EveryCheckPassesOnTheModelsDefaults)
{
    // "@clock" is in lower case here and "@Clock" in the failure table, so both spellings must
    // find the same check.
    for (const char* name :
        { "@Version", "@clock", "@DeviceStatus", "@OptionsRoundTrip", "@ErrorPath", "@ReceiptReadBack" }) {
        const QList<TReported> reported = RunCheck(name);
        EXPECT_FALSE(reported.isEmpty()) << name;
        EXPECT_TRUE(Failures(reported).isEmpty()) << name << ": " << Failures(reported).join('\n').toStdString();
    }
    // The read-back sold one receipt with both Polish names intact.
    EXPECT_EQ(Model().ClosedReceipts(), 1);
    EXPECT_FALSE(Model().ReceiptOpen());
    // An unknown name makes Run return false. RunCheck would record that as a test failure, so Run
    // is called directly.
    EXPECT_FALSE(Runner::BuiltInChecks::Run(QStringLiteral("@Nope"), FP, [](const QString&, bool, const QString&) {}));
}

TEST_F(BuiltInCheckTest, EachCheckReportsItsFailurePath)
{
    // Failures holds the expected failures in order, each compared only as a prefix because
    // messages may go on with varying detail such as a clock reading. Checks counts all reports,
    // passed ones included, and so shows where a check stops: a refused ReadVersion ends
    // "@Version" after 1 report, while a blank device name still gives 3.
    const struct
    {
        const char* Check;
        std::function<void(TZelkFiscalPrinter&, TScriptedZelkDevice&)> Script;
        QStringList Failures; // each "context => the start of the message"
        int Checks;
    } cases[] = {
        { "@Version",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) {
                // The refusal's own code 50 appears as LastNativeError, while LastError is 1, the
                // general code for a refused operation. A Failure, as in the cases with 3 and 2,
                // sets LastError itself.
                device.Queue(QStringLiteral("ReadVersion"), TScriptedZelkDevice::Refusal(50, QStringLiteral("Błąd")));
            },
            { "ReadVersion => ReadVersion: LastError=1 (The operation was refused) LastNativeError=50 (Błąd (50))" },
            1 },
        { "@Version",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) { device.Model().DeviceName = QStringLiteral("  "); },
            { "ReadVersion: device name => ReadVersion: empty device name" }, 3 },
        { "@Clock",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) { device.Model().ClockOffsetMs = 20 * 60 * 1000; },
            { "ReadClock: within 10 minutes of PC clock => ReadClock: device " }, 2 },
        { "@DeviceStatus",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) { device.Model().Status.SetFlag(dsfPaperOut, true); },
            { "DeviceStatus: no PaperOut => IsOffline: False\r\nInLocalMenu: False" }, 15 },
        { "@DeviceStatus",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) {
                device.Queue(QStringLiteral("ReadDeviceStatus"), TScriptedZelkDevice::Failure(3));
            },
            { "ReadDeviceStatus => ReadDeviceStatus: LastError=3 (Communication timeout)" }, 2 },
        { "@OptionsRoundTrip",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) {
                // The first ReadOption is left to the model, so the prepared value 5 meets the
                // second read. That is why the expected failure names option 65 and no other.
                device.QueueModelled(QStringLiteral("ReadOption"));
                device.Queue(
                    QStringLiteral("ReadOption"), TScriptedZelkDevice::Success({ { QStringLiteral("Value"), 5 } }));
            },
            { "ReadOption(65) equals ReadOptions value => Option 65: ReadOptions=\"0\", ReadOption=\"5\"" }, 8 },
        // A password that differs is reported, never shown.
        { "@OptionsRoundTrip",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) {
                // With a single option the check reads number 75 three times, as first, middle and
                // last entry. Only the first read gets the prepared answer, hence one failure
                // among 8 reports.
                device.Model().Options = { { 75, QStringLiteral("Haslo-A") } };
                device.Queue(QStringLiteral("ReadOption"),
                    TScriptedZelkDevice::Success({ { QStringLiteral("Value"), QStringLiteral("Haslo-B") } }));
            },
            { "ReadOption(75) equals ReadOptions value => Option 75: ReadOptions=\"***\", ReadOption=\"***\"" }, 8 },
        { "@OptionsRoundTrip", [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) { device.Model().Options.clear(); },
            { "ReadOptions: Count > 0 => ReadOptions returned no options" }, 2 },
        { "@ErrorPath",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) {
                device.Queue(QStringLiteral("Beep"), TScriptedZelkDevice::Failure(2));
            },
            { "Device usable after error (Beep) => Beep: LastError=2" }, 4 },
        { "@ReceiptReadBack",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) {
                // The first item goes through the model and the second is refused. The check then
                // ends after 3 reports, without reading the receipt back.
                device.QueueModelled(QStringLiteral("ReceiptItem"));
                device.Queue(QStringLiteral("ReceiptItem"), TScriptedZelkDevice::Refusal(1116, QString()));
            },
            { "ReceiptItem 2 => ReceiptItem 2: LastError=1 (The operation was refused) LastNativeError=1116 ((1116))" },
            3 },
        { "@ReceiptReadBack",
            [](TZelkFiscalPrinter&, TScriptedZelkDevice& device) {
                // The prepared receipt differs in three ways from the one sold: it has one item
                // instead of two, its name lacks the Polish letters, and its total is 2 x 1.23 =
                // 2.46 instead of 4.59. All three must be reported, so the check may not stop at
                // the first difference.
                IZelkFPReceipt receipt;
                TZelkFPReceiptItem item;
                item.Name = QStringLiteral("Zazolc gesla jazn");
                item.Quantity = 2;
                item.Price = TCurrency::FromDouble(1.23);
                item.Amount = TCurrency::FromDouble(2.46);
                device.Queue(QStringLiteral("ReadLastReceipt"),
                    TScriptedZelkDevice::Success({ { QStringLiteral("Items"), QVariantList { item.ToVariant() } },
                        { QStringLiteral("Total"), 2.46 } }));
            },
            { "ReadLastReceipt: ItemsCount = 2 => ItemsCount = 1\r\nItemsCount: 1\r\nItem 1 Name: Zazolc gesla jazn",
                "Item 1 name round-trip (Polish characters) => Item 1 name: sent \"Zażółć gęślą jaźń\", read \"Zazolc "
                "gesla jazn\"",
                "ReadLastReceipt: Total = 4.59 => Total = 2.46" },
            11 },
    };
    for (const auto& c : cases) {
        // A new control for each case keeps queued answers and model changes from reaching the
        // next one.
        const std::unique_ptr<TZelkFiscalPrinter> control = OpenControl();
        c.Script(*control, ScriptOf(*control));
        const QList<TReported> reported = RunCheck(*control, c.Check);
        const QStringList failures = Failures(reported);
        // The sizes must agree before the loop, which uses the same index in both lists.
        ASSERT_EQ(failures.size(), c.Failures.size()) << c.Check << ": " << failures.join('\n').toStdString();
        for (int index = 0; index < failures.size(); ++index)
            EXPECT_TRUE(failures.at(index).startsWith(c.Failures.at(index)))
                << c.Check << ": " << failures.at(index).toStdString();
        EXPECT_EQ(reported.size(), c.Checks) << c.Check << ": " << Contexts(reported).join('|').toStdString();
    }
}

TEST_F(BuiltInCheckTest, OptionsRoundTripChecksTheFirstMiddleAndLastEntry)
{
    // With one entry, first, middle and last are the same option, so it is read three times. With
    // two, the middle index is 2 / 2 = 1, which is also the last: option 7 is read once and option
    // 9 twice.
    Model().Options = { { 7, 1 } };
    QStringList contexts = Contexts(RunCheck("@OptionsRoundTrip"));
    EXPECT_EQ(contexts.count(QStringLiteral("ReadOption(7)")), 3);

    Model().Options = { { 7, 1 }, { 9, 2 } };
    contexts = Contexts(RunCheck("@OptionsRoundTrip"));
    EXPECT_EQ(contexts.count(QStringLiteral("ReadOption(7)")), 1);
    EXPECT_EQ(contexts.count(QStringLiteral("ReadOption(9)")), 2);
}

TEST_F(BuiltInCheckTest, ErrorPathOnAnOpenReceiptSkipsTheErrorChecksButBeeps)
{
    // With a receipt already open, an item is no longer "outside" one, so two of the usual four
    // reports are left out. The beep must still come, as it shows that the device answers.
    FP.OpenReceipt();
    EXPECT_EQ(Contexts(RunCheck("@ErrorPath")),
        QStringList({ "ReceiptItem outside receipt returns False", "Device usable after error (Beep)" }));
}
