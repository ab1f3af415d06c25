#pragma once

#include "Control.ScriptedDevice.h"
#include "Control.Timings.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Device.Session.h"
#include "PrinterEmulatorFixture.h"
#include "Runner.Host.h"
#include "Runner.TestRunner.h"

#include <QHash>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The window as the runner sees it: commands by name, each reporting through
// the result line the window would write, and a scripted Esc key.
class TFakeHost : public ITestHost
{
public:
    explicit TFakeHost(TZelkFiscalPrinter& printer)
        : FPrinter(printer)
    {
    }

    // A command that reports its checks through Report.
    void Add(const QString& name, std::function<void()> command)
    {
        FCommands.insert(name.toLower(), std::move(command));
    }
    void Clear()
    {
        FCommands.clear();
        Called.clear();
    }

    // A command that reports one passed check.
    void AddPassing(const QString& name)
    {
        Add(name, [this, name] { Report(true, name); });
    }

    // The window's result line: a failure text with the control's errors,
    // handed to the runner.
    void Report(bool success, const QString& context)
    {
        QString text;
        if (!success) {
            text = context + QStringLiteral(": ErrorMessage occured");
            if (FPrinter.LastError() != 0)
                text += QStringLiteral("\r\n   LastError: ") + FPrinter.LastErrorMessage();
            if (FPrinter.LastNativeError() != 0)
                text += QStringLiteral("\r\n   LastNativeError: ") + FPrinter.LastNativeErrorMessage();
        }
        if (Runner)
            Runner->HandleTestResult(context, success, text);
    }

    bool CallCommand(const QString& name) override
    {
        const auto found = FCommands.constFind(name.toLower());
        if (found == FCommands.cend())
            return false;
        Called << name;
        (*found)();
        return true;
    }

    bool TakeEscPress() override
    {
        ++EscPolls;
        return EscAtPoll > 0 && EscPolls >= EscAtPoll;
    }

    TTestRunner* Runner = nullptr;
    QStringList Called;
    int EscPolls = 0;
    // Esc is down from this poll on; 0 never.
    int EscAtPoll = 0;

private:
    TZelkFiscalPrinter& FPrinter;
    QHash<QString, std::function<void()>> FCommands;
};

// A runner on a fake host and the control, its link open to the emulator on
// loopback, with short pauses; the control's device is the scripted model
// unless a derived fixture gives another. Public, so that tables of cases
// can script it.
class RunnerTest : public PrinterEmulatorTest
{
public:
    explicit RunnerTest(std::unique_ptr<IZelkDevice> device = std::make_unique<TScriptedZelkDevice>())
        : FP(std::move(device))
    {
    }

    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        ASSERT_TRUE(FLogFolder.isValid());
        TDeviceSessionTimings sessionTimings;
        sessionTimings.OpenWaitMs = 500;
        FP.Session().SetTimings(sessionTimings);
        TDemoTimings timings;
        timings.StatusRetryPauseMs = 1;
        timings.OfflineWaitLimitMs = 1000;
        timings.OfflinePollMs = 20;
        timings.PrintingWaitLimitMs = 300;
        timings.PrintingPollMs = 10;
        timings.PrintingNoteFromMs = 100;
        timings.PharmacyClearPauseMs = 1;
        Control::Timings::Set(timings);
        Port = QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000")
                   .arg(Printer.Listen());
        FP.SetPortConfigString(Port);
        FP.SetPrinterDriver(QStringLiteral("KESTRO E PL 2.0"));
        FP.SetLogFolderName(FLogFolder.path());
    }

    void TearDown() override
    {
        Runner.reset();
        Control::Timings::Set(TDemoTimings());
        PrinterEmulatorTest::TearDown();
    }

    static TTestRunOptions Options(TTestMode mode, const QStringList& only = {})
    {
        TTestRunOptions options;
        options.Init(mode);
        options.Only = only;
        return options;
    }

    TTestRunner& MakeRunner(const TTestRunOptions& options)
    {
        Runner = std::make_unique<TTestRunner>(Host, FP, options);
        Host.Runner = Runner.get();
        Runner->OnProgress = [this](TTestRunner&, const QString& line) { ProgressLines << line; };
        return *Runner;
    }

    // Creates the runner and runs it.
    bool RunWith(const TTestRunOptions& options) { return MakeRunner(options).Run(); }

    TScriptedZelkDevice& Script() { return static_cast<TScriptedZelkDevice&>(FP.Device()); }
    TZelkDeviceModel& Model() { return Script().Model(); }

    // The results that ran (not skipped), by method.
    QList<TTestResult> Ran() const
    {
        QList<TTestResult> ran;
        for (const TTestResult& result : Runner->Results())
            if (result.Outcome != toSkipped || result.Reason.startsWith(QLatin1String("first attempt")))
                ran << result;
        return ran;
    }

    const TTestResult* Result(const QString& method, int occurrence = 0) const
    {
        for (const TTestResult& result : Runner->Results())
            if (result.Def.Method == method && occurrence-- == 0)
                return &result;
        return nullptr;
    }

    bool ProgressHas(const QString& text) const
    {
        for (const QString& line : ProgressLines)
            if (line.contains(text))
                return true;
        return false;
    }

    TZelkFiscalPrinter FP;
    TFakeHost Host { FP };
    std::unique_ptr<TTestRunner> Runner;
    QStringList ProgressLines;
    QString Port;

private:
    QTemporaryDir FLogFolder;
};
