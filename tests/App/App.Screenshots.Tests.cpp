// Pictures of the main window, the diagnostics console and the settings
// dialog in both languages, as a desktop shows them, kept in the build
// folder for a look by eye and checked for what they must show and against
// the walk's layout rules.
#include "App.Console.h"
#include "App.MainWindow.h"
#include "AppTestSupport.h"
#include "DesktopLook.h"
#include "DesktopRecorder.h"
#include "FakeDocuments.h"
#include "Frame.CommunicationConfig.h"
#include "ImageStore.h"
#include "LayoutRules.h"
#include "Screenshot.h"
#include "Settings.Form.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

void Settle(QWidget& root)
{
    for (QLayout* layout : root.findChildren<QLayout*>())
        layout->activate();
    // The condition is never met, so the wait runs its full time and what the layouts have just
    // set off can finish before anything is measured.
    AppTest::WaitFor([] { return false; }, 20);
}

// What the walk's layout rules find in the tree: texts cut off or touching
// their edges, controls on top of each other.
QStringList ClippedTexts(const QWidget& root)
{
    // An empty list means a clean layout. Callers compare with an empty list, so a failure prints
    // the findings themselves.
    return AppTest::LayoutRules::ClippedTexts(root) + AppTest::LayoutRules::OverlappingControls(root);
}

struct TLanguageCase
{
    quint8 Language;
    const char* Suffix;
};

const TLanguageCase Languages[] = {
    { Translation::LanguagePolish, "PL" },
    { Translation::LanguageEnglish, "EN" },
};

class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log folder is set after the reset, which would otherwise wipe it, so logs land in
        // the fixture's temporary folder.
        AppTest::ResetSettings();
        AppTest::SetSetting(Configuration::Logowanie::Section, Configuration::Logowanie::Folder, FLogs.path());
    }
    void TearDown() override
    {
        // The language is shared by the whole test program, and without this the next test would
        // start in the last one used here.
        Translation::ResetForTesting();
        AppTest::ResetSettings();
    }

    QTemporaryDir FLogs;
    TDesktopRecorder FDesktop;
    const TDesktopLook FLook;
    const std::unique_ptr<TImageStore> FStore = std::make_unique<TImageStore>();
};

TEST_F(ScreenshotTest, MainWindowAndConsole)
{
    TFakeDocuments documents;
    for (const TLanguageCase& c : Languages) {
        SCOPED_TRACE(c.Suffix);
        // Set before the window is made, so each language gets a new window instead of a
        // retranslated one.
        Translation::UI::SetLanguage(c.Language);
        TMainWindow window;
        window.show();
        Settle(window);
        // An invoice and the console are opened before the pictures are taken. Console() is
        // checked for null below because it is dereferenced right after.
        window.actNewInvoice->trigger();
        window.actDiagnostics->trigger();
        AppTest::WaitFor([] { return false; }, 100);
        ASSERT_NE(window.Console(), nullptr);
        AppTest::CheckScreenshot(window, QStringLiteral("MainWindow_%1").arg(c.Suffix),
            { window.menuBar(), window.ToolBar, window.MdiArea(), window.statusBar() });
        TMainForm& console = *window.Console();
        AppTest::CheckScreenshot(console, QStringLiteral("DiagnosticsConsole_%1").arg(c.Suffix),
            { console.OpenBtn, console.DleBtn, console.VersionBtn, console.ClearLogChk, console.Log });
        EXPECT_EQ(ClippedTexts(window), QStringList());
        EXPECT_EQ(ClippedTexts(*window.Console()), QStringList());

        // At the design size the tool bar shows every button but the rare
        // ones: the protocol switch and the window arrangement may overflow.
        for (QAction* action : window.ToolBar->actions()) {
            if (action->isSeparator() || !action->isVisible() || action == window.actSetProtocol
                || action == window.actWindow)
                continue;
            // A tool bar hides the buttons it has no room for and moves them to its extension
            // menu, so isVisible() tells whether this one fits.
            const QWidget* button = window.ToolBar->widgetForAction(action);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
        }
    }
}

TEST_F(ScreenshotTest, SettingsDialogShowsEveryTextWholeAtItsDefaultSize)
{
    for (const TLanguageCase& c : Languages) {
        SCOPED_TRACE(c.Suffix);
        Translation::UI::SetLanguage(c.Language);
        TSettingsForm form;
        // Loaded and translated before the form is shown, so the layout is checked with the texts
        // of this language.
        form.LoadSettings();
        Translation::UI::TranslateComponent(&form);
        form.show();
        // Page 0 is checked for each channel and connection type, the other visible pages once,
        // because the inner loops break there after their first pass. With two channels of three
        // types, page 0 would be checked six times and page 1 once.
        for (int page = 0; page < form.PageControl->count(); ++page) {
            if (!form.PageControl->isTabVisible(page))
                continue;
            form.PageControl->setCurrentIndex(page);
            for (int channel = 0; channel < form.FChannelPages->count(); ++channel) {
                form.FChannelPages->setCurrentIndex(channel);
                auto* frame = form.FChannelPages->widget(channel)->findChild<TCommunicationConfigFrame*>();
                ASSERT_NE(frame, nullptr);
                for (int type = 0; type < frame->ConnectionTypeCombo->count(); ++type) {
                    // The form is settled again after each change of type, since the texts and
                    // controls are measured right after it.
                    frame->ConnectionTypeCombo->setCurrentIndex(type);
                    Settle(form);
                    SCOPED_TRACE(
                        QStringLiteral("page %1, channel %2, type %3").arg(page).arg(channel).arg(type).toStdString());
                    EXPECT_EQ(ClippedTexts(form), QStringList());
                    // Every channel of page 0 is checked for its layout, but only the first is
                    // pictured, once per type: Settings_PL_0_1 is the Polish page 0 with type 1.
                    if (page == 0 && channel == 0)
                        AppTest::CheckScreenshot(
                            form, QStringLiteral("Settings_%1_%2_%3").arg(c.Suffix).arg(page).arg(type), { frame });
                    if (page != 0)
                        break;
                }
                if (page != 0)
                    break;
            }
            // The other pages get one picture after the loops, named without a type, such as
            // Settings_EN_2.
            if (page != 0)
                AppTest::CheckScreenshot(form, QStringLiteral("Settings_%1_%2").arg(c.Suffix).arg(page),
                    { form.PageControl->currentWidget() });
        }
    }
}

} // namespace
