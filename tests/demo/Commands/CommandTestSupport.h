#pragma once

#include "Control.ScriptedDevice.h"
#include "Control.Timings.h"
#include "Demo.MainWindow.h"
#include "DemoTestSupport.h"
#include "Device.Session.h"
#include "PrinterEmulator.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QStringList>

#include <functional>
#include <memory>

// The window with its control open to the emulator on loopback, the modelled
// members answered by the scripted stand-in, short pauses and a fixed
// locale. Run calls a command by name and gives its reported steps, each as
// "+ context" (passed) or "- context" (failed). Public, so that tables of
// cases can script it.
class DemoCommandTest : public DemoSettingsTest
{
public:
    void SetUp() override
    {
        DemoSettingsTest::SetUp();
        TDemoTimings timings;
        timings.DeviceIdleWaitMs = 200;
        timings.DeviceIdlePollMs = 10;
        timings.PharmacyClearPauseMs = 1;
        timings.EnqPauseMs = 1;
        Control::Timings::Set(timings);
        FPreviousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        Window = std::make_unique<TZelkFiscalPrinterLibTest>(
            TDemoSettings::DefaultFileName(), std::make_unique<TScriptedZelkDevice>());
        TDeviceSessionTimings sessionTimings;
        sessionTimings.OpenWaitMs = 500;
        Window->FP.Session().SetTimings(sessionTimings);
        Window->FP.SetPortConfigString(
            QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000")
                .arg(Printer.Listen()));
        Window->FP.SetActive(true);
        ASSERT_TRUE(Window->FP.Active()) << Window->FP.LastErrorMessage().toStdString();
        Window->OnTestResult = [this](const QString& context, bool success, const QString&) {
            Steps << (success ? QStringLiteral("+ ") : QStringLiteral("- ")) + context;
        };
    }

    void TearDown() override
    {
        Window.reset();
        QLocale::setDefault(FPreviousLocale);
        Control::Timings::Set(TDemoTimings());
        DemoSettingsTest::TearDown();
    }

    // Runs the command on a fresh journal and output; its steps.
    QStringList Run(const QString& command)
    {
        Steps.clear();
        Script().ClearJournal();
        Window->Memo->clear();
        Window->Call(command);
        return Steps;
    }

    // The members the command called, in order.
    QStringList Calls() const
    {
        QStringList members;
        for (const TScriptedZelkDevice::TJournalEntry& entry : Script().Journal())
            members << entry.Call.section(QLatin1Char('('), 0, 0);
        return members;
    }

    // The journal's call of a member, its arguments and all; the n-th one.
    QString Call(const QString& member, int occurrence = 0) const
    {
        for (const TScriptedZelkDevice::TJournalEntry& entry : Script().Journal())
            if (entry.Call.section(QLatin1Char('('), 0, 0) == member && occurrence-- == 0)
                return entry.Call;
        return {};
    }

    QString Output() const { return Window->Memo->toPlainText(); }

    TScriptedZelkDevice& Script() const { return static_cast<TScriptedZelkDevice&>(Window->FP.Device()); }
    TZelkDeviceModel& Model() const { return Script().Model(); }

    TPrinterEmulator Printer;
    std::unique_ptr<TZelkFiscalPrinterLibTest> Window;
    QStringList Steps;

private:
    QLocale FPreviousLocale;
};

// One command run on the model scripted by Prepare (after a fresh model):
// the steps it reports, each compared whole or, ending in "*", by its start;
// and the members it called (not checked when empty).
struct TCommandCase
{
    const char* Command;
    std::function<void(DemoCommandTest&)> Prepare;
    QStringList Steps;
    QStringList Calls;
};

inline void ExpectSteps(const QStringList& steps, const QStringList& expected, const char* name)
{
    ASSERT_EQ(steps.size(), expected.size()) << name << "\n" << steps.join(QStringLiteral("\n|")).toStdString();
    for (qsizetype index = 0; index < steps.size(); ++index) {
        const QString& wanted = expected.at(index);
        if (wanted.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(steps.at(index).startsWith(wanted.chopped(1))) << name << ": " << steps.at(index).toStdString();
        } else {
            EXPECT_EQ(steps.at(index), wanted) << name;
        }
    }
}

template <typename TCases> void RunCommandCases(DemoCommandTest& test, const TCases& cases)
{
    for (const TCommandCase& c : cases) {
        test.Model() = TZelkDeviceModel();
        if (c.Prepare)
            c.Prepare(test);
        ExpectSteps(test.Run(QLatin1String(c.Command)), c.Steps, c.Command);
        if (!c.Calls.isEmpty()) {
            EXPECT_EQ(test.Calls(), c.Calls) << c.Command;
        }
    }
}

// Prepares a refusal of the member's next call with the device's error.
inline std::function<void(DemoCommandTest&)> RefuseNext(const char* member, int nativeError)
{
    return [member, nativeError](DemoCommandTest& t) {
        t.Script().Queue(QLatin1String(member), TScriptedZelkDevice::Refusal(nativeError, QStringLiteral("Odmowa")));
    };
}

// Prepares the member's next call to be one the printer's protocol has no
// command for.
inline std::function<void(DemoCommandTest&)> MissingNext(const char* member)
{
    return
        [member](DemoCommandTest& t) { t.Script().Queue(QLatin1String(member), TScriptedZelkDevice::NotInProtocol()); };
}
