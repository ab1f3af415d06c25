/*
 * Runs the demo's test catalogue and checks its output, report and exit code at two levels.
 * DemoTestRunTest drives the window inside the test process, with a scripted device behind it and
 * an emulator on the port; DemoProgramRunTest starts the built program as a child process and sees
 * only its streams, exit code and files. DemoProgramOnPrinterTest gives that child a modelled
 * printer to talk to. In both, reports land in a temporary folder and are read back with
 * ReadReport, which needs exactly one file to match. Exit code 0 stands for a run without
 * failures, 1 for a failed row and 2 for a run that could not be carried out or saved.
 */
#include "AnimationStore.h"
#include "Common.IniFile.h"
#include "Control.ProtocolDevice.h"
#include "Control.ScriptedDevice.h"
#include "Demo.Commands.h"
#include "Demo.MainWindow.h"
#include "DemoTestSupport.h"
#include "DeviceAPIStore.h"
#include "ECopyStore.h"
#include "EDocumentsStore.h"
#include "FiscalMemoryStore.h"
#include "FiscalPrinterStore.h"
#include "Frame.PathEdit.h"
#include "OnlineSettingsStore.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Runner.Catalogue.h"
#include "TestWait.h"
#include "TunnelModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <system_error>

#include <sys/resource.h>

namespace {

// The timeouts are stated so that a test on a silent peer does not wait for the editor's longer
// defaults.
QString TcpString(quint16 port)
{
    return QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000").arg(port);
}

// Returns the text of the one report that matches the pattern, without its byte order mark. No
// match, several matches and an unreadable file all give an empty string, so a test that runs
// twice has to remove the first report before the second run.
QString ReadReport(const QString& folder, const QString& pattern)
{
    const QStringList found = QDir(folder).entryList({ pattern }, QDir::Files);
    if (found.size() != 1)
        return {};
    QFile file(QDir(folder).filePath(found.first()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A report starts with the three bytes of the UTF-8 mark. This is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3));
}

// The window on the emulator, with the command line of a run.
class DemoTestRunTest : public DemoSettingsTest
{
protected:
    void SetUp() override
    {
        DemoSettingsTest::SetUp();
        ASSERT_TRUE(FOut.isValid());
        // The emulator has to listen before the port string can be made, as the number comes from
        // Listen.
        Port = TcpString(Printer.Listen());
        Window = std::make_unique<TZelkFiscalPrinterLibTest>(
            TDemoSettings::DefaultFileName(), std::make_unique<TScriptedZelkDevice>());
        // The end of a run sets ExitCode, which is what RunCommandLine waits for.
        Window->ExitProgram = [this](int code) { ExitCode = code; };
        // No arguments are left over, so showing the window starts no run until a test asks for
        // one.
        Window->Arguments.clear();
    }

    void TearDown() override
    {
        // The window is destroyed before the base fixture undoes its own set-up.
        Window.reset();
        DemoSettingsTest::TearDown();
    }

    // Shows the window, which starts the command-line run, and waits for its
    // end.
    void RunCommandLine(const QStringList& arguments)
    {
        // The arguments must be in place before show(), because showing the window is what starts
        // the run. ExitCode must still be empty as well, or the wait below would end at once.
        Window->Arguments = arguments;
        Window->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return ExitCode.has_value(); }, TestWait::DeadlockGuardMs))
            << "the run did not end";
    }

    QStringList OutputLines() const { return Window->Memo->toPlainText().split(QLatin1Char('\n')); }
    // The unchecked cast holds because SetUp hands the window a TScriptedZelkDevice.
    TScriptedZelkDevice& Script() { return static_cast<TScriptedZelkDevice&>(Window->FP.Device()); }
    QString Out() const { return FOut.path(); }

    TPrinterEmulator Printer;
    QString Port;
    std::unique_ptr<TZelkFiscalPrinterLibTest> Window;
    std::optional<int> ExitCode;

private:
    QTemporaryDir FOut;
};

} // namespace

TEST(DemoTestCatalogue, EveryCommandRowNamesACommandOfTheTree)
{
    QSet<QString> methods;
    for (const TCommandGroup& group : Demo::Commands::CommandGroups())
        for (const char* text : group.Commands)
            methods << QString::fromUtf8(text).section(QLatin1Char('|'), 0, 0);
    int commands = 0;
    for (const TCatalogueRow& row : Runner::Catalogue::Rows()) {
        // Rows whose method begins with @ are built-in checks and have no command in the tree.
        if (row.Method[0] == '@')
            continue;
        ++commands;
        EXPECT_TRUE(methods.contains(QString::fromUtf8(row.Method))) << row.Method;
    }
    // Together with the six @ rows this makes the 252 rows that the list run below counts.
    EXPECT_EQ(commands, 246);
}

TEST_F(DemoTestRunTest, DuringARunInputIsSwallowedExceptInTheOutputAndClosingIsRefused)
{
    Window->AddOutput(QStringLiteral("before the run"));
    Window->CommandsTree->expandAll();
    // The first item is made current so that a Down key has a next item to move to, both during
    // the run and after it.
    Window->CommandsTree->setCurrentItem(Window->CommandsTree->topLevelItem(0));
    // Each flag starts with the value the test does not want. If the replaced Beep never ran, the
    // checks after the run would fail.
    bool treeKeyPassed = true;
    bool treeWheelPassed = true;
    bool memoScrolled = false;
    bool closed = true;
    bool stillRunning = false;
    // The command captures the locals above by reference, so it may run only while this test body
    // does.
    Window->CommandRegistry().Register(QStringLiteral("Beep"), [&] {
        stillRunning = Window->TestsRunning();
        QTreeWidget* tree = Window->CommandsTree;
        QTreeWidgetItem* before = tree->currentItem();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(tree, &down);
        treeKeyPassed = tree->currentItem() != before;

        // Sends one wheel step downwards (-120) to the middle of a widget, straight to the target
        // and without a real pointer.
        const auto wheel = [](QWidget* target) {
            const QPointF at(target->width() / 2.0, target->height() / 2.0);
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };
        // The viewport is what receives wheel events in a scroll area; whether it took one shows
        // in the scroll bar's value.
        const int treeAt = tree->verticalScrollBar()->value();
        wheel(tree->viewport());
        treeWheelPassed = tree->verticalScrollBar()->value() != treeAt;
        // Three hundred lines make the output taller than its view, and it is put back to the top
        // so that a step down has room to move.
        for (int line = 0; line < 300; ++line)
            Window->AddOutput(QStringLiteral("line %1").arg(line));
        QScrollBar* memoBar = Window->Memo->verticalScrollBar();
        memoBar->setValue(0);
        wheel(Window->Memo->viewport());
        memoScrolled = memoBar->value() > 0;

        // close() returns false when the window refuses, and the run has to go on after it.
        closed = Window->close();
        // The replaced command reports a pass, from which the exit code 0 below follows.
        Window->ShowTestResult(true, QStringLiteral("Beep"));
    });
    RunCommandLine({ QStringLiteral("/test"), QStringLiteral("/only=Beep"), QStringLiteral("/port=") + Port,
        QStringLiteral("/out=") + Out() });

    EXPECT_EQ(*ExitCode, 0);
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(treeKeyPassed);
    EXPECT_FALSE(treeWheelPassed);
    EXPECT_TRUE(memoScrolled);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Window->isVisible());
    const QStringList lines = OutputLines();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Window close ignored while the tests are running - press ESC to abort the run")));
    // The command-line run cleared the output first.
    EXPECT_FALSE(lines.contains(QStringLiteral("before the run")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Report: ") + Out()));
    EXPECT_FALSE(Window->FP.Active());
    // The port given with /port is also what the window shows after the run.
    EXPECT_EQ(Window->PortConfigString->currentText(), Port);

    // After the run the window takes input and closes again.
    EXPECT_FALSE(Window->TestsRunning());
    // The same key that was swallowed during the run now has to move the selection.
    QTreeWidgetItem* before = Window->CommandsTree->currentItem();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(Window->CommandsTree, &down);
    EXPECT_NE(Window->CommandsTree->currentItem(), before);
    EXPECT_TRUE(Window->close());
}

TEST_F(DemoTestRunTest, EscWhileTheProgramIsActiveAbortsTheRun)
{
    Window->show();
    Window->activateWindow();
    // Esc counts only while the program is active, so the test waits for the real activation and
    // does not just ask for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), TestWait::DeadlockGuardMs)) << "the window was not activated";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Activated(); }, TestWait::DeadlockGuardMs))
        << "the window's activation did not run";
    // A code left by showing the window is dropped, so the one read below is from the run started
    // here.
    ExitCode.reset();
    bool escapeReachedTheTree = false;
    Window->CommandRegistry().Register(QStringLiteral("Beep"), [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        escapeReachedTheTree = !QApplication::sendEvent(Window->CommandsTree, &escape) && escape.isAccepted();
        Window->ShowTestResult(true, QStringLiteral("Beep"));
    });
    Window->Arguments = { QStringLiteral("/test"), QStringLiteral("/only=Beep,Refresh"),
        QStringLiteral("/port=") + Port, QStringLiteral("/out=") + Out() };
    // The run is started directly, as the window is already shown. The call returns after the run
    // has ended, so ExitCode can be read at once.
    ASSERT_TRUE(Window->RunTestsFromCommandLine());
    EXPECT_EQ(*ExitCode, 0);
    EXPECT_FALSE(escapeReachedTheTree);
    // The abort has to show in the output and, for the row not reached, in the report.
    EXPECT_TRUE(OutputLines().contains(QStringLiteral("ABORTED: ESC pressed")));
    EXPECT_TRUE(ReadReport(Out(), QStringLiteral("TestRun-*.txt"))
                    .contains(QStringLiteral("(Refresh) - aborted: ESC pressed")));
    // A press is read once.
    EXPECT_FALSE(Window->TakeEscPress());
}

TEST_F(DemoTestRunTest, AMenuRunShowsTheSummaryTwice)
{
    // Each command is replaced by one that passes, so that the whole menu run depends on nothing
    // but the runner. The name is copied into the lambda because the command is called long after
    // the loop has moved on.
    for (const TCatalogueRow& row : Runner::Catalogue::Rows())
        Window->CommandRegistry().Register(QString::fromUtf8(row.Method),
            [this, name = QString::fromUtf8(row.Method)] { Window->ShowTestResult(true, name); });
    Window->PortConfigString->setEditText(Port);
    Window->LogFolderName->SetPath(Out());
    // Started as from the menu: port and report folder come from the window's fields and not from
    // arguments.
    Window->RunTestsSafe();

    const QStringList lines = OutputLines();
    // The last four lines are the summary, an empty line, the summary again and the report's name;
    // the indexes below count back from the end.
    ASSERT_GE(lines.size(), 4);
    const QString summary = lines[lines.size() - 2];
    EXPECT_TRUE(summary.startsWith(QLatin1String("Summary: "))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QLatin1String(" 0 failed, 0 errors")));
    EXPECT_EQ(lines[lines.size() - 4], summary);
    EXPECT_EQ(lines[lines.size() - 3], QString());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Report: ") + Out() + QStringLiteral("/TestRun-")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Beep: OK")));
    EXPECT_FALSE(Window->TestsRunning());
    // The run hooks itself into OnTestResult and has to clear it, or later commands would still
    // report to a finished run.
    EXPECT_FALSE(Window->OnTestResult);
    EXPECT_FALSE(Window->FP.Active());
    // A run from the menu ends without asking the program to exit.
    EXPECT_FALSE(ExitCode.has_value());
}

TEST_F(DemoTestRunTest, AnErrorOutOfACommandLineRunEndsItWithExitCode2)
{
    // ReadVersion raises instead of answering, which breaks the run itself and not one row of it.
    Script().Queue(QStringLiteral("ReadVersion"), TScriptedZelkDevice::Raising(QStringLiteral("boom")));
    RunCommandLine({ QStringLiteral("/test=safe"), QStringLiteral("/port=") + Port, QStringLiteral("/out=") + Out() });
    // An exception that leaves the run gives 2; a row that merely fails gives 1, as the tunnel
    // test below shows.
    EXPECT_EQ(*ExitCode, 2);
    const QStringList lines = OutputLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("RUN ERROR: EZelkFiscalPrinter: boom")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Report: ") + Out()));
    const QString report = ReadReport(Out(), QStringLiteral("TestRun-*.txt"));
    // The line breaks around the text prove that the error has a line of its own in the report.
    EXPECT_TRUE(report.contains(QStringLiteral("\r\nRUN ERROR: EZelkFiscalPrinter: boom\r\n"))) << report.toStdString();
    EXPECT_FALSE(Window->FP.Active());
    EXPECT_FALSE(Window->TestsRunning());
    // An error must not skip the clean-up: the port is closed, the run is over and the result hook
    // is empty, as after a normal end.
    EXPECT_FALSE(Window->OnTestResult);
}

// ---------------------------------------------------------------------------
// The program itself, started with "/test"

class DemoProgramRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without both temporary folders the program would read or write somewhere else, so a test
        // stops here.
        ASSERT_TRUE(FHome.isValid());
        ASSERT_TRUE(FOut.isValid());
    }

    // Runs the program to its end; what it printed goes to Output and
    // Errors (and on to the test's own standard error). The modifier runs in
    // the child before the program starts.
    int RunProgram(const QStringList& arguments, const QString& configHome = QString(),
        const std::function<void()>& childModifier = nullptr)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program gets a settings folder of its own, by default the fixture's, so it neither
        // reads nor changes the settings of the user who runs the tests.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.isEmpty() ? FHome.path() : configHome);
        // The offscreen platform lets the program run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        if (childModifier)
            program.setChildProcessModifier(childModifier);
        // The fixture's /out comes after the caller's arguments. A test that passes an /out of its
        // own relies on the first one counting.
        program.start(QStringLiteral(DEMO_PROGRAM), arguments + QStringList({ QStringLiteral("/out=") + FOut.path() }));
        // These are EXPECTs since the function returns a value; after a failed start it goes on
        // and reports the rest as well.
        EXPECT_TRUE(program.waitForStarted(TestWait::DeadlockGuardMs)) << "the program did not start";
        // The emulator runs on its own thread; this one only waits.
        EXPECT_TRUE(program.waitForFinished(TestWait::DeadlockGuardMs)) << "the program did not end";
        // A crash must not pass for an exit code, so the kind of exit is checked apart from it.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // Output and Errors are replaced by each call and hold the last run only.
        Output = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QByteArray errors = program.readAllStandardError();
        std::fputs(errors.constData(), stderr);
        Errors = QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return program.exitCode();
    }

    // Both folders are private and reached through these two; QTemporaryDir deletes them with the
    // fixture.
    QString Home() const { return FHome.path(); }
    QString Out() const { return FOut.path(); }
    QString Output;
    QStringList Errors;

    // The lines of standard error that begin so.
    QStringList ErrorsStartingWith(const QString& start) const
    {
        QStringList found;
        for (const QString& line : Errors)
            if (line.startsWith(start))
                found << line;
        return found;
    }

    QStringList ReportLines(const QString& pattern) const
    {
        // The report ends with a line break, and chopped(2) takes that CR LF off. Without it the
        // split would add an empty string and last() would not be the last line. An empty report
        // gives an empty list, so callers check for that before last().
        const QString text = ReadReport(FOut.path(), pattern);
        return text.isEmpty() ? QStringList() : text.chopped(2).split(QStringLiteral("\r\n"));
    }

    TPrinterEmulator Printer;

private:
    QTemporaryDir FHome;
    QTemporaryDir FOut;
};

TEST_F(DemoProgramRunTest, AListRunExitsWith0AndListsEveryRow)
{
    // A list run needs no printer: no port is passed and the emulator does not listen.
    EXPECT_EQ(RunProgram({ QStringLiteral("/test=list") }), 0);
    const QStringList lines = ReportLines(QStringLiteral("TestList-*.txt"));
    // Each row has to be listed with the reason-like tail in brackets; counting the matches
    // catches a row written in another form.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\[LIST \\] .* - listed \\[.*\\]$"))).size(), 252);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("Listed 252 tests, 252 selected by filters"));
}

TEST_F(DemoProgramRunTest, AnUnwritableSettingsFolderIsOnlyLoggedAndTheReportNamePrinted)
{
    // A file where the settings folder should be: no setting can be written.
    const QString blocked = QDir(Home()).filePath(QStringLiteral("blocked"));
    // Opening the file for writing creates it, and nothing needs to be in it.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The second argument makes the blocked path the settings folder. The run still succeeds.
    EXPECT_EQ(RunProgram({ QStringLiteral("/test=list") }, blocked), 0);
    const QStringList reports = QDir(Out()).entryList({ QStringLiteral("TestList-*.txt") }, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    // Standard output holds the report's full path and a line break, and nothing about the
    // settings.
    EXPECT_EQ(Output, QDir(Out()).absoluteFilePath(reports.first()) + QLatin1Char('\n'));
}

// The program on the scripted printer with its fiscal side, its e-document
// and online settings and its payment terminal.
class DemoProgramOnPrinterTest : public DemoProgramRunTest
{
protected:
    // Builds one printer out of several stores that share Model, and connects it to the emulator.
    // It does not listen yet: a test calls Listen or OpenPseudoTerminal when it makes its port
    // string.
    void SetUp() override
    {
        DemoProgramRunTest::SetUp();
        Store.Install(Model);
        Model.AddStore(EDocuments.Store());
        Api.AttachTo(Model);
        Model.AddStore(Online.Store());
        Memories.Install(Model);
        // Every e-document asked for is this one.
        TPrinterModel::TEDocumentScript document;
        document.JWS = "eyJhbGciOiJub25lIn0.eyJhIjoiYiJ9.c2ln";
        // Only the eight bytes of the PNG signature are sent, encoded as Base64; there is no
        // picture behind them.
        document.PNG = QByteArray("\x89PNG\r\n\x1a\n").toBase64();
        // The JWS above has 37 characters, more than one chunk of 16.
        document.ChunkSize = 16;
        Model.SetEDocument(document);
        // The printout graphics 0 and 1 are programmed.
        Model.Answer("?f", "?f0/1/", true);
        Model.SetGraphicSlot(0, "00080001FF");
        Model.SetGraphicSlot(1, "0010000200FFFF00");
        // It shows animations (option 96) and holds one.
        Store.SetSetting(96, "1");
        Animations.Add("ORVANTA.PNG", "animation");
        Animations.AttachTo(Model);
        // Its notifications and port tunnel.
        Model.AddCommandHook(Tunnel.Hook());
        Printer.SetResponder(Model.Responder());
    }

    // The rows of a report: outcome and reason by method (the last attempt
    // of a row run twice).
    struct TRow
    {
        QString Outcome;
        QString Reason;
    };
    static QMap<QString, TRow> RowsOf(const QStringList& report)
    {
        // For "[SKIP ] Basic / Beep (Beep) - not selected" the three groups are SKIP, Beep and not
        // selected. The optional @ lets the built-in checks match too. Lines of another form, such
        // as the summary, are passed over.
        static const QRegularExpression row(QStringLiteral("^\\[(\\w+) *\\] .* \\((@?\\w+)\\) - (.*)$"));
        QMap<QString, TRow> rows;
        // insert() replaces an earlier value, which is why the last attempt of a repeated row
        // counts.
        for (const QString& line : report)
            if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
                rows.insert(match.captured(2), TRow { match.captured(1), match.captured(3) });
        return rows;
    }

    // Every row passed or was skipped: for the run's selection, or because
    // the printer's protocol has no command for a member it calls. The
    // members such a row names are those the control's table has no command
    // for.
    static void ExpectPassedOrSkippedForMissingMembers(const QMap<QString, TRow>& rows, const QString& run)
    {
        // The set comes from the control's own table, so a member that gains a command later must
        // no longer be named as a reason to skip.
        QSet<QString> noCommand;
        for (const TProtocolMemberInfo& member : TProtocolZelkDevice::Members())
            if (member.State == TProtocolMemberState::NoCommand)
                noCommand << QString::fromUtf8(member.Member);
        const QString missing = QStringLiteral("not in the printer's protocol: ");
        // A reason such as "not in the printer's protocol: SDReadIDFile (3 other checks passed)"
        // loses this tail and the text before the name, which leaves SDReadIDFile.
        static const QRegularExpression passedCount(QStringLiteral(" \\(\\d+ other checks passed\\)$"));
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            const std::string where = (run + QStringLiteral(": ") + row.key() + QStringLiteral(" - ") + row->Outcome
                + QStringLiteral(" ") + row->Reason)
                                          .toStdString();
            if (row->Outcome == QLatin1String("PASS"))
                continue;
            // ASSERT leaves this function at the first row that neither passed nor was skipped,
            // but not the calling test, which goes on.
            ASSERT_EQ(row->Outcome, QStringLiteral("SKIP")) << where;
            // Skips for another reason must be one of the three the runner's selection gives.
            if (!row->Reason.startsWith(missing)) {
                EXPECT_TRUE(row->Reason.startsWith(QLatin1String("not selected"))
                    || row->Reason.startsWith(QLatin1String("flags not allowed"))
                    || row->Reason.startsWith(QLatin1String("device lacks capability")))
                    << where;
                continue;
            }
            // The reason is copied first because remove() changes the string it is called on.
            // Several members are separated by a comma and a blank, and each must be in the table
            // without a command.
            for (const QString& member :
                QString(row->Reason).remove(0, missing.size()).remove(passedCount).split(QStringLiteral(", ")))
                EXPECT_TRUE(noCommand.contains(member)) << where;
        }
    }

    // A run of the program on the printer; its report's rows.
    QMap<QString, TRow> RunOnPrinter(const QStringList& arguments, int& exitCode)
    {
        exitCode = RunProgram(arguments);
        const QStringList report = ReportLines(QStringLiteral("TestRun-*.txt"));
        // The report is deleted once it is read, so that the next run in the same folder again
        // leaves exactly one for ReadReport.
        for (const QString& file : QDir(Out()).entryList({ QStringLiteral("TestRun-*.txt") }, QDir::Files))
            QFile::remove(QDir(Out()).filePath(file));
        // On a bad exit code the whole report goes into the failure message, since the temporary
        // folder is gone after the test.
        if (exitCode != 0)
            ADD_FAILURE() << report.join(QLatin1Char('\n')).toStdString();
        return RowsOf(report);
    }

    TPrinterModel Model;
    TFiscalPrinterStore Store;
    TEDocumentsStore EDocuments;
    TDeviceAPIStore Api;
    TOnlineSettingsStore Online;
    TAnimationStore Animations;
    TFiscalMemoryStore Memories;
    TTunnelModel Tunnel;
};

TEST_F(DemoProgramOnPrinterTest, ASafeRunOfTheBuiltInChecksOnTheEmulatorExitsWith0)
{
    const QString port = TcpString(Printer.Listen());
    // The pattern @* selects the built-in checks and leaves out the 246 commands.
    EXPECT_EQ(
        RunProgram({ QStringLiteral("/test=safe"), QStringLiteral("/only=@*"), QStringLiteral("/port=") + port }), 0);
    const QStringList lines = ReportLines(QStringLiteral("TestRun-*.txt"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Port:         ") + port));
    // Four of the six built-in checks pass in a safe run; the other two are among the skipped
    // ones.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\[PASS \\] Verification / .* \\(@"))).size(), 4);
    ASSERT_FALSE(lines.isEmpty());
    // The numbers have to add up to the catalogue: 4 passed and 248 skipped make 252.
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("Summary: 4 passed, 0 failed, 0 errors, 248 skipped (of 252)")));
    // Shows that the program really connected, and that the four passes were not reached without
    // the printer.
    EXPECT_GE(Printer.PeerCount(), 1);
}

namespace {

// The scripted printer as a plain online printer, one with an electronic
// copy and a pharmacy printer, over TCP or a serial line.
enum class TPrinterKind
{
    Plain,
    ECopy,
    Pharmacy
};

// One case of the suite. Name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
struct TModelRun
{
    const char* Name;
    TPrinterKind Kind;
    bool Serial;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class DemoModelRunTest : public DemoProgramOnPrinterTest, public ::testing::WithParamInterface<TModelRun>
{
protected:
    void SetUp() override
    {
        // The base makes the common printer; the switch then adds what is special to the kind and
        // picks the driver name that goes with it.
        DemoProgramOnPrinterTest::SetUp();
        switch (GetParam().Kind) {
        case TPrinterKind::Plain:
            Driver = QStringLiteral("ONLINE PL 3.0");
            break;
        case TPrinterKind::ECopy:
            Driver = QStringLiteral("KESTRO E PL 2.0");
            ECopy.SetPackets({ "Raport dobowy 1\r", "Raport dobowy 2\r" });
            // The copy's store joins the model only for this kind, after the base set-up and
            // before the program is started.
            Model.AddStore(ECopy.Store());
            break;
        case TPrinterKind::Pharmacy:
            Driver = QStringLiteral("ZARIN PL APT");
            Store.SetPharmacy(true);
            break;
        }
        // The serial cases use a pseudo terminal, so the program opens a device by path as it
        // would a real port. Printer either opens a terminal or listens on TCP, never both.
        Port = GetParam().Serial
            ? QStringLiteral("PortName=%1;Speed=115200;ReadTimeout=1000").arg(Printer.OpenPseudoTerminal())
            : TcpString(Printer.Listen());
    }

    QString Driver;
    QString Port;
    TECopyStore ECopy;
};

} // namespace

// A safe and a full run of the whole catalogue, one after the other on the
// same printer: every row the printer's protocol serves passes, every row
// that calls a member without a command is skipped for it, and both runs
// exit with 0. The safe run of the printer with the copy reads the copy
// too (/long).
TEST_P(DemoModelRunTest, ASafeAndAFullRunPassOrSkipForMembersWithoutACommand)
{
    // No /only is given, so the whole catalogue goes through the selection.
    QStringList safe { QStringLiteral("/test=safe"), QStringLiteral("/driver=") + Driver,
        QStringLiteral("/port=") + Port };
    if (GetParam().Kind == TPrinterKind::ECopy)
        safe << QStringLiteral("/long");
    // Starts at a value no check accepts, so that only RunOnPrinter can make it 0.
    int exitCode = -1;
    const QMap<QString, TRow> safeRows = RunOnPrinter(safe, exitCode);
    EXPECT_EQ(exitCode, 0);
    // Comes before the lookups below, since value() on an absent row would only give an empty
    // outcome.
    ASSERT_EQ(safeRows.size(), 252) << "every row of the catalogue";
    ExpectPassedOrSkippedForMissingMembers(safeRows, QStringLiteral("safe"));
    // Invoices, displays and graphics on every printer.
    for (const char* method : { "CanPrintInvoices", "Invoice1NoCopies", "Invoice2", "ReadInvoicesCount", "DisplayText",
             "ReadDisplayInfo", "ReadDisplayConnections", "ReadBitmap", "ReadBitmapCRC", "Beep", "Receipt1",
             "NonFiscalPrintout200_2", "NonFiscalPrintout200_AsBlock", "CashReport" })
        EXPECT_EQ(safeRows.value(QLatin1String(method)).Outcome, QStringLiteral("PASS")) << method;
    // Counted before the full run, which goes to the same store and could close more.
    EXPECT_EQ(Store.ClosedInvoices(), 2);
    // No command tells a file's checksum.
    EXPECT_EQ(safeRows.value(QStringLiteral("CalculateBitmapCRC")).Reason,
        QStringLiteral("not in the printer's protocol: CalculateBitmapCRC"));
    // The rows that matter differ by kind: documents and memory on the plain printer, the copy on
    // the second, pharmacy printouts on the third.
    switch (GetParam().Kind) {
    case TPrinterKind::Plain:
        for (const char* method : { "ReadEDocument", "ReadProtectedMemoryInfo", "ReadReceiptJPK", "@DeviceStatus" })
            EXPECT_EQ(safeRows.value(QLatin1String(method)).Outcome, QStringLiteral("PASS")) << method;
        break;
    case TPrinterKind::ECopy:
        // The card is read past the identification file no command reads.
        EXPECT_EQ(safeRows.value(QStringLiteral("PrintDocumentsFromECopy")).Outcome, QStringLiteral("PASS"));
        // These rows are skipped for one member only. The bracket after its name opens the count
        // of other checks that passed, so the rest of the row did run.
        for (const char* method : { "ReadSDCardUsingNumbers", "ReadSDCardUsingDates" })
            EXPECT_TRUE(safeRows.value(QLatin1String(method))
                            .Reason.startsWith(QLatin1String("not in the printer's protocol: SDReadIDFile (")))
                << method;
        // By numbers and by dates.
        for (const QByteArray kind : { QByteArray("2/\r"), QByteArray("1/\r") }) {
            // The store recorded the ranges the program asked for. One of each kind is enough,
            // whatever the order and the number of requests.
            const QList<QByteArray> ranges = ECopy.Ranges();
            EXPECT_TRUE(std::any_of(ranges.cbegin(), ranges.cend(), [&kind](const QByteArray& range) {
                return range.startsWith(kind);
            })) << kind.toStdString();
        }
        break;
    case TPrinterKind::Pharmacy:
        for (const char* method : { "MedicineValuation", "PharmacyReceipt", "MedicineOrder", "PharmacyCashReport" })
            EXPECT_EQ(safeRows.value(QLatin1String(method)).Outcome, QStringLiteral("PASS")) << method;
        EXPECT_EQ(Store.PharmacyValuations(), 0);
        break;
    }

    // The printer keeps its state from the safe run, so the full run also shows that the first
    // left nothing in its way.
    const QMap<QString, TRow> fullRows = RunOnPrinter(
        { QStringLiteral("/test=full"), QStringLiteral("/driver=") + Driver, QStringLiteral("/port=") + Port },
        exitCode);
    EXPECT_EQ(exitCode, 0);
    ExpectPassedOrSkippedForMissingMembers(fullRows, QStringLiteral("full"));
    // Rows checked by name, because ExpectPassedOrSkippedForMissingMembers would accept them as
    // skipped too.
    for (const char* method : { "DiscountCalculationMethods", "FeedAndCutInOpenDocument", "NonFiscalPrintout",
             "WriteBitmap", "DailyReportEx" })
        EXPECT_EQ(fullRows.value(QLatin1String(method)).Outcome, QStringLiteral("PASS")) << method;
    // The bitmaps are programmed and prepared, only their checksums not
    // compared.
    EXPECT_EQ(fullRows.value(QStringLiteral("BitmapOperations")).Reason.section(QLatin1Char('('), 0, 0),
        QStringLiteral("not in the printer's protocol: CalculateBitmapCRC "));
    // After both runs no receipt or invoice may be left open on the printer.
    EXPECT_FALSE(Store.TransactionOpen());
}

// Three kinds over two transports give six tests, each named by its TModelRun.
INSTANTIATE_TEST_SUITE_P(Printers, DemoModelRunTest,
    ::testing::Values(TModelRun { "PlainOverTcp", TPrinterKind::Plain, false },
        TModelRun { "PlainOverASerialLine", TPrinterKind::Plain, true },
        TModelRun { "ECopyOverTcp", TPrinterKind::ECopy, false },
        TModelRun { "ECopyOverASerialLine", TPrinterKind::ECopy, true },
        TModelRun { "PharmacyOverTcp", TPrinterKind::Pharmacy, false },
        TModelRun { "PharmacyOverASerialLine", TPrinterKind::Pharmacy, true }),
    [](const ::testing::TestParamInfo<TModelRun>& info) { return std::string(info.param.Name); });

TEST_F(DemoProgramRunTest, NothingListeningExitsWith2AndThePreflightReport)
{
    // The port number is free when asked for, and nothing is started on it, so a connection is
    // refused at once.
    const QString port = TcpString(EmulatorConfig::FreeTcpPort());
    // The preflight opens the port before the first row runs; if that fails, the run ends with 2
    // and not with the 1 of a failed row.
    EXPECT_EQ(RunProgram({ QStringLiteral("/test"), QStringLiteral("/port=") + port }), 2);
    const QStringList lines = ReportLines(QStringLiteral("TestRun-*.txt"));
    ASSERT_FALSE(lines.isEmpty());
    // The port and why it did not open.
    const QString failure = QStringLiteral("PREFLIGHT FAILED: Port open failed: ") + port + QStringLiteral(" (");
    EXPECT_TRUE(lines.last().startsWith(failure)) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().contains(QLatin1String("Connection refused"))) << lines.last().toStdString();
    // The failure stands in the report twice, the last line being one of the two.
    EXPECT_EQ(lines.filter(failure).size(), 2);
}

// A script learns why a run failed: one line on standard error with the
// cause, the report's name alone on standard output.
TEST_F(DemoProgramRunTest, APreflightFailureIsSaidOnStandardErrorWithItsCause)
{
    // The cases fail at different steps: no connection, a connection without an answer, and two
    // strings that are refused.
    const QString nobody = TcpString(EmulatorConfig::FreeTcpPort());
    // The emulator listens and answers nothing.
    const QString silent = TcpString(Printer.Listen());
    const QString refused = QStringLiteral("PortName=COM1;Speed=0");
    const struct
    {
        const char* Name;
        QString Port;
        QString Reason; // the start of the line
        const char* Cause; // a part of it
    } cases[] = {
        { "nobody listens", nobody,
            QStringLiteral("PREFLIGHT FAILED: Port open failed: ") + nobody + QStringLiteral(" ("),
            "Connection refused" },
        { "a silent printer", silent, QStringLiteral("PREFLIGHT FAILED: ReadVersion failed: LastError=3 ("), "" },
        { "a port string refused", refused, QStringLiteral("PREFLIGHT FAILED: Port open failed: ") + refused,
            "(Speed=0 is not a positive number.)" },
        // The string is echoed on the one line, its line break shown.
        { "a port string with a line break", QStringLiteral("COM1\nX"),
            QStringLiteral("PREFLIGHT FAILED: Port open failed: COM1<LF>X"), "" },
    };
    // All four cases share one fixture and one report folder, so each has to clean up after
    // itself.
    for (const auto& c : cases) {
        EXPECT_EQ(RunProgram({ QStringLiteral("/test"), QStringLiteral("/port=") + c.Port }), 2) << c.Name;
        // Exactly one line is wanted; a second would leave a script to choose between causes.
        const QStringList reasons = ErrorsStartingWith(QStringLiteral("PREFLIGHT FAILED: "));
        ASSERT_EQ(reasons.size(), 1) << c.Name << ": " << Errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(reasons.first().startsWith(c.Reason)) << c.Name << ": " << reasons.first().toStdString();
        EXPECT_TRUE(reasons.first().contains(QLatin1String(c.Cause)))
            << c.Name << ": " << reasons.first().toStdString();
        const QStringList reports = QDir(Out()).entryList({ QStringLiteral("TestRun-*.txt") }, QDir::Files);
        ASSERT_EQ(reports.size(), 1) << c.Name;
        const QString report = QDir(Out()).absoluteFilePath(reports.first());
        // The comparison is for the whole of standard output, so the cause must not appear there.
        EXPECT_EQ(Output, report + QLatin1Char('\n')) << c.Name;
        // The report ends with the same line.
        EXPECT_EQ(ReportLines(QStringLiteral("TestRun-*.txt")).last(), reasons.first()) << c.Name;
        // Removes the report of this case, or the next would find two files and ReportLines would
        // come back empty.
        QFile::remove(report);
    }
}

// A report that cannot be written where /out asks is said on standard
// error, with the system's reason, and the run ends with 2. A folder that
// cannot be made leaves the report in the temporary folder, whose name
// standard output carries; a write that fails leaves no report and nothing
// on standard output.
TEST_F(DemoProgramRunTest, AReportNotSavedWhereAskedIsSaidOnStandardErrorAndExitsWith2)
{
    // A file where a folder of the path should be: no folder can be made
    // there, root or not.
    const QString file = QDir(Home()).filePath(QStringLiteral("file"));
    // Opening for writing creates the empty file that stands in the path.
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString underAFile = file + QStringLiteral("/reports");
    // This /out comes before the one RunProgram adds and is the one that counts.
    EXPECT_EQ(RunProgram({ QStringLiteral("/test=list"), QStringLiteral("/out=") + underAFile }), 2);
    // The expected reason is the system's own text for ENOTDIR, so no wording is fixed here.
    // Passing both values to one arg() call keeps a percent sign in the path from being taken for
    // a place marker.
    const QString notMade = QStringLiteral("Report not saved in \"%1\" (%2); saved as \"")
                                .arg(underAFile, QString::fromStdString(std::generic_category().message(ENOTDIR)));
    const QStringList reasons = ErrorsStartingWith(QStringLiteral("Report not saved"));
    ASSERT_EQ(reasons.size(), 1) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reasons.first().startsWith(notMade)) << reasons.first().toStdString();
    ASSERT_TRUE(Output.endsWith(QLatin1Char('\n'))) << Output.toStdString();
    // Takes the line break off, which leaves the name of the report in the temporary folder.
    const QString elsewhere = Output.chopped(1);
    EXPECT_TRUE(reasons.first().endsWith(elsewhere + QStringLiteral("\" instead."))) << reasons.first().toStdString();
    // Both sides are made absolute first, so that two spellings of the folder do not differ.
    EXPECT_EQ(QFileInfo(elsewhere).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The system's temporary folder is not cleaned by the fixture, so the test removes the report
    // itself and proves at the same time that it existed.
    EXPECT_TRUE(QFile::remove(elsewhere)) << elsewhere.toStdString();

    // No file may grow at all: the report's write fails (root included)
    // and says why.
    const auto noFileGrows = [] {
        // A limit of 0 on both the soft and the hard value stops any file from growing. Pipes are
        // not covered by it, so standard output and error still reach the test.
        const rlimit limit { 0, 0 };
        setrlimit(RLIMIT_FSIZE, &limit);
        // Going over the limit raises SIGXFSZ, which would kill the program. Ignored, it turns
        // into a write error the program can report, and an ignored signal stays ignored when the
        // program is started in the child.
        std::signal(SIGXFSZ, SIG_IGN);
    };
    // The limit is set in the child only; the test process can still write.
    EXPECT_EQ(RunProgram({ QStringLiteral("/test=list") }, QString(), noFileGrows), 2);
    const QStringList failed = ErrorsStartingWith(QStringLiteral("Report not saved: "));
    ASSERT_EQ(failed.size(), 1) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed.first().contains(Out())) << failed.first().toStdString();
    EXPECT_TRUE(Output.isEmpty()) << Output.toStdString();
    // Not even an empty report may stay behind.
    EXPECT_TRUE(QDir(Out()).entryList(QDir::Files).isEmpty());
}

// An unattended run keeps the window's own settings as the user left them:
// neither the place the offscreen window took nor the port of /port.
TEST_F(DemoProgramRunTest, ARunFromTheCommandLineStoresNoWindowSettings)
{
    // DefaultFileName depends on the environment of the calling process, so the variable is
    // changed just for that call. The path is then the one the child works out from the folder
    // RunProgram gives it.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", Home().toUtf8());
    const QString settingsFile = TDemoSettings::DefaultFileName();
    qputenv("XDG_CONFIG_HOME", previous);
    const QString section = QLatin1String(TZelkFiscalPrinterLibTest::SettingsSection);
    const QStringList run { QStringLiteral("/test=list"), QStringLiteral("/port=PortName=COM5") };

    // The first run starts without stored settings and must not add any: Left is still absent, so
    // the fallback none comes back.
    EXPECT_EQ(RunProgram(run), 0);
    EXPECT_EQ(TDemoSettings(settingsFile).ReadString(section, QStringLiteral("Left"), QStringLiteral("none")),
        QStringLiteral("none"));

    // Now the window has a stored place and port, both different from what the run uses, so a
    // write would change the file.
    ASSERT_TRUE(TDemoSettings(settingsFile).Update([&section](TIniFile& ini) {
        ini.WriteInteger(section, QStringLiteral("Left"), 100);
        ini.WriteInteger(section, QStringLiteral("Top"), 50);
        ini.WriteInteger(section, QStringLiteral("Width"), 600);
        ini.WriteInteger(section, QStringLiteral("Height"), 400);
        ini.WriteString(section, QStringLiteral("PortConfigString.Text"), QStringLiteral("PortName=COM2"));
    }));
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    file.close();
    EXPECT_EQ(RunProgram(run), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the bytes of the whole file also catches a rewrite that keeps the values but
    // alters their order or form.
    EXPECT_EQ(file.readAll(), stored);
}

TEST_F(DemoTestRunTest, AFullRunOnOnlinePL30PassesEveryRowOfTheBasicInformationProgrammingReceiptAndInvoiceCommands)
{
    QStringList only;
    const QSet<QString> groups
        = { QStringLiteral("|Basic"), QStringLiteral("|Programming"), QStringLiteral("|Device informations"),
              QStringLiteral("|ReadPrinterInfo"), QStringLiteral("|Receipts"), QStringLiteral("|Invoices") };
    // The selection is taken from the command tree, so a command added to one of these groups
    // joins the run and breaks the count below until it is looked at.
    for (const TCommandGroup& group : Demo::Commands::CommandGroups())
        if (groups.contains(QLatin1String(group.Group)))
            for (const char* text : group.Commands)
                only << QString::fromUtf8(text).section(QLatin1Char('|'), 0, 0);
    // This row needs the printouts and is run by DemoFullRunTest instead.
    only.removeAll(QStringLiteral("ReceiptWithNonFiscalPart"));
    // The sum is 99, with the removed row no longer in it.
    ASSERT_EQ(only.size(), 6 + 19 + 7 + 17 + 14 + 28 + 8);
    // The raw exchange of SendAndRead is answered by the emulator.
    Printer.SetResponder([](const TEmulatorRequest& request) {
        // The body #v gets a version frame and everything else gets silence.
        return request.Body == "#v" ? TEmulatorReply::Frame("#v1.00") : TEmulatorReply::Silence();
    });
    RunCommandLine({ QStringLiteral("/test=full"), QStringLiteral("/driver=ONLINE PL 3.0"),
        QStringLiteral("/only=") + only.join(QLatin1Char(',')), QStringLiteral("/port=") + Port,
        QStringLiteral("/out=") + Out() });

    const QString report = ReadReport(Out(), QStringLiteral("TestRun-*.txt"));
    EXPECT_EQ(*ExitCode, 0) << report.toStdString();
    // Rows that need an operator, or zero totals after the receipts, are
    // not selected; every other row passes.
    const QSet<QString> notSelected = { QStringLiteral("Invoice1"), QStringLiteral("PrepareTaxRatesProgramming"),
        QStringLiteral("PrepareCurrencyChange"), QStringLiteral("ConfirmServiceInspection"),
        QStringLiteral("ProgramTaxRates"), QStringLiteral("ProgramPrintoutHeader"), QStringLiteral("ProgramClock"),
        QStringLiteral("SyncClocks"), QStringLiteral("ProgramTaxRatesNew") };
    // A row for a command looks like "[PASS ] Basic / Beep (Beep) - 1 ok". Without an optional @
    // the built-in checks do not match.
    const QRegularExpression row(QStringLiteral("^\\[(\\w+) *\\] .* \\((\\w+)\\) - "));
    int passed = 0;
    for (const QString& line : report.split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch match = row.match(line);
        // The report may hold rows outside the selection; they say nothing about this run.
        if (!match.hasMatch() || !only.contains(match.captured(2)))
            continue;
        const QString method = match.captured(2);
        EXPECT_EQ(match.captured(1), notSelected.contains(method) ? QStringLiteral("SKIP") : QStringLiteral("PASS"))
            << line.toStdString();
        // The comparison gives true or false, which adds 1 or 0.
        passed += match.captured(1) == QLatin1String("PASS");
    }
    // 99 rows less the 9 not selected leaves 90 passes. The count also notices a row that is
    // absent from the report, which the loop alone would not.
    EXPECT_EQ(passed, int(only.size() - notSelected.size()));
    // The raw receipt of Send and the exchange of SendAndRead.
    EXPECT_TRUE(Printer.WaitForRequests(257 + 1));
}

namespace {

// A full run of the non-fiscal printouts, the receipt with a non-fiscal
// part, the reports, e-documents, payment terminal, cash, cashier and
// database commands on one driver.
class DemoFullRunTest : public DemoTestRunTest, public ::testing::WithParamInterface<const char*>
{
};

} // namespace

// Runs once for each driver name in the suite below; the set of rows and the expected outcomes are
// the same for all of them.
TEST_P(DemoFullRunTest, EveryRowOfThePrintoutReportEDocumentTerminalCashAndDatabaseCommandsPasses)
{
    // The receipt that the test above leaves out of its groups is added here by name.
    QStringList only { QStringLiteral("ReceiptWithNonFiscalPart") };
    const QSet<QString> groups = { QStringLiteral("|Non fiscal printouts"), QStringLiteral("|Reports"),
        QStringLiteral("|e-Documents"), QStringLiteral("|ECR-EFT protocol operations"),
        QStringLiteral("|Cash and cashier operations"), QStringLiteral("|Database") };
    for (const TCommandGroup& group : Demo::Commands::CommandGroups())
        if (groups.contains(QLatin1String(group.Group)))
            for (const char* text : group.Commands)
                only << QString::fromUtf8(text).section(QLatin1Char('|'), 0, 0);
    // The sum is 50; with the three rows that need an operator taken off, 47 have to pass.
    ASSERT_EQ(only.size(), 1 + 11 + 12 + 14 + 6 + 4 + 2);
    RunCommandLine({ QStringLiteral("/test=full"), QStringLiteral("/driver=") + QLatin1String(GetParam()),
        QStringLiteral("/only=") + only.join(QLatin1Char(',')), QStringLiteral("/port=") + Port,
        QStringLiteral("/out=") + Out() });

    const QString report = ReadReport(Out(), QStringLiteral("TestRun-*.txt"));
    EXPECT_EQ(*ExitCode, 0) << report.toStdString();
    // The rows that need an operator are not selected; every other passes.
    const QSet<QString> notSelected = { QStringLiteral("CardReceipt"), QStringLiteral("WriteEReceiptHUBConfiguration"),
        QStringLiteral("DailyReport") };
    const QRegularExpression row(QStringLiteral("^\\[(\\w+) *\\] .* \\((\\w+)\\) - "));
    int passed = 0;
    for (const QString& line : report.split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch() || !only.contains(match.captured(2)))
            continue;
        const QString method = match.captured(2);
        EXPECT_EQ(match.captured(1), notSelected.contains(method) ? QStringLiteral("SKIP") : QStringLiteral("PASS"))
            << line.toStdString();
        passed += match.captured(1) == QLatin1String("PASS");
    }
    // Guards against rows that never reached the report and so were not compared in the loop.
    EXPECT_EQ(passed, int(only.size() - notSelected.size()));
    // The raw non-fiscal part of the receipt.
    EXPECT_TRUE(Printer.WaitForRequests(166));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DemoFullRunTest, ::testing::Values("ONLINE PL 3.0", "KESTRO ONLINE PL 2.0"));

namespace {

// A full run of the whole catalogue on one driver, the second port's peer
// answering on the emulator.
class DemoWholeCatalogueRunTest : public DemoTestRunTest, public ::testing::WithParamInterface<const char*>
{
};

} // namespace

TEST_P(DemoWholeCatalogueRunTest, EveryRowPassesOrIsSkipped)
{
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, \x02DA and \x033EE1 would each be read as a single escape.
    const QByteArray ecrFrame = QByteArray("\x02"
                                           "DA#12    \x03"
                                           "3EE1");
    // The emulator is told of this frame so that it comes to the responder as a Raw request.
    Printer.MatchRaw(ecrFrame);
    Printer.SetResponder([ecrFrame](const TEmulatorRequest& request) {
        // The frame is acknowledged with the single byte 0x06, and the status request 0x05 below
        // is answered with P. Without these two the second port's peer would look silent.
        if (request.Kind == TEmulatorRequest::TKind::Raw && request.Raw == ecrFrame)
            return TEmulatorReply::Bytes(QByteArray("\x06"));
        if (request.IsStatus('\x05'))
            return TEmulatorReply::Bytes(QByteArray("P"));
        return request.Body == "#v" ? TEmulatorReply::Frame("#v1.00") : TEmulatorReply::Silence();
    });
    // No /only is given, so /pc2 and the driver decide which rows are skipped.
    RunCommandLine(
        { QStringLiteral("/test=full"), QStringLiteral("/pc2"), QStringLiteral("/driver=") + QLatin1String(GetParam()),
            QStringLiteral("/port=") + Port, QStringLiteral("/out=") + Out() });

    const QString report = ReadReport(Out(), QStringLiteral("TestRun-*.txt"));
    EXPECT_EQ(*ExitCode, 0) << report.toStdString();
    // The optional @ counts the built-in checks in, as the total below includes them.
    const QRegularExpression row(QStringLiteral("^\\[(\\w+) *\\] .* \\((@?\\w+)\\) - "));
    int rows = 0;
    for (const QString& line : report.split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch())
            continue;
        ++rows;
        EXPECT_TRUE(match.captured(1) == QLatin1String("PASS") || match.captured(1) == QLatin1String("SKIP"))
            << line.toStdString();
    }
    // Passing or skipping is checked only for rows that are found, so the total makes sure none is
    // lost.
    EXPECT_EQ(rows, 252);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DemoWholeCatalogueRunTest,
    ::testing::Values("ONLINE PL 3.0", "KESTRO E PL 2.0", "TULMA MKI 1.0", "ZARIN PL APT"));

TEST_F(DemoTestRunTest, ASafeRunOfTheWholeCataloguePassesOrSkipsEveryRow)
{
    // The raw exchange of SendAndRead is answered by the emulator.
    Printer.SetResponder([](const TEmulatorRequest& request) {
        // Other requests stay unanswered; the rows themselves work on the scripted device.
        return request.Body == "#v" ? TEmulatorReply::Frame("#v1.00") : TEmulatorReply::Silence();
    });
    RunCommandLine({ QStringLiteral("/test=safe"), QStringLiteral("/driver=ONLINE PL 3.0"),
        QStringLiteral("/port=") + Port, QStringLiteral("/out=") + Out() });
    const QString report = ReadReport(Out(), QStringLiteral("TestRun-*.txt"));
    EXPECT_EQ(*ExitCode, 0) << report.toStdString();
    // The closing bracket is left out because outcomes are padded to a common width, as in "[PASS
    // ]".
    EXPECT_FALSE(report.contains(QLatin1String("[FAIL"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QLatin1String("[ERROR"))) << report.toStdString();
}

TEST_F(DemoTestRunTest, ATunnelWhosePeerIsSilentToEnqFails)
{
    // Even the status request gets no answer, unlike in the whole-catalogue run above.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Silence(); });
    // The short /timeout keeps the wait for the silent peer brief.
    RunCommandLine({ QStringLiteral("/test=full"), QStringLiteral("/pc2"), QStringLiteral("/only=PC2ToECRPC"),
        QStringLiteral("/timeout=300"), QStringLiteral("/driver=ONLINE PL 3.0"), QStringLiteral("/port=") + Port,
        QStringLiteral("/out=") + Out() });
    const QString report = ReadReport(Out(), QStringLiteral("TestRun-*.txt"));
    // One failed check in a row is enough for exit code 1, although the run itself was complete.
    EXPECT_EQ(*ExitCode, 1) << report.toStdString();
    EXPECT_TRUE(report.contains(QLatin1String("(PC2ToECRPC) - 2 ok, 1 fail"))) << report.toStdString();
}

TEST_F(DemoProgramOnPrinterTest, AFullRunOfTheMemoryCommandsReadsThePrintersMemoriesAndOrdersTheCopies)
{
    // Collects the commands of the two memory groups, ten in all, and each of them has to pass; a
    // skip is not accepted here.
    QStringList only;
    for (const TCommandGroup& group : Demo::Commands::CommandGroups())
        if (QLatin1String(group.Group) == QLatin1String("|Fiscal memory")
            || QLatin1String(group.Group) == QLatin1String("|Protected memory"))
            for (const char* text : group.Commands)
                only << QString::fromUtf8(text).section(QLatin1Char('|'), 0, 0);
    ASSERT_EQ(only.size(), 4 + 6);
    EXPECT_EQ(RunProgram({ QStringLiteral("/test=full"), QStringLiteral("/driver=ONLINE PL 3.0"),
                  QStringLiteral("/only=") + only.join(QLatin1Char(',')),
                  QStringLiteral("/port=") + TcpString(Printer.Listen()) }),
        0);
    const QRegularExpression row(QStringLiteral("^\\[(\\w+) *\\] .* \\((\\w+)\\) - "));
    QMap<QString, QString> outcomes;
    // Rows are looked up by method afterwards, so a command without a row gives an empty outcome
    // and fails the loop below.
    for (const QString& line : ReportLines(QStringLiteral("TestRun-*.txt")))
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            outcomes.insert(match.captured(2), match.captured(1));
    for (const QString& method : only)
        EXPECT_EQ(outcomes.value(method), QStringLiteral("PASS")) << method.toStdString();
    // Each copy command ordered its copies of the non-fiscal printout just made.
    const QList<QByteArray> copies = Memories.CopyOrders();
    // The number is asserted first because at() may not be called past the end. The orders are
    // compared in the sequence in which the printer received them.
    ASSERT_EQ(copies.size(), 3);
    EXPECT_TRUE(copies.at(0).startsWith("0@PR1/3/")) << copies.at(0).toStdString();
    EXPECT_TRUE(copies.at(1).startsWith("1@PR1/3/")) << copies.at(1).toStdString();
    EXPECT_TRUE(copies.at(2).startsWith("@PMR2/64/")) << copies.at(2).toStdString();
}

TEST_F(DemoProgramOnPrinterTest, ThePC2CommandsOpenThePortTheSettingsFileNames)
{
    // The second channel has a model and an emulator of its own, so its traffic cannot mix with
    // that of the printer on /port.
    TPrinterModel pc2Model;
    // This one request is scripted, and its answer is the list of pending events the command reads
    // back.
    pc2Model.AnswerInTurn("9^e//", { "^e0/1/" }, true);
    TPrinterEmulator pc2;
    pc2.SetResponder(pc2Model.Responder());
    // The program's settings file under the folder it is started with.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", Home().toUtf8());
    const QString settingsFile = TDemoSettings::DefaultFileName();
    qputenv("XDG_CONFIG_HOME", previous);
    // The second port is named in the settings file only. The program can reach pc2 in no other
    // way, because its arguments name just the first printer.
    ASSERT_TRUE(TDemoSettings(settingsFile)
                    .WriteString(QStringLiteral("PC2"), QStringLiteral("PortConfigString"),
                        QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1").arg(pc2.Listen())));
    EXPECT_EQ(
        RunProgram({ QStringLiteral("/test=full"), QStringLiteral("/pc2"), QStringLiteral("/driver=ONLINE PL 3.0"),
            QStringLiteral("/only=PC2NotificationSetup"), QStringLiteral("/port=") + TcpString(Printer.Listen()) }),
        0);
    // The channel opened, the mask was set and the pending events read back.
    const QStringList report = ReportLines(QStringLiteral("TestRun-*.txt"));
    EXPECT_TRUE(report.filter(QStringLiteral("(PC2NotificationSetup) - 3 ok, 0 fail")).size() == 1)
        << report.join(QLatin1Char('\n')).toStdString();
    // Exactly one request may arrive on the second channel; the size is asserted before front() is
    // used.
    ASSERT_EQ(pc2.Requests().size(), 1u);
    EXPECT_EQ(pc2.Requests().front().Payload, "9^e//");
}
