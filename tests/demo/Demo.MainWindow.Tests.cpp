/*
 * Builds the demo's main window, clicks its command tree, edits its settings and compares what it
 * shows, writes and sends with the expected text. Most tests give the window a scripted device
 * whose journal records the calls and whose queued outcomes choose their results; the tests with a
 * silent printer use the control's own device over loopback TCP. A click goes from the tree to the
 * registered handler, then to the control, and ends as lines in the output. The fixtures share the
 * process-wide source loader and the settings file, so a test writes its settings before it makes
 * the window and restores the style or font it changed.
 */
#include "Common.IniFile.h"
#include "Common.Windows1250.h"
#include "Control.ScriptedDevice.h"
#include "Demo.MainWindow.h"
#include "Demo.SourceCode.h"
#include "Demo.SourceView.h"
#include "DemoTestSupport.h"
#include "FileSizeLimit.h"
#include "Frame.PathEdit.h"
#include "LayoutRules.h"
#include "ModalAnswerer.h"
#include "PrinterEmulator.h"
#include "Styles.SystemMenu.h"
#include "TestWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// Sources of a few commands as the window's embedded text would hold them.
const QString FixtureSource = QStringLiteral(R"(void TZelkFiscalPrinterLibTest::Beep()
{
    ShowTestResult(FP.Beep(), "Beep");
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnInfo()
{
    ReadPrinterInfo(zfpitPrnInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo(int infoType)
{
    const auto report = [this](bool read) {
        ShowTestResult(read, "ReadPrinterInfo");
    };
    report(true);
})");

// Searches the whole tree, sub groups included, and returns the first match when a caption occurs
// more than once. It gives null for an unknown caption, and most callers pass the result straight
// on, so their captions must exist in the tree.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& caption)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Adds up the nodes without children below the item, going down level by level. An item without
// children counts as 1, so an empty group would be taken for a command. For "Device informations"
// the sub group adds 17 and its 21 siblings one each, which makes 38.
int CountLeaves(QTreeWidgetItem* item)
{
    if (item->childCount() == 0)
        return 1;
    int count = 0;
    for (int child = 0; child < item->childCount(); ++child)
        count += CountLeaves(item->child(child));
    return count;
}

// Owns the window under test and replaces the loader of the embedded source text, so that the
// source pane can be compared with a short known text instead of the demo's real one.
class DemoMainWindowTest : public DemoSettingsTest
{
protected:
    void SetUp() override
    {
        DemoSettingsTest::SetUp();
        // The hook is shared by the whole process. It is saved before it is replaced so that
        // TearDown can give it back to the tests that follow.
        FPreviousLoader = Demo::SourceCode::LoadHook;
        Demo::SourceCode::LoadHook = [](QStringList& lines) { lines = FixtureSource.split(QLatin1Char('\n')); };
    }

    void TearDown() override
    {
        // The window goes first, while the replaced loader and the settings fixture are still in
        // place for whatever it does as it closes down.
        Window.reset();
        Demo::SourceCode::LoadHook = FPreviousLoader;
        DemoSettingsTest::TearDown();
    }

    TZelkFiscalPrinterLibTest& MakeWindow()
    {
        // The new window is built before the assignment destroys the old one, so the two would
        // overlap for a moment. Tests that make a second window call Window.reset() first. The
        // settings are read while the window is made, so they must be in the file before this
        // call.
        Window = std::make_unique<TZelkFiscalPrinterLibTest>(
            TDemoSettings::DefaultFileName(), std::make_unique<TScriptedZelkDevice>());
        return *Window;
    }

    // Shows the window and lets events run until its activation work is done, which includes the
    // start-up probe of the printer. A failed assertion leaves just this helper; the calling test
    // goes on to its own checks.
    void ShowAndActivate()
    {
        Window->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Activated(); }, TestWait::DeadlockGuardMs))
            << "the window's activation did not run";
    }

    // An empty output gives a list with one empty string, not an empty list.
    QStringList OutputLines() const { return Window->Memo->toPlainText().split(QLatin1Char('\n')); }

    // The cast is unchecked: it holds for windows from MakeWindow, which passes in a scripted
    // device. A window made without one must not be asked for its script.
    TScriptedZelkDevice& Script() { return static_cast<TScriptedZelkDevice&>(Window->FP.Device()); }

    std::unique_ptr<TZelkFiscalPrinterLibTest> Window;

private:
    // The loader found in SetUp, kept until TearDown puts it back.
    Demo::SourceCode::TSourceLoader FPreviousLoader;
};

} // namespace

// Just the first bar separates: "A|b|c" gives the method "A" and the caption "b|c". Without a bar
// the whole text serves as both. An empty method, as in "|Basic", is what marks a group.
TEST(DemoCommand, SplitsItsDataAtTheFirstBar)
{
    const struct
    {
        const char* Data;
        const char* Method;
        const char* Caption;
    } cases[] = {
        { "Send", "Send", "Send" },
        { "Receipt1|Simplest", "Receipt1", "Simplest" },
        { "A|b|c", "A", "b|c" },
        { "|Basic", "", "Basic" },
    };
    for (const auto& c : cases) {
        const TCommand command(QString::fromUtf8(c.Data), nullptr);
        EXPECT_EQ(command.Method, QString::fromUtf8(c.Method));
        EXPECT_EQ(command.Caption, QString::fromUtf8(c.Caption));
        EXPECT_EQ(command.IsGroup(), c.Method[0] == '\0');
    }
}

TEST_F(DemoMainWindowTest, TheTreeHolds22GroupsAndASubGroupWith263Commands)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    QTreeWidget* tree = window.CommandsTree;
    ASSERT_EQ(tree->topLevelItemCount(), 22);
    int commands = 0;
    for (int group = 0; group < tree->topLevelItemCount(); ++group)
        commands += CountLeaves(tree->topLevelItem(group));
    EXPECT_EQ(commands, 263);
    // The registry also counts the group nodes, so it holds 263 commands, 22 groups and the one
    // sub group, 286 in all.
    EXPECT_EQ(window.Commands().Count(), 263 + 22 + 1);

    QTreeWidgetItem* info = FindNode(tree, QStringLiteral("Device informations"));
    ASSERT_NE(info, nullptr);
    // Direct children: 7 commands, then the sub group counted as one, then 14 commands. Counting
    // from zero, the sub group is therefore child 7 and ReadClock child 8.
    ASSERT_EQ(info->childCount(), 7 + 1 + 14);
    EXPECT_EQ(info->child(7)->text(0), QStringLiteral("ReadPrinterInfo"));
    EXPECT_EQ(info->child(7)->childCount(), 17);
    EXPECT_EQ(info->child(8)->text(0), QStringLiteral("ReadClock"));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Basic"));
    EXPECT_EQ(tree->topLevelItem(21)->text(0), QStringLiteral("Kosovo"));
    EXPECT_NE(FindNode(tree, QStringLiteral("SetDefaultCodePages (options 91/92 -> Mazovia)")), nullptr);
    // These are direct children again; the caption goes into the failure message, as the loop
    // would otherwise not tell which group is wrong.
    for (const auto& [group, count] : { std::pair { "Receipts", 29 }, { "Extended API", 49 }, { "Kosovo", 13 } })
        EXPECT_EQ(FindNode(tree, QLatin1String(group))->childCount(), count) << group;
}

TEST_F(DemoMainWindowTest, ClickingAGroupClearsTheOutputAndRunsNothing)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    // Both panes are filled first, so that finding them empty proves the click cleared them.
    window.AddOutput(QStringLiteral("old"));
    window.MethodSource->setPlainText(QStringLiteral("old"));
    window.CommandsTreeMouseDown(FindNode(window.CommandsTree, QStringLiteral("Device informations")));
    EXPECT_TRUE(window.Memo->toPlainText().isEmpty());
    EXPECT_TRUE(window.MethodSource->toPlainText().isEmpty());
    EXPECT_TRUE(Script().Journal().isEmpty());
}

TEST_F(DemoMainWindowTest, ClickingACommandShowsItsSourceAndRunsIt)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    QStringList ran;
    // The handler registered here is what the click runs for this name; it reports a success
    // itself, so no call of the control is needed for the "OK" line.
    window.CommandRegistry().Register(QStringLiteral("Beep"), [&] {
        ran << QStringLiteral("Beep");
        window.ShowTestResult(true, QStringLiteral("Beep"));
    });
    window.CommandsTreeMouseDown(FindNode(window.CommandsTree, QStringLiteral("Beep")));
    EXPECT_EQ(window.MethodSource->toPlainText(),
        QStringLiteral("void TZelkFiscalPrinterLibTest::Beep()\n{\n    ShowTestResult(FP.Beep(), \"Beep\");\n}"));
    EXPECT_EQ(ran, QStringList({ QStringLiteral("Beep") }));
    EXPECT_EQ(window.Memo->toPlainText(), QStringLiteral("Beep: OK"));
    EXPECT_FALSE(window.FP.Active());

    // A one-line wrapper shows the operation it calls, nested routine and all.
    window.CommandsTreeMouseDown(FindNode(window.CommandsTree, QStringLiteral("ReadPrinterInfo(zfpitPrnInfo)")));
    // The wrapper's body is a single call, so the text shown is that of the ReadPrinterInfo
    // overload taking an int. Its 7 lines include the lambda: the lambda's closing "};" must not
    // be taken for the end of the function.
    const QStringList shown = window.MethodSource->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(shown.first(), QStringLiteral("void TZelkFiscalPrinterLibTest::ReadPrinterInfo(int infoType)"));
    EXPECT_EQ(shown.size(), 7);
}

TEST_F(DemoMainWindowTest, ResultLinesAndTheirHook)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    QStringList heard;
    // The hook also records the number of lines in the output, which shows whether the result was
    // already written when the hook ran.
    window.OnTestResult = [&](const QString& context, bool success, const QString& error) {
        // Called after the line is in the output.
        heard << QStringLiteral("%1|%2|%3|%4").arg(context).arg(success).arg(error).arg(window.Memo->blockCount());
    };
    // The line break inside the context splits the output but not the text handed to the hook. The
    // output thus grows to 2 lines here, to 3 with "Quiet" and to 5 with "Loud", whose error takes
    // a line of its own; these are the last numbers in the expected hook texts.
    window.ShowTestResult(true, QStringLiteral("Step\r\n   detail"));
    // A failure with no error in the control: one line.
    window.ShowTestResult(false, QStringLiteral("Quiet"));
    window.FP.Packet(QStringLiteral("Ж"), false, false); // leaves LastError 1
    window.ShowTestResult(false, QStringLiteral("Loud"));

    const QString loud = QStringLiteral("Loud: ErrorMessage occured\r\n   LastError: ") + window.FP.LastErrorMessage();
    EXPECT_EQ(OutputLines(),
        QStringList({ "Step", "   detail: OK", "Quiet: ErrorMessage occured", "Loud: ErrorMessage occured",
            "   LastError: " + window.FP.LastErrorMessage() }));
    EXPECT_EQ(heard,
        QStringList({ QStringLiteral("Step\r\n   detail|1||2"), QStringLiteral("Quiet|0|Quiet: ErrorMessage occured|3"),
            QStringLiteral("Loud|0|%1|5").arg(loud) }));

    heard.clear();
    // With true as the third argument a failure raises an exception carrying the result text. The
    // hook still hears of it, as the count of 1 below shows.
    try {
        window.ShowTestResult(false, QStringLiteral("Fatal"), true);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("Fatal: ErrorMessage occured")));
    }
    EXPECT_EQ(heard.size(), 1);
    // Neither of these two calls may raise: the first fails without asking for an exception, the
    // second asks for one but succeeds. An exception here would fail the test.
    window.ShowTestResult(false, QStringLiteral("Passing"), false);
    window.ShowTestResult(true, QStringLiteral("Raised only on failure"), true);
}

TEST_F(DemoMainWindowTest, TheNativeErrorFollowsTheControlsError)
{
    // The device's answers are scripted, yet the control still opens a real link, so something has
    // to listen on the port.
    TPrinterEmulator printer;
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    window.FP.SetPortConfigString(
        QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;Timeout=1000").arg(printer.Listen()));
    window.FP.SetActive(true);
    ASSERT_TRUE(window.FP.Active());
    // The refusal waits in the queue for the next DisplayTextEx call. Its number ends up in
    // brackets after its text, on a line below the control's own error.
    Script().Queue(
        QStringLiteral("DisplayTextEx"), TScriptedZelkDevice::Refusal(1504, QStringLiteral("E-paragony nieaktywne")));
    window.ShowTestResult(
        window.FP.DisplayTextEx(zfpdinOperator, QStringLiteral("x"), 1, false), QStringLiteral("Show"));
    EXPECT_EQ(OutputLines(),
        QStringList({ "Show: ErrorMessage occured", "   LastError: The operation was refused",
            "   LastNativeError: E-paragony nieaktywne (1504)" }));
}

TEST_F(DemoMainWindowTest, CallFindsCommandsIgnoringCaseAndShowsTheirLog)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    // The log is loaded while its tab is the current one, so the tab must be chosen before the
    // commands run.
    window.PageControl->setCurrentWidget(window.Log);
    ASSERT_TRUE(window.FP.LogTransmission());
    // This entry must be gone from the log afterwards; it shows that Call starts the command with
    // a cleared log.
    window.FP.ResetPort(); // logged, then cleared by the call
    int runs = 0;
    window.CommandRegistry().Register(QStringLiteral("ShowSomething"), [&] {
        ++runs;
        window.FP.DisplayTextEx(zfpdinOperator, QStringLiteral("Wyświetlacz"), 1, false);
    });
    window.Call(QStringLiteral("SHOWSOMETHING"));
    // An unknown name runs nothing and raises nothing, and the log of the command before it stays
    // in view.
    window.Call(QStringLiteral("NoSuchCommand"));
    EXPECT_EQ(runs, 1);
    const QString log = window.TransmissionLog->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("DisplayTextEx(DisplayIndex=1, Text=\"Wyświetlacz\"")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("ResetPort")));

    // Not reloaded while another tab shows; switching to the tab reloads.
    window.PageControl->setCurrentWidget(window.Results);
    window.FP.ResetPort();
    // The button has no effect here because the results tab is showing, so the ResetPort entry
    // appears only after the switch of tabs further down.
    window.RefreshLogClick();
    EXPECT_FALSE(window.TransmissionLog->toPlainText().contains(QStringLiteral("ResetPort")));
    window.PageControl->setCurrentWidget(window.Log);
    EXPECT_TRUE(window.TransmissionLog->toPlainText().contains(QStringLiteral("ResetPort")));
}

TEST_F(DemoMainWindowTest, TheLogTabShowsOnlyTheEndOfAHugeLog)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    QFile file(window.FP.TransmissionLogFileName());
    ASSERT_TRUE(file.open(QIODevice::Append));
    const QByteArray line(99, 'x');
    // Each line is 100 bytes with its line end, so 51200 of them make 5120000 bytes, more than the
    // 4194304 bytes of 4 MiB. Appending keeps whatever the window has logged itself.
    for (int i = 0; i < 50 * 1024; ++i)
        file.write(line + '\n');
    file.write("last line\r\n");
    file.close();
    window.PageControl->setCurrentWidget(window.Log);
    const QString text = window.TransmissionLog->toPlainText();
    EXPECT_TRUE(text.startsWith(QLatin1String("[Only the last 4 MiB of the log are shown")))
        << text.left(80).toStdString();
    // The file ends in CR LF, but the text shown has a single line feed there.
    EXPECT_TRUE(text.endsWith(QLatin1String("last line\n")));
    // The 200 characters leave room for the notice put before the log text, which is not part of
    // the limit.
    EXPECT_LE(text.size(), TZelkFiscalPrinterLibTest::MaxShownLogBytes + 200);
    // The tail starts inside a line: after the 11 bytes of the last line, 4194293 bytes remain,
    // which is 41942 whole lines and 93 bytes of another. That cut line must be dropped, so the
    // line after the notice is a whole one.
    EXPECT_EQ(text.split(QLatin1Char('\n')).at(1), QString::fromLatin1(line));
}

TEST_F(DemoMainWindowTest, SettingsRoundTrip)
{
    // Declared outside the inner block because the second window must still find the folder when
    // it takes up the stored path.
    QTemporaryDir logs;
    {
        TZelkFiscalPrinterLibTest& window = MakeWindow();
        EXPECT_EQ(window.PortConfigString->currentText(), TZelkFiscalPrinterLibTest::DefaultPortConfigString);
        EXPECT_EQ(window.PrinterDriver->currentText(), QStringLiteral("KESTRO E PL 2.0"));
        EXPECT_TRUE(window.LogTransmission->isChecked());
        EXPECT_TRUE(window.UseSUBInRefresh->isChecked());
        // The new values must reach the control at once, without a restart: entry 3 of the list is
        // the driver whose name is checked on the control below.
        window.PrinterDriver->setCurrentIndex(3);
        window.PortConfigString->setEditText(QStringLiteral("PortName=TCP/IP;Host=127.0.0.1"));
        window.LogTransmission->setChecked(false);
        window.UseSUBInRefresh->setChecked(false);
        window.LogFolderName->SetPath(logs.path());
        window.PageControl->setCurrentWidget(window.MethodCode);
        // The port editor's section is kept by the window's own writes.
        TDemoSettings(SettingsFile())
            .WriteString(
                QStringLiteral("PortConfigStringEditor"), QStringLiteral("TCPIPHost.Text"), QStringLiteral("h"));
        EXPECT_EQ(window.FP.PrinterDriver(), QStringLiteral("PELMAR PL 2.0"));
        EXPECT_FALSE(window.FP.LogTransmission());
        // With the first window gone, the values seen in the second one can come from nowhere but
        // the settings file.
        Window.reset();
    }
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    EXPECT_EQ(window.PrinterDriver->currentIndex(), 3);
    EXPECT_EQ(window.PortConfigString->currentText(), QStringLiteral("PortName=TCP/IP;Host=127.0.0.1"));
    EXPECT_FALSE(window.LogTransmission->isChecked());
    EXPECT_FALSE(window.UseSUBInRefresh->isChecked());
    EXPECT_EQ(window.LogFolderName->Path(), logs.path());
    EXPECT_EQ(window.PageControl->currentWidget(), window.MethodCode);
    EXPECT_EQ(window.FP.PortConfigString(), QStringLiteral("PortName=TCP/IP;Host=127.0.0.1"));
    EXPECT_EQ(window.FP.LogFolderName(), logs.path());
    EXPECT_EQ(TDemoSettings(SettingsFile())
                  .ReadString(QStringLiteral("PortConfigStringEditor"), QStringLiteral("TCPIPHost.Text"), QString()),
        QStringLiteral("h"));
}

// The window takes its stored place on the screen: a place partly off it
// moves just back onto its work area, one on no screen starts centred, and
// a window wider than the offscreen screen starts at its left edge, never
// left of it.
TEST_F(DemoMainWindowTest, AStoredPlaceIsKeptOnTheScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    // Half the work area in each direction, so the size itself fits and the cases test the
    // position alone. On an area 800 wide the window is 400 wide, and centring puts it (800 - 400)
    // / 2 = 200 from the left edge.
    const QSize size(area.width() / 2, area.height() / 2);
    const struct
    {
        const char* Name;
        QPoint Stored;
        QPoint Expected;
    } cases[] = {
        { "inside", area.topLeft() + QPoint(10, 20), area.topLeft() + QPoint(10, 20) },
        { "a little left of the screen", area.topLeft() + QPoint(-16, 20), area.topLeft() + QPoint(0, 20) },
        { "on no screen", QPoint(-20000, -20000),
            area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2) },
    };
    const QString section = QLatin1String(TZelkFiscalPrinterLibTest::SettingsSection);
    for (const auto& c : cases) {
        // The four values go into the file in one update, before the window is made.
        ASSERT_TRUE(TDemoSettings(SettingsFile()).Update([&](TIniFile& ini) {
            ini.WriteInteger(section, QStringLiteral("Left"), c.Stored.x());
            ini.WriteInteger(section, QStringLiteral("Top"), c.Stored.y());
            ini.WriteInteger(section, QStringLiteral("Width"), size.width());
            ini.WriteInteger(section, QStringLiteral("Height"), size.height());
        }));
        // The place is already set when the constructor returns; the window is not shown in this
        // test.
        const QRect placed = MakeWindow().geometry();
        EXPECT_EQ(placed.topLeft(), c.Expected) << c.Name;
        EXPECT_EQ(placed.size(), size) << c.Name;
        // The window must be gone before the next case stores its place, so that nothing the old
        // window writes can replace it.
        Window.reset();
    }
    // No stored place: the design size, centred, its left edge on the
    // screen however narrow the screen is.
    ASSERT_TRUE(QFile::remove(SettingsFile()));
    // The exact place is not compared because it depends on the screen: at a width of 835 on a
    // screen 800 wide, plain centring would give a negative left offset, and the window has to
    // start at the edge instead.
    const QRect placed = MakeWindow().geometry();
    EXPECT_GE(placed.left(), area.left());
    EXPECT_GE(placed.top(), area.top());
}

// At its default size (which a 1280x800 screen holds whole), in the
// offscreen screen's font and in a desktop theme's larger one, the log
// folder's field and its "..." button show whole: the settings row is never
// lower than they are, and no text of the settings is cut.
TEST_F(DemoMainWindowTest, TheLogFolderFieldShowsWholeAtTheDefaultSize)
{
    const QFont offscreen = QApplication::font();
    for (const int points : { offscreen.pointSize(), 11 }) {
        SCOPED_TRACE(points);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(points);
        // The font is set for the whole application before the window is made, so that the layout
        // is worked out with it from the start.
        QApplication::setFont(font);
        MakeWindow();
        ShowAndActivate();
        // Lets pending layout events run, so that the sizes read below are final.
        QCoreApplication::processEvents();
        EXPECT_EQ(Window->size(), QSize(835, 460));
        const TPathEditFrame* frame = Window->LogFolderName;
        for (const QWidget* part :
            { static_cast<const QWidget*>(frame->PathEdit), static_cast<const QWidget*>(frame->BrowseButton) })
            EXPECT_TRUE(frame->rect().contains(part->geometry()))
                << part->objectName().toStdString() << " " << part->height() << " px high in a frame of "
                << frame->height();
        const QWidget* client = Window->centralWidget();
        // The frame's rectangle is moved into the coordinates of the central widget first; the two
        // could not be compared otherwise.
        EXPECT_TRUE(client->rect().contains(QRect(frame->mapTo(client, QPoint(0, 0)), frame->size())));
        for (const QWidget* settings : { static_cast<const QWidget*>(Window->LogTransmission),
                 static_cast<const QWidget*>(Window->UseSUBInRefresh),
                 static_cast<const QWidget*>(Window->PrinterDriverLabel),
                 static_cast<const QWidget*>(Window->PortNameLabel) }) {
            // The layout rules add a text for each problem they find, so an empty list means that
            // nothing is cut. The check boxes go through the button rule and the remaining widgets
            // must be labels.
            QStringList cut;
            if (const auto* button = qobject_cast<const QAbstractButton*>(settings))
                AppTest::LayoutRules::CheckButton(cut, button, client);
            else
                AppTest::LayoutRules::CheckLabel(cut, qobject_cast<const QLabel*>(settings), client);
            EXPECT_EQ(cut, QStringList());
        }
        // The window goes before the font is put back, so it does not get laid out again. Without
        // the restore the larger font would stay for later tests.
        Window.reset();
        QApplication::setFont(offscreen);
    }
}

TEST_F(DemoMainWindowTest, AStoredStyleNameIsMatchedIgnoringCase)
{
    // The style belongs to the whole application, so the one found here is applied again at the
    // end.
    const QString before = Styles::SystemMenu::ActiveStyleName();
    TDemoSettings(SettingsFile())
        .WriteString(
            QStringLiteral("ZelkFiscalPrinterLibTest"), QStringLiteral("VCLStyleName"), QStringLiteral("fusion"));
    MakeWindow();
    EXPECT_EQ(Styles::SystemMenu::ActiveStyleName(), QStringLiteral("Fusion"));
    TDemoSettings(SettingsFile())
        .WriteString(QStringLiteral("ZelkFiscalPrinterLibTest"), QStringLiteral("VCLStyleName"),
            QStringLiteral("No such style"));
    Window.reset();
    MakeWindow();
    // An unknown name raises nothing and leaves the style set by the first window.
    EXPECT_EQ(Styles::SystemMenu::ActiveStyleName(), QStringLiteral("Fusion"));
    Styles::SystemMenu::ApplyStyle(before);
}

TEST_F(DemoMainWindowTest, WithoutAPrinterTheStartUpProbeEmptiesThePortBox)
{
    // The port is one nobody listens on, so the probe's attempt to connect fails. The short
    // connection time-out limits how long the test can take.
    TDemoSettings(SettingsFile())
        .WriteString(QStringLiteral("ZelkFiscalPrinterLibTest"), QStringLiteral("PortConfigString.Text"),
            QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=500")
                .arg(EmulatorConfig::FreeTcpPort()));
    MakeWindow();
    ShowAndActivate();
    EXPECT_TRUE(Window->PortConfigString->currentText().isEmpty());
    EXPECT_TRUE(Window->FP.PortConfigString().isEmpty());
}

TEST_F(DemoMainWindowTest, TheStartUpProbeShowsTheDriverOnTheExternalDisplay)
{
    TPrinterEmulator printer;
    TDemoSettings(SettingsFile())
        .WriteString(QStringLiteral("ZelkFiscalPrinterLibTest"), QStringLiteral("PortConfigString.Text"),
            QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1").arg(printer.Listen()));
    MakeWindow();
    ShowAndActivate();
    EXPECT_FALSE(Window->PortConfigString->currentText().isEmpty());
    // The journal alone would not prove a connection, since the device is scripted; the emulator
    // has to have seen one.
    EXPECT_TRUE(printer.WaitForPeers(1));
    const auto& journal = Script().Journal();
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(
        journal.at(0).Call, QStringLiteral("DisplayTextEx(DisplayIndex=4, Text=\"\", LineNumber=2, Scroll=False)"));
    EXPECT_EQ(journal.at(1).Call,
        QStringLiteral("DisplayTextEx(DisplayIndex=4, Text=\"KESTRO E PL 2.0               \", LineNumber=1, "
                       "Scroll=True)"));
    // The probe closes the link again, so the first command starts without an open one.
    EXPECT_FALSE(Window->FP.Active());
}

TEST_F(DemoMainWindowTest, AStatusEventIsAnOutputLineButNoResult)
{
    TPrinterEmulator printer;
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    window.PortConfigString->setEditText(
        QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1").arg(printer.Listen()));
    TZelkOutcome outcome;
    IZelkFPDeviceStatus status;
    status.SetFlag(dsfPrintingInProgress, true);
    // The status travels with the outcome of the scripted call, so it arrives while the command is
    // running and its line comes before the result line.
    outcome.StatusUpdates << status;
    Script().Queue(QStringLiteral("DisplayTextEx"), outcome);
    int results = 0;
    window.OnTestResult = [&results](const QString&, bool, const QString&) { ++results; };
    window.CommandRegistry().Register(QStringLiteral("DisplayText"), [&window] {
        window.ShowTestResult(window.FP.DisplayTextEx(zfpdinOperator, QStringLiteral("x"), 1, false),
            QStringLiteral("DisplayTextEx - zfpdinOperator"));
    });
    window.CommandsTreeMouseDown(FindNode(window.CommandsTree, QStringLiteral("DisplayText")));
    const QStringList lines = OutputLines();
    ASSERT_EQ(lines.size(), 2);
    // The time stamp changes from run to run, so a pattern checks its form, down to three digits
    // of milliseconds after a comma.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral(R"(^SUB Status Flags at \d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3}: PrintingInProgress$)"))
                    .match(lines.at(0))
                    .hasMatch())
        << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1), QStringLiteral("DisplayTextEx - zfpdinOperator: OK"));
    // Two lines were written but the hook heard of one: a status event does not go through
    // ShowTestResult.
    EXPECT_EQ(results, 1);
}

TEST_F(DemoMainWindowTest, ConfirmingThePortEditorReplacesTheList)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    window.PortConfigString->setEditText(QStringLiteral("PortName=TCP/IP;Host=10.1.1.1"));
    TModalAnswerer answers;
    // The answer is prepared before the drop-down opens, because the modal editor holds up the
    // call until it is closed. It changes the port alone.
    answers.Then([](QDialog& dialog) {
        static_cast<TPortConfigStringEditor&>(dialog).TCPIPPort->setText(QStringLiteral("6000"));
        return int(UI::Modal::mrOk);
    });
    window.PortConfigStringDropDown();
    // The host comes from the text set above and the port from the dialog. The two time-outs were
    // in neither: the editor adds its own values for them.
    const QString expected
        = QStringLiteral("PortName=TCP/IP;Host=10.1.1.1;Port=6000;ConnectionTimeout=20000;Timeout=10000");
    EXPECT_EQ(window.PortConfigString->count(), 1);
    EXPECT_EQ(window.PortConfigString->currentText(), expected);
    EXPECT_EQ(window.FP.PortConfigString(), expected);
}

// A settings file that cannot be written: the user hears of it once, and no
// click raises.
TEST_F(DemoMainWindowTest, ASettingsWriteFailureIsSaidOnce)
{
    QTemporaryDir folder;
    const QString blocked = folder.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder where the file should be
    TModalAnswerer answers;
    // The dialogs take these answers in the order they open.
    answers
        .Then([](QDialog&) { return int(UI::Modal::mrOk); }) // the port editor
        .Then([](QDialog&) { return int(UI::Modal::mrOk); }); // the one warning
    {
        // A local window with its own settings file, so that the end of the block also covers its
        // destruction.
        TZelkFiscalPrinterLibTest window(blocked);
        window.PortConfigStringDropDown();
        EXPECT_EQ(answers.Titles.size(), 2);
        // Closing gives the window another occasion to save; the number of dialogs must still be 2
        // afterwards.
        window.close();
    }
    EXPECT_EQ(answers.Titles.size(), 2);
    // value() gives an empty text when there is no second dialog, so the comparison fails without
    // reading past the end of the list.
    EXPECT_EQ(answers.Titles.value(1), QStringLiteral("ZelkFiscalPrinterLibDemo"));
}

// ---------------------------------------------------------------------------
// Commands on a printer that does not answer, and their stop

namespace {

// The window's control speaking the printer's protocol to a printer that
// answers nothing.
class DemoSilentPrinterTest : public DemoMainWindowTest
{
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Silence(); });
        // Made without a device argument, so the control uses its own. Script() and MakeWindow()
        // are therefore not for these tests: the first would cast to the wrong type, the second
        // would bring the scripted device back.
        Window = std::make_unique<TZelkFiscalPrinterLibTest>(TDemoSettings::DefaultFileName());
    }

    // Starts the emulator listening and puts its port into the window's settings, so it must come
    // before the click. The emulator accepts the connection and then stays silent, hence it is
    // Timeout that runs out, not ConnectionTimeout.
    void SetTimeout(int ms)
    {
        Window->PortConfigString->setEditText(
            QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=%2")
                .arg(Printer.Listen())
                .arg(ms));
    }

    // The DisplayText command: four calls of the control.
    void ClickDisplayText()
    {
        Window->CommandsTreeMouseDown(FindNode(Window->CommandsTree, QStringLiteral("DisplayText")));
    }

    // Counts output lines that contain the text, not how often it occurs. The case must match.
    int LinesWith(const QString& text) const { return int(OutputLines().filter(text).size()); }

    // Belongs to the derived fixture and so would be destroyed before the window; TearDown has
    // already ended the window by then.
    TPrinterEmulator Printer;
};

} // namespace

TEST_F(DemoSilentPrinterTest, TheFirstCallFailsWithinTheTimeOutTheNextAtOnceAndTheWindowStaysAlive)
{
    // The expected error texts below spell out the same 2000 ms, so the two must be changed
    // together.
    constexpr int TimeoutMs = 2000;
    SetTimeout(TimeoutMs);
    int ticks = 0;
    // The timer can tick only while events are processed. ClickDisplayText returns when the
    // command is over, so ticks counted by then show that events ran during the wait.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    // If each of the four calls waited, the command would take 8000 ms. With the first alone
    // waiting it takes about 2000 ms, well below the limit of 6000 ms.
    ClickDisplayText();
    // Well before the time-out each of the four calls would take.
    EXPECT_LT(clock.elapsed(), 3 * TimeoutMs);
    EXPECT_GT(ticks, 0) << "the window took no event while the command ran";
    EXPECT_EQ(LinesWith(QStringLiteral(": ErrorMessage occured")), 4);
    EXPECT_EQ(LinesWith(QStringLiteral("LastError: The printer did not answer within 2000 ms")), 4)
        << Window->Memo->toPlainText().toStdString();
    // The later calls sent nothing: no customer or external display text.
    for (const TEmulatorRequest& request : Printer.Requests())
        EXPECT_FALSE(request.Payload.contains("101$d") || request.Payload.contains("!d"))
            << request.Payload.toStdString();
    EXPECT_FALSE(Window->FP.Active());
    EXPECT_FALSE(Window->CommandRunning());

    // The next command opens the link again, and its first call waits again.
    clock.restart();
    ClickDisplayText();
    // The lower bound shows that the earlier failure is forgotten: a command that still failed at
    // once would return far sooner.
    EXPECT_GE(clock.elapsed(), TimeoutMs);
    // Still 4 and not 8, because a click clears the output of the command before it.
    EXPECT_EQ(LinesWith(QStringLiteral("LastError: The printer did not answer within 2000 ms")), 4);
}

TEST_F(DemoSilentPrinterTest, EscStopsTheRunningCommandAndItsLaterCalls)
{
    Window->show();
    Window->activateWindow();
    // The activation work has to be over before the command starts, or the start-up probe could
    // get in its way.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), TestWait::DeadlockGuardMs)) << "the window was not activated";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Activated(); }, TestWait::DeadlockGuardMs));
    // A time-out far longer than the test.
    SetTimeout(TestWait::DeadlockGuardMs);
    // Esc once the command waits for the printer; a click on the tree is
    // swallowed meanwhile, and closing is refused.
    bool closed = true;
    QTreeWidgetItem* current = nullptr;
    // Set up before the click, since the click does not return until the command ends. The timer
    // fires from the events processed during the wait. If it did not fire, closed would stay true
    // and fail the check below.
    QTimer::singleShot(100, Window.get(), [&] {
        ASSERT_TRUE(Window->CommandRunning());
        current = Window->CommandsTree->currentItem();
        // The Down key would move the current item if the tree got it, so an unchanged item proves
        // that input is held back.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(Window->CommandsTree, &down);
        closed = Window->close();
        // Esc comes last because it ends the command; the key press and the close before it have
        // to meet a running one.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Window->CommandsTree, &escape);
    });
    ClickDisplayText();
    EXPECT_EQ(Window->CommandsTree->currentItem(), current);
    EXPECT_FALSE(closed);
    EXPECT_EQ(LinesWith(QStringLiteral("Window close ignored while a command is running - press ESC to stop it")), 1);
    // The stop counts for the whole command: the call that was waiting and the three after it each
    // report it.
    EXPECT_EQ(LinesWith(QStringLiteral("LastError: Stopped by the user")), 4)
        << Window->Memo->toPlainText().toStdString();
    EXPECT_FALSE(Window->FP.Active());
    EXPECT_FALSE(Window->CommandRunning());
    // The refusal to close lasts only as long as the command.
    EXPECT_TRUE(Window->close());
}

// A log folder that takes no file: "Log transmission" is switched off and
// the user told, once the window is up.
TEST_F(DemoMainWindowTest, ALogFolderThatTakesNoFileSwitchesLoggingOffAndSaysSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is created empty just to stand in the way: the log folder is given as a path below
    // it, which cannot be made into a folder.
    QFile plain(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString blocked = folder.filePath(QStringLiteral("file/logs"));
    TDemoSettings settings(SettingsFile());
    ASSERT_TRUE(settings.WriteString(
        QLatin1String(TZelkFiscalPrinterLibTest::SettingsSection), QStringLiteral("LogFolderName.Text"), blocked));
    ASSERT_TRUE(settings.WriteString(QLatin1String(TZelkFiscalPrinterLibTest::SettingsSection),
        QStringLiteral("LogTransmission.Checked"), QStringLiteral("TRUE")));
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    QStringList warnings;
    // Set after the window is made, which is early enough because the warning comes from a later
    // event. It takes the place of a dialog that would hold up the test.
    window.ShowWarning = [&warnings](const QString& text) { warnings << text; };
    ASSERT_TRUE(QTest::qWaitFor([&warnings] { return !warnings.isEmpty(); }, TestWait::DeadlockGuardMs))
        << "nobody was told";
    const QString said
        = QStringLiteral("Log transmission is switched off: no log file can be written in the folder \"%1\".")
              .arg(blocked);
    EXPECT_EQ(warnings, QStringList { said });
    EXPECT_FALSE(window.LogTransmission->isChecked());
    EXPECT_FALSE(window.FP.LogTransmission());
    // The same text also goes to the output, where it stays after the warning is closed.
    EXPECT_TRUE(OutputLines().contains(said));
}

// A log line that cannot be written (the disk is full: here the process may
// not make the file any longer) is told once in the output, and the log
// counts the lines it lost once there is room again.
TEST_F(DemoMainWindowTest, AFullDiskIsToldOnceAndTheLostLinesAreCounted)
{
    TZelkFiscalPrinterLibTest& window = MakeWindow();
    ASSERT_TRUE(window.FP.LogTransmission());
    // The file must exist with some content first, since the limit below is worked out from its
    // size.
    window.FP.ResetPort(); // the log file is made
    const QString fileName = window.FP.TransmissionLogFileName();
    const qint64 size = QFileInfo(fileName).size();
    ASSERT_GT(size, 0);

    {
        // Leaves room for 10 more bytes, less than a log entry needs, so writing fails part way.
        // The limit ends with the block, which is when there is room again.
        TFileSizeLimit limit(size + 10);
        for (int i = 0; i < 5; ++i)
            window.FP.ResetPort();
    }

    const QString notice = QStringLiteral("Nie można zapisać dziennika transmisji ") + fileName;
    // The notice reaches the output through the event loop, so the test has to wait for it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.Memo->toPlainText().contains(notice); }, TestWait::DeadlockGuardMs));
    // The first entry written with room again; the line that counts the lost ones comes with it.
    window.FP.ResetPort();
    QCoreApplication::processEvents();
    // Five failed entries, one notice.
    EXPECT_EQ(window.Memo->toPlainText().count(notice), 1);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The log is stored in Windows-1250, so it has to be decoded before its Polish text can be
    // compared. The pattern asks for a count above zero and leaves the exact number open.
    const QString log = Common::Windows1250::Decode(file.readAll());
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("Pominięto [1-9][0-9]* wierszy dziennika"))))
        << log.toStdString();
}

// Value holds ten-thousandths, so one cent is 100 units: 0.125 is 12.5 cents, goes to 13 and gives
// 1300, and its negative goes to -1300. The double nearest to 2.675 lies slightly below it, yet
// the result must be 2.68, while 1.004 goes down to 1.00.
TEST(DemoMainWindow, CashRoundGoesToWholeCentsHalvesAwayFromZero)
{
    const struct
    {
        double Cash;
        qint64 Units;
    } cases[] = { { 0.125, 1300 }, { -0.125, -1300 }, { 0, 0 }, { 2.675, 26800 }, { 1.004, 10000 } };
    for (const auto& c : cases)
        EXPECT_EQ(TZelkFiscalPrinterLibTest::CashRound(c.Cash).Value, c.Units) << c.Cash;
}
