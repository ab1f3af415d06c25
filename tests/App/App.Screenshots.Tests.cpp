// Pictures of the main window and the diagnostics console, kept in the
// build folder for a look by eye and checked for what they must show.
#include "App.Console.h"
#include "App.MainWindow.h"
#include "AppTestSupport.h"
#include "DesktopRecorder.h"
#include "FakeDocuments.h"
#include "ImageStore.h"
#include "Screenshot.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

namespace {

TEST(Screenshots, MainWindowAndConsole)
{
    AppTest::ResetSettings();
    QTemporaryDir logs;
    AppTest::SetSetting(Configuration::Logowanie::Section, Configuration::Logowanie::Folder, logs.path());
    TDesktopRecorder desktop;
    const auto store = std::make_unique<TImageStore>();
    TFakeDocuments documents;
    {
        TMainWindow window;
        window.show();
        AppTest::WaitFor([] { return false; }, 100);
        window.actNewInvoice->trigger();
        window.actDiagnostics->trigger();
        AppTest::WaitFor([] { return false; }, 100);
        ASSERT_NE(window.Console(), nullptr);
        AppTest::CheckScreenshot(window, QStringLiteral("MainWindow"),
            { window.menuBar(), window.ToolBar, window.MdiArea(), window.statusBar() });
        TMainForm& console = *window.Console();
        AppTest::CheckScreenshot(console, QStringLiteral("DiagnosticsConsole"),
            { console.OpenBtn, console.DleBtn, console.VersionBtn, console.ClearLogChk, console.Log });
    }
    AppTest::ResetSettings();
}

} // namespace
