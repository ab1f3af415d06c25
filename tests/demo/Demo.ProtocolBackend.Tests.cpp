// The window with the control it ships with: the printer's protocol, here
// spoken to the scripted printer.
#include "Control.ProtocolDevice.h"
#include "Demo.MainWindow.h"
#include "DemoTestSupport.h"
#include "FiscalPrinterStore.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "TestWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

// Joins three parts: Model decides what the printer answers, Printer carries the bytes over TCP,
// and Window connects to it through Port. The window is built with its default arguments, so it
// creates its own device.
class DemoWindowOnPrinterTest : public DemoSettingsTest
{
protected:
    void SetUp() override
    {
        DemoSettingsTest::SetUp();
        ASSERT_TRUE(FOut.isValid());
        Store.Install(Model);
        Printer.SetResponder(Model.Responder());
        // Listen returns the port number in use, so the string can only be made once the emulator
        // listens.
        Port = QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000")
                   .arg(Printer.Listen());
        Window = std::make_unique<TZelkFiscalPrinterLibTest>();
        // The end of a command-line run lands here, and its code is kept for the test to read.
        Window->ExitProgram = [this](int code) { ExitCode = code; };
        Window->Arguments.clear();
    }

    void TearDown() override
    {
        // The window goes first, while what the base fixture set up is still in place.
        Window.reset();
        DemoSettingsTest::TearDown();
    }

    QStringList OutputLines() const { return Window->Memo->toPlainText().split(QLatin1Char('\n')); }

    TPrinterModel Model;
    TFiscalPrinterStore Store;
    TPrinterEmulator Printer;
    QString Port;
    std::unique_ptr<TZelkFiscalPrinterLibTest> Window;
    // Empty until a run ends, so that exit code 0 differs from no exit at all.
    std::optional<int> ExitCode;
    QTemporaryDir FOut;
};

} // namespace

TEST_F(DemoWindowOnPrinterTest, TheWindowsControlSpeaksThePrintersProtocol)
{
    // On a pointer dynamic_cast gives null for another type, so a wrong device fails the check
    // without an exception.
    EXPECT_NE(dynamic_cast<TProtocolZelkDevice*>(&Window->FP.Device()), nullptr);
}

TEST_F(DemoWindowOnPrinterTest, WithUseSUBInRefreshEachStatusReadWritesTheStatusLine)
{
    Window->PortConfigString->setEditText(Port);
    Window->UseSUBInRefresh->setChecked(true);
    Window->FP.SetActive(true);
    ASSERT_TRUE(Window->FP.Active()) << Window->FP.LastErrorMessage().toStdString();
    // The open receipt sets the flag that the status line has to end with.
    ASSERT_TRUE(Window->FP.OpenReceipt());
    Window->Call(QStringLiteral("Refresh"));
    const QStringList withSub = OutputLines().filter(QStringLiteral("SUB Status Flags at "));
    ASSERT_EQ(withSub.size(), 1) << OutputLines().join('\n').toStdString();
    EXPECT_TRUE(withSub.first().endsWith(QLatin1String(": FiscalPartOfReceiptIsOpen")))
        << withSub.first().toStdString();

    Window->UseSUBInRefresh->setChecked(false);
    Window->FP.SetActive(true);
    ASSERT_TRUE(Window->FP.Active());
    Window->Call(QStringLiteral("Refresh"));
    // The output still holds the line of the first Refresh, so a count of 1 means the second wrote
    // none.
    EXPECT_EQ(OutputLines().filter(QStringLiteral("SUB Status Flags at ")).size(), 1);
}

TEST_F(DemoWindowOnPrinterTest, EscDuringARunOnThePrinterAbortsItAfterTheCurrentTest)
{
    Window->show();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), TestWait::DeadlockGuardMs)) << "the window was not activated";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Activated(); }, TestWait::DeadlockGuardMs))
        << "the window's activation did not run";
    // Drops a code that showing the window may have left, so the one read below belongs to this
    // run.
    ExitCode.reset();
    // Esc comes while the printer beeps.
    Window->CommandRegistry().Register(QStringLiteral("Beep"), [this] {
        // The key is sent from inside the command, so it arrives in the middle of the Beep row.
        // The row still beeps and reports before the run stops.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Window->CommandsTree, &escape);
        Window->ShowTestResult(Window->FP.Beep(), QStringLiteral("Beep"));
    });
    // Only bytes past this count belong to the run.
    const qsizetype before = Printer.Received().size();
    Window->Arguments = { QStringLiteral("/test"), QStringLiteral("/only=Beep,Refresh"),
        QStringLiteral("/port=") + Port, QStringLiteral("/out=") + FOut.path() };
    ASSERT_TRUE(Window->RunTestsFromCommandLine());
    // An abort by Esc is no failure: the exit code stays 0 although the run was cut short.
    EXPECT_EQ(*ExitCode, 0);
    EXPECT_TRUE(OutputLines().contains(QStringLiteral("Beep: OK")));
    EXPECT_TRUE(OutputLines().contains(QStringLiteral("ABORTED: ESC pressed")));
    // The beeper's byte goes out without an answer: it is waited for.
    EXPECT_TRUE(TestWait::Until(
        [this, before] { return Printer.Received().mid(before).contains('\x07'); }, "the beeper's byte"));
    EXPECT_FALSE(Window->FP.Active());
}
