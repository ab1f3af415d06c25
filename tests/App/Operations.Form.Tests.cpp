// The operations window against the scripted printer: the tree and its
// filter, views with their buttons, recording a series, the auto-save file,
// and playback with its loop count and its retry, skip and abort question.
#include "Operations.Form.h"

#include "App.ExceptionGuard.h"
#include "App.Session.h"
#include "App.Views.h"
#include "App.WindowHooks.h"
#include "AppTestSupport.h"
#include "Common.Dialogs.InputBox.h"
#include "Common.Dialogs.ListBox.h"
#include "Common.Dialogs.MessageBox.h"
#include "Configuration.h"
#include "ImageStore.h"
#include "ModalAnswerer.h"
#include "Operations.Recording.LegacyExport.h"
#include "Operations.Registry.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Protocol.FrameCodec.h"
#include "Screenshot.h"
#include "TestWait.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using AppTest::Command;
using AppTest::Operation;
using AppTest::Press;
using AppTest::U;

// Builds an answer for the next dialog, which must be a TListBoxForm because the cast is
// unchecked. An index from 0 up selects that row and accepts. The prompt text is copied through
// the pointer when the dialog opens, so the caller's QString has to live until then.
TModalAnswerer::TAnswer Choose(int index, QString* prompt = nullptr)
{
    return [index, prompt](QDialog& dialog) {
        auto& form = static_cast<TListBoxForm&>(dialog);
        if (prompt)
            *prompt = form.PromptLabel->text();
        // A negative index means the user cancels. It returns here so that -1 never reaches
        // SetIndex, while the prompt above has been read in either case.
        if (index < 0)
            return int(UI::Modal::mrCancel);
        form.SetIndex(index);
        return int(UI::Modal::mrOk);
    };
}

// Gives each test default settings, an empty recordings folder and a scripted session, so a test
// sees only the operations and options it has made itself. The windows are built later through
// MakeForm, once a test has put its files and settings in place.
class OperationsFormTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        // An auto-save left by an earlier test would be loaded by the next window, and its Record
        // button would then ask what to do with the old series.
        QDir(TOperationsForm::RecordingsFolder()).removeRecursively();
        Model.Answer("#c", "#C24;05;17;13;45");
        AppTest::TScriptedSessionTest::SetUp();
    }

    // The caller owns the window, and several tests rely on that: they destroy it in mid-test to
    // see what it leaves in the configuration, then build another one over the same session.
    std::unique_ptr<TOperationsForm> MakeForm() { return std::make_unique<TOperationsForm>(nullptr, &Session); }

    // The frames the printer got, status bytes left out.
    QList<QByteArray> Payloads() const { return AppTest::FramePayloads(Printer); }

    // How many frames with the payload the printer got, once the expected
    // ones have come and a moment more has brought no others.
    int CountOf(const QByteArray& payload, int expected) const
    {
        // The wait is an EXPECT because the function returns a value: a timeout is reported and
        // the real count still goes back to the caller. With 0 expected the condition holds at
        // once, so the short sleep below is all the time an unwanted frame gets to show up.
        EXPECT_TRUE(TestWait::Until([&] { return Payloads().count(payload) >= expected; },
            std::to_string(expected) + " frames " + payload.toStdString()));
        QThread::msleep(20);
        return int(Payloads().count(payload));
    }

    static void Click(TOperationView* view)
    {
        // A failed ASSERT leaves only this helper. The calling test goes on, so its own checks
        // still run after the reported failure.
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->PrimaryButton(), nullptr);
        view->PrimaryButton()->click();
    }

    TImageStore Images;
    TModalAnswerer NoUnexpectedDialogs; // a dialog no test answers fails instead of waiting
};

} // namespace

// Follows one series through its whole life: three clicks are recorded, compared in memory, read
// back from the auto-save file and then played twice. The frame counts at the end therefore
// include the live run as well as both rounds of playback.
TEST_F(OperationsFormTest, RecordsASeriesSavesItAndPlaysItBackWithALoopCount)
{
    auto form = MakeForm();
    TOperationView* feed = form->SelectOperation(42);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->ClassName(), U("TEditCheckView"));
    EXPECT_TRUE(feed->PrimaryButton()->isEnabled());
    // The ticked box has to show up twice in the record: as the ";1" in the command 7;1#l, where
    // the untouched view gives 7#l, and as CheckOption=1 in the stored state.
    feed->findChild<QCheckBox*>(QStringLiteral("CheckOption"))->setChecked(true);

    form->FTbRecord->click();
    EXPECT_TRUE(form->IsRecording());
    EXPECT_TRUE(form->StatusText().contains(U("Nagrywanie operacji")));
    EXPECT_FALSE(form->FTbPlay->isEnabled());
    Click(feed);
    Click(form->SelectOperation(43)); // the beep
    Click(form->SelectOperation(23)); // the clock, a read
    form->FTbStop->click();
    EXPECT_FALSE(form->IsRecording());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    TRecordedOperations& series = form->Recordings();
    ASSERT_EQ(series.Count(), 3);
    EXPECT_EQ(series[0]->Id, 42);
    EXPECT_EQ(series[0]->Title, U("Wysuw papieru"));
    // The first operation has nothing before it to measure a pause from, so its interval is
    // exactly 0. The later ones depend on how fast the clicks followed each other, which is why
    // only their lower bound is checked.
    EXPECT_EQ(series[0]->Interval, 0);
    EXPECT_FALSE(series[0]->UsedRead);
    ASSERT_EQ(series[0]->Commands.size(), 1);
    EXPECT_EQ(series[0]->Commands[0].Data, QByteArray("7;1#l"));
    EXPECT_EQ(series[0]->Commands[0].Kind, dckSend);
    EXPECT_TRUE(series[0]->State.contains(U("CheckOption=1")));
    EXPECT_EQ(series[1]->Commands[0].Data, QByteArray("\x07"));
    EXPECT_EQ(series[2]->Id, 23);
    EXPECT_TRUE(series[2]->UsedRead);
    EXPECT_GE(series[1]->Interval, 0);

    // The auto-save holds the same series.
    TRecordedOperations saved;
    // The test has not called SaveAutoSave, so this file can only come from the recorder itself. A
    // separate list reads it, which keeps the series in the window out of the comparison.
    saved.LoadFromFile(TOperationsForm::AutoSaveFileName());
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_EQ(saved[2]->Commands, series[2]->Commands);

    // Played twice over, every command goes out again in order.
    QList<int> progress;
    // Each report is packed into one number, index times ten plus count. The index starts at 1, so
    // the first of three operations gives 1 * 10 + 3 = 13, and two rounds give 13, 23, 33 twice.
    form->PlayRecordings(series, 2, [&](int index, int count, const QString&) { progress << index * 10 + count; });
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(progress, (QList<int> { 13, 23, 33, 13, 23, 33 }));
    EXPECT_EQ(CountOf("7;1#l", 3), 3); // recorded once, played twice
    EXPECT_EQ(CountOf(series[2]->Commands[0].Data, 3), 3);
    // The beep is a bare byte and no frame, so it is counted in the raw input. No extra wait is
    // needed: in every round the clock read follows the beep, and the check above has already
    // waited for the third clock read.
    EXPECT_EQ(Printer.Received().count('\x07'), 3);
    EXPECT_FALSE(form->IsPlaying());
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
    EXPECT_TRUE(form->StatusText().isEmpty());
}

// The filter works while recording: the read still runs but leaves no entry, and it does not count
// as the predecessor of the beep, whose interval stays 0.
TEST_F(OperationsFormTest, OnlySendingOperationsAreRecordedWhenAsked)
{
    auto form = MakeForm();
    form->FOnlySendsCheck->click();
    form->FTbRecord->click();
    Click(form->SelectOperation(23)); // a read: left out
    Click(form->SelectOperation(43));
    form->FTbStop->click();
    ASSERT_EQ(form->Recordings().Count(), 1);
    EXPECT_EQ(form->Recordings()[0]->Id, 43);
    EXPECT_EQ(form->Recordings()[0]->Interval, 0); // the first stored one
    // The window is destroyed before the setting is read, so the check covers what a closed window
    // leaves for the next one.
    form.reset();
    EXPECT_TRUE(Configuration::Config().ReadBool(U("OknoOperacji"), U("NagrywajTylkoWysylane"), false));
}

// Starting a recording over a series that is not empty opens a list with a choice. The three
// blocks go through cancelling, row 1, which appends, and row 0, which replaces, in an order that
// keeps the one operation alive until the last block.
TEST_F(OperationsFormTest, RecordingAgainReplacesOrAppendsOrChangesNothing)
{
    auto form = MakeForm();
    form->Recordings().Add(Operation(U("A"), { Command("#a") }));
    // Both the list and its file must exist before the first click, because the last check is
    // about the file being deleted.
    form->SaveAutoSave();
    ASSERT_TRUE(QFile::exists(TOperationsForm::AutoSaveFileName()));

    {
        TModalAnswerer answerer;
        QString prompt;
        answerer.Then(Choose(-1, &prompt));
        form->FTbRecord->click();
        EXPECT_EQ(prompt, U("Co zrobić z nowo rejestrowanymi operacjami?"));
    }
    EXPECT_FALSE(form->IsRecording());
    // The click has already toggled the checkable button, so after a cancelled question the window
    // has to release it again. Otherwise it would look as if a recording were running.
    EXPECT_FALSE(form->FTbRecord->isChecked());
    EXPECT_EQ(form->Recordings().Count(), 1);

    {
        TModalAnswerer answerer;
        answerer.Then(Choose(1));
        form->FTbRecord->click();
    }
    EXPECT_TRUE(form->IsRecording());
    EXPECT_EQ(form->Recordings().Count(), 1);
    form->FTbStop->click();

    {
        TModalAnswerer answerer;
        answerer.Then(Choose(0));
        form->FTbRecord->click();
    }
    EXPECT_TRUE(form->IsRecording());
    EXPECT_TRUE(form->Recordings().IsEmpty());
    EXPECT_FALSE(QFile::exists(TOperationsForm::AutoSaveFileName())); // deleted at once
}

// The rows of the question are retry (0), skip (1) and abort (2). The frame counts tell them
// apart, since each choice sends a different set of commands after the failure.
TEST_F(OperationsFormTest, AFailingCommandAsksToRetrySkipOrAbort)
{
    // The model and the session are put in the same error mode, so that the session reads errors
    // the way the printer reports them.
    Model.SetErrorMode(ehmAutoSend);
    Session.SetErrorHandlingMode(ehmAutoSend);
    // The failure is not used up by the first hit. It has to strike again on the retry and once
    // more in the abort run below.
    Model.Fail("#x", 17);
    auto form = MakeForm();
    TRecordedOperations series;
    series.Add(Operation(U("Pierwsza"), { Command("#a"), Command("#x") }));
    series.Add(Operation(U("Druga"), { Command("#b") }));

    {
        // Retry replays the whole operation, then skip goes on.
        TModalAnswerer answerer;
        QString prompt;
        // Retry starts again at the first command of the operation: #a and #x go out, #x fails,
        // both go out again and #x fails again. Skip then moves on to the second operation. That
        // makes two #a, two #x and one #b.
        answerer.Then(Choose(0, &prompt)).Then(Choose(1));
        form->PlayRecordings(series, 1, nullptr);
        EXPECT_TRUE(prompt.startsWith(U("Operacja „Pierwsza\" nie powiodła się:\r\n")));
        EXPECT_EQ(answerer.Titles, (QStringList { U("Błąd odtwarzania"), U("Błąd odtwarzania") }));
    }
    EXPECT_EQ(CountOf("#a", 2), 2);
    EXPECT_EQ(CountOf("#x", 2), 2);
    EXPECT_EQ(CountOf("#b", 1), 1);

    {
        // Abort: nothing after the failing operation.
        TModalAnswerer answerer;
        answerer.Then(Choose(2));
        // A repeat count of 0 plays without end, so the mere return of this call shows that abort
        // leaves the whole loop and not just the current round.
        form->PlayRecordings(series, 0, nullptr);
    }
    // Two from the first playback and one from this one. The count of #b stays at 1, as the
    // operation after the failing one was not reached.
    EXPECT_EQ(CountOf("#a", 3), 3);
    EXPECT_EQ(CountOf("#b", 1), 1);
    EXPECT_FALSE(form->IsPlaying());
    // A failure the user has answered in the question is settled there and must not be reported a
    // second time through the error handler.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Covers the two ways to end a playback early: a StopPlayback call from the progress callback, and
// the Esc key during the pause before an operation.
TEST_F(OperationsFormTest, EndlessLoopAndEscDuringThePause)
{
    auto form = MakeForm();
    TRecordedOperations series;
    series.Add(Operation(U("A"), { Command("#a") }));
    int calls = 0;
    // The callback runs inside PlayRecordings, before the operation it announces is sent. It is
    // the only thing that ends this loop, as no round limit is given.
    form->PlayRecordings(series, 0, [&](int, int, const QString&) {
        if (++calls == 5)
            form->StopPlayback();
    });
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(CountOf("#a", 4), 4); // the fifth was stopped before it went out

    // Esc in the window while the second operation waits for its turn.
    // A pause of a minute: only Esc can end it within half of that.
    series.Add(Operation(U("B"), { Command("#b") }, 60000));
    form->show();
    // The shot fires while PlayRecordings is still on the stack, so the pause has to keep
    // processing events. The key goes to the tree, a child widget, and still has to stop the
    // playback. By 150 ms the first operation is expected to be out and the second to be waiting.
    QTimer::singleShot(150, form.get(), [&] { QTest::keyClick(form->Tree, Qt::Key_Escape); });
    QElapsedTimer timer;
    timer.start();
    form->PlayRecordings(series, 1, nullptr);
    EXPECT_LT(timer.elapsed(), 30000);
    // Four frames from the endless loop plus one from this run.
    EXPECT_EQ(CountOf("#a", 5), 5);
    EXPECT_EQ(CountOf("#b", 0), 0);
    EXPECT_TRUE(form->isVisible()); // Esc was swallowed
}

// Runs of the busy runner that the shown view did not start (the main
// window's timer, the reopen after the settings, a detection) are no
// operations of the series.
TEST_F(OperationsFormTest, OnlyTheShownViewsOwnActionsAreRecorded)
{
    // The beep's view is open before recording starts, so it is the shown view throughout. That
    // leaves the origin of each run as the only difference between the one that is stored and the
    // two that are not.
    auto form = MakeForm();
    TOperationView* beep = form->SelectOperation(43);
    ASSERT_NE(beep, nullptr);
    form->FTbRecord->click();
    Operations::Views::Busy::RunBusy([&] { Session.ExecuteChecked("#m"); });
    QPushButton elsewhere;
    // This run names a widget, unlike the one before, but the button does not belong to the shown
    // view. Being busy with some widget is therefore not enough to be recorded.
    Operations::Views::Busy::RunBusyDisabling(&elsewhere, [&] { Session.ExecuteChecked("#n"); });
    Click(beep);
    form->FTbStop->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_EQ(form->Recordings().Count(), 1);
    EXPECT_EQ(form->Recordings()[0]->Id, 43);
    ASSERT_EQ(form->Recordings()[0]->Commands.size(), 1);
    EXPECT_EQ(form->Recordings()[0]->Commands[0].Data, QByteArray("\x07"));
    EXPECT_EQ(CountOf("#m", 1), 1); // the other runs did go out
}

// The key generation (view 142) cannot be recorded: live recording leaves
// it out too, so that no playback regenerates the printer's keys without
// its question. The action itself runs, and the run says once why it was
// not recorded.
TEST_F(OperationsFormTest, TheKeyGenerationIsNeverRecordedLive)
{
    // The program's view classes are registered before the window is built, so that operation 142
    // finds its view.
    App::Views::RegisterViews();
    // Both clicks below really reach the printer, so the command needs a scripted answer.
    Model.Answer("@GKEY", "@GKEYkey1\r");
    auto form = MakeForm();
    form->ShowOperation(142); // hidden from the tree, but it has its view
    TOperationView* keys = form->CurrentView();
    ASSERT_NE(keys, nullptr);
    form->FTbRecord->click();
    QString told;
    {
        TModalAnswerer answerer;
        // The order of the answers is part of the check: the view's own question comes first and
        // is confirmed, and only then does the notice about the missing recording appear, whose
        // text is kept.
        answerer.Then(Press(UI::Modal::mrYes)).Then(Press(UI::Modal::mrOk, &told));
        Click(keys);
    }
    EXPECT_EQ(told,
        U("Operacja „Odczyt kluczy publicznych z TPM\" nie została nagrana.\r\n\r\n"
          "Ta operacja generuje nowe klucze w TPM i wymaga potwierdzenia — nie można jej nagrać."));
    {
        TModalAnswerer answerer; // the question again, but no second notice
        answerer.Then(Press(UI::Modal::mrYes));
        Click(keys);
    }
    form->FTbStop->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_TRUE(form->Recordings().IsEmpty());
    EXPECT_EQ(CountOf("@GKEY", 2), 2);
    // A recording that has stored nothing must not leave an auto-save behind either.
    EXPECT_FALSE(QFile::exists(TOperationsForm::AutoSaveFileName()));
}

// Every view the recording editor refuses is left out of live recording as
// well, once told per operation.
TEST_F(OperationsFormTest, NoViewThatCannotBeRecordedIsStoredLive)
{
    // Goes through the whole catalogue instead of a fixed list, so a view that later starts to
    // refuse recording is covered without a change here.
    App::Views::RegisterViews();
    auto form = MakeForm();
    form->FTbRecord->click();
    // Whatever a view shows while it opens is answered; the notices are kept.
    QStringList told;
    const UI::Modal::TModalHook previous = UI::Modal::ExecuteModalHook;
    // The number of dialogs is not known in advance, so the test replaces the global hook by its
    // own. The guard puts the previous one back on every way out, also when an ASSERT ends the
    // test early; the hook refers to local variables and must not outlive them.
    const auto restore = qScopeGuard([&] { UI::Modal::ExecuteModalHook = previous; });
    UI::Modal::ExecuteModalHook = [&](QDialog& dialog) {
        // Only message boxes leave their text. Other dialogs are merely accepted, so that opening
        // a view cannot hold up the loop.
        if (const auto* box = qobject_cast<TMessageBoxForm*>(&dialog))
            told << box->MessageLabel->text();
        return int(UI::Modal::mrOk);
    };
    QList<int> leftOut;
    for (const TOperationInfo& row : Operations::Registry::OperationCatalogue) {
        // Hidden operations too: each has its view.
        form->ShowOperation(row.Id);
        TOperationView* view = form->CurrentView();
        QString reason;
        // Passes over rows without a view, views that can be recorded, and ids already handled.
        // The last matters because the notice comes once per operation: a second visit would wait
        // for a message that is not due.
        if (!view || view->Recordable(reason) || leftOut.contains(row.Id))
            continue;
        leftOut << row.Id;
        // Taken after the view has been opened, so messages shown during the opening are not
        // counted as notices of the recorder.
        const qsizetype before = told.size();
        // The view itself is named as the origin, which makes the recorder treat the run as the
        // view's own action. The second run shows that the notice is not repeated.
        for (int run = 0; run < 2; ++run)
            Operations::Views::Busy::RunBusyDisabling(view, [&] { Session.ExecuteChecked("#m"); });
        ASSERT_EQ(told.size(), before + 1) << row.Id << ": " << told.mid(before).join('\n').toStdString();
        EXPECT_TRUE(told.last().endsWith(QStringLiteral("\r\n\r\n") + reason))
            << row.Id << ": " << told.last().toStdString();
    }
    form->FTbStop->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Two ids known to refuse recording. Without them the test would also pass if the loop had
    // skipped every row.
    EXPECT_TRUE(leftOut.contains(142));
    EXPECT_TRUE(leftOut.contains(57)); // the read sequence
    // The streamed part is evaluated only when the check fails, that is when there is an entry 0
    // to name.
    EXPECT_TRUE(form->Recordings().IsEmpty()) << form->Recordings()[0]->Id;
    // Refusing to record must not block the action: both runs of every operation left out have to
    // arrive.
    EXPECT_EQ(CountOf("#m", 2 * int(leftOut.size())), 2 * int(leftOut.size()));
}

// An auto-save in the earlier list form under the current name still holds
// the user's operations.
TEST_F(OperationsFormTest, AnAutoSaveInTheEarlierFormIsRead)
{
    // The current file name with the old text content: the reader has to go by what is in the file
    // and not by its extension.
    QFile file(TOperationsForm::AutoSaveFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Lista]\r\nLiczba=1\r\n[Operacja.0]\r\nTytul=Stara\r\nId=43\r\nKomend=1\r\nK0.Dane=<BEL>\r\nK0.Typ=2\r\n");
    file.close();
    auto form = MakeForm();
    ASSERT_EQ(form->Recordings().Count(), 1);
    EXPECT_EQ(form->Recordings()[0]->Title, U("Stara"));
    // Reading the old form counts as success, so no copy may be put aside as damaged.
    EXPECT_TRUE(QDir(TOperationsForm::RecordingsFolder())
                    .entryList({ QStringLiteral("_autozapis.uszkodzony-*") }, QDir::Files)
                    .isEmpty());
}

// Checks a password in three places: the recorded command, the bytes of the auto-save, and
// playback, which has to refuse a command whose secret was masked.
TEST_F(OperationsFormTest, SecretsAreRecordedMaskedAndNotPlayedBack)
{
    auto form = MakeForm();
    TOperationView* add = form->SelectOperation(168); // adding a cashier with a password
    ASSERT_NE(add, nullptr);
    add->findChild<QLineEdit*>(QStringLiteral("ValueEdit1"))->setText(U("Ewa"));
    add->findChild<QLineEdit*>(QStringLiteral("ValueEdit2"))->setText(U("sekret99"));
    form->FTbRecord->click();
    Click(add);
    form->FTbStop->click();
    ASSERT_EQ(form->Recordings().Count(), 1);
    const TDeviceCommand& command = form->Recordings()[0]->Commands.at(0);
    EXPECT_TRUE(command.HasSecret);
    EXPECT_FALSE(command.Data.contains("sekret99"));
    QFile file(TOperationsForm::AutoSaveFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched instead of a loaded list, so the password would be found in
    // whatever part of the file it had ended up.
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("sekret99"));

    // The whole series is checked first: nothing goes out.
    form->Recordings().Insert(0, Operation(U("Przed"), { Command("#a") }));
    // The live action must have arrived completely before the frames are counted. A late frame
    // would otherwise look like something the refused playback had sent.
    ASSERT_TRUE(Printer.WaitForRequests(1)); // the recorded action itself
    QThread::msleep(50);
    const qsizetype before = Payloads().size();
    // The harmless operation now stands in front of the one with the secret. A player that checked
    // each operation only on its turn would send #a before it threw. The exception must also leave
    // the playing and busy states reset, as the checks below ask.
    EXPECT_THROW(form->PlayRecordings(form->Recordings(), 1, nullptr), ESecretCommandReplay);
    EXPECT_EQ(CountOf("#a", 0), 0);
    EXPECT_EQ(Payloads().size(), before);
    EXPECT_FALSE(form->IsPlaying());
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
}

// Walks through the left side of the window and what it opens: the full tree, the filter, the
// change from view to view, to a folder, and to an operation that has no view.
TEST_F(OperationsFormTest, TreeFilterPlaceholdersAndViews)
{
    auto form = MakeForm();
    EXPECT_EQ(form->Placeholder()->text(), U("Wybierz operację z drzewa."));
    const int visibleRows = [&] {
        int leaves = 0;
        for (QTreeWidgetItemIterator it(form->Tree); *it; ++it)
            leaves += (*it)->childCount() == 0;
        return leaves;
    }();
    // The number of leaves in the unfiltered tree. It depends on the catalogue, so adding or
    // hiding an operation changes it.
    EXPECT_EQ(visibleRows, 117);

    // A folder name shows every row under it; letter case does not matter.
    form->Search->setText(U("  KASJERZY "));
    QStringList shown;
    // An iterator without flags also visits hidden items. Counting only 8 leaves therefore means
    // that the filter takes the other rows out of the tree and does not just hide them.
    for (QTreeWidgetItemIterator it(form->Tree); *it; ++it)
        if ((*it)->childCount() == 0)
            shown << (*it)->text(0);
    EXPECT_EQ(shown.size(), 8);
    EXPECT_TRUE(form->Tree->topLevelItem(0)->isExpanded());

    // A leaf shows its view; another leaf saves the old view first.
    TOperationView* feed = form->SelectOperation(42);
    // Selecting by id empties the filter, since the wanted operation need not be among the rows
    // the filter has left.
    EXPECT_TRUE(form->Search->text().isEmpty());
    ASSERT_NE(feed, nullptr);
    feed->findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(U("9"));
    form->SelectOperation(43);
    // Inputs are stored under a section made of the view's class name and the operation id, with
    // the field's object name as the key. Two operations that share a view class thus keep
    // separate values.
    EXPECT_EQ(Configuration::Config().ReadString(U("Operacja.TEditCheckView.42"), U("ValueEdit"), QString()), U("9"));

    // A folder frees the view, which keeps its inputs as well.
    feed = form->SelectOperation(42);
    feed->findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(U("11"));
    // A QPointer turns null when its object is deleted, so the check tells a freed view from one
    // that is only hidden. The plain pointer must not be used after the folder is selected.
    QPointer<TOperationView> watched = feed;
    form->Tree->setCurrentItem(form->Tree->topLevelItem(0));
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(form->Placeholder()->text(), U("Wybierz operację z drzewa."));
    EXPECT_EQ(Configuration::Config().ReadString(U("Operacja.TEditCheckView.42"), U("ValueEdit"), QString()), U("11"));

    // An id without a view.
    form->ShowOperation(84);
    // ShowOperation still accepts the id, but only the placeholder text changes. SelectOperation
    // reports the same case by returning null, so its callers have to check the result.
    EXPECT_EQ(form->CurrentView(), nullptr);
    EXPECT_EQ(form->Placeholder()->text(), U("Operacja jeszcze niezaimplementowana w Pelmar 3."));
    EXPECT_EQ(form->SelectOperation(84), nullptr);
}

// The window names no default button: Enter in a view's field sends
// nothing, also after the view's send button had the focus.
TEST_F(OperationsFormTest, EnterInAViewsFieldPressesNoButton)
{
    auto form = MakeForm();
    form->show();
    // Keyboard focus exists only in the active window. Without this wait the focus checks below
    // could fail for reasons that have nothing to do with the buttons.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TOperationView* feed = form->SelectOperation(42);
    ASSERT_NE(feed, nullptr);
    auto* edit = feed->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
    ASSERT_NE(edit, nullptr);
    QPushButton* send = feed->PrimaryButton();
    ASSERT_TRUE(send && send->isEnabled());
    QSignalSpy pressed(send, &QPushButton::clicked);
    const qsizetype sent = Payloads().size();
    // In a QDialog an auto-default button can become the default one when it gets the focus.
    // Passing through the send button first sets up the case in which Enter in the field might
    // press it.
    send->setFocus(Qt::TabFocusReason);
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_FALSE(send->isDefault());
    EXPECT_EQ(form->result(), 0) << "the window closed";
    EXPECT_EQ(Payloads().size(), sent);
}

// Two separate influences are checked one after the other: the connection governs the view's send
// button, while the series and the recorder govern the toolbar.
TEST_F(OperationsFormTest, ButtonsFollowTheConnectionAndTheRecorder)
{
    auto form = MakeForm();
    TOperationView* view = form->SelectOperation(42);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->PrimaryButton()->isEnabled());
    EXPECT_TRUE(form->FTbRestoreDefaults->isEnabled());
    EXPECT_FALSE(form->FTbPlay->isEnabled()); // nothing recorded yet
    EXPECT_FALSE(form->FTbStop->isEnabled());

    Session.Close();
    // Within a tick of the connection timer.
    EXPECT_TRUE(AppTest::WaitFor([&] { return !view->PrimaryButton()->isEnabled(); }));

    form->Recordings().Add(Operation(U("A"), { Command("#a") }));
    // Adding to the list directly bypasses the recorder, so the buttons have to be refreshed by
    // hand. Play is then enabled although the session is closed: it depends on there being a
    // series.
    form->UpdateRecorderButtons();
    EXPECT_TRUE(form->FTbPlay->isEnabled());
    EXPECT_TRUE(form->FTbPlayLoop->isEnabled());
    form->FTbRecord->setChecked(false);
    {
        TModalAnswerer answerer;
        // The series already holds an operation, so Record asks first. Row 1 appends and lets the
        // recording start.
        answerer.Then(Choose(1));
        form->FTbRecord->click();
    }
    EXPECT_TRUE(form->FTbRecord->isChecked());
    EXPECT_FALSE(form->FTbPlay->isEnabled());
    EXPECT_FALSE(form->FTbRestoreDefaults->isEnabled());
    EXPECT_TRUE(form->FTbStop->isEnabled());
}

TEST_F(OperationsFormTest, ADamagedAutoSaveIsSetAsideNeverOverwritten)
{
    // The sample is made by the program's own exporter, so the truncated case differs from a good
    // file only by its last ten bytes.
    const QByteArray good = [] {
        TRecordedOperations list;
        list.Add(Operation(U("A"), { Command("#a") }));
        list.Add(Operation(U("B"), { Command("#b") }));
        return Operations::Recording::LegacyExport::OprBytes(list);
    }();
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "truncated", good.left(good.size() - 10) },
        { "not a recording", "Ala ma kota.\r\n" },
        { "empty", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts with an empty folder, as exactly one file set aside is expected later.
        QDir(TOperationsForm::RecordingsFolder()).removeRecursively();
        // The folder has just been removed, so opening the file works only because asking for its
        // path creates the folder again.
        QFile file(TOperationsForm::AutoSaveFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        TModalAnswerer answerer;
        QString message;
        // The message appears while the window is being built, so its answer must be queued before
        // MakeForm.
        answerer.Then(Press(UI::Modal::mrOk, &message));
        auto form = MakeForm();
        EXPECT_TRUE(form->Recordings().IsEmpty());
        EXPECT_TRUE(message.contains(U("_autozapis.opr"))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(TOperationsForm::AutoSaveFileName()));
        const QStringList aside = QDir(TOperationsForm::RecordingsFolder())
                                      .entryList({ QStringLiteral("_autozapis.uszkodzony-*.opr") }, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(message.contains(aside.first()));
        QFile kept(TOperationsForm::RecordingsFolder() + QLatin1Char('/') + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The copy has to be the same byte for byte, even for the empty file, so that the user
        // loses nothing that might still be recovered.
        EXPECT_EQ(kept.readAll(), c.bytes);

        // A new series saves beside it.
        form->Recordings().Add(Operation(U("C"), { Command("#c") }));
        form->SaveAutoSave();
        EXPECT_TRUE(QFile::exists(TOperationsForm::AutoSaveFileName()));
    }
}

// The old .wop auto-save may be taken over just once. After that the new file is the only source,
// also when the user has emptied the series.
TEST_F(OperationsFormTest, TheEarlierAutoSaveIsConvertedOnce)
{
    const QString wop = TOperationsForm::RecordingsFolder() + QStringLiteral("/_autozapis.wop");
    QFile file(wop);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Lista]\r\nLiczba=1\r\n[Operacja.0]\r\nTytul=Stara\r\nId=43\r\nKomend=1\r\nK0.Dane=<BEL>\r\nK0.Typ=2\r\n");
    file.close();
    {
        auto form = MakeForm();
        ASSERT_EQ(form->Recordings().Count(), 1);
        EXPECT_EQ(form->Recordings()[0]->Title, U("Stara"));
        EXPECT_TRUE(QFile::exists(TOperationsForm::AutoSaveFileName()));
        // Emptying the series must not bring the old file's operations back.
        form->Recordings().Clear();
        // The empty list is saved before the window goes. If the old file were still read at the
        // next start, the deleted operation would come back.
        form->SaveAutoSave();
    }
    EXPECT_FALSE(QFile::exists(wop));
    // The old file is renamed and not deleted: the user's data stays on disk under a name that the
    // second window does not load.
    EXPECT_TRUE(QFile::exists(wop + QStringLiteral(".bak")));
    auto again = MakeForm();
    EXPECT_TRUE(again->Recordings().IsEmpty());
}

// Stored values are not taken over blindly: a size that is too small and a position off the screen
// are corrected, while valid ones come back unchanged.
TEST_F(OperationsFormTest, WindowPlacementIsCheckedAndRestored)
{
    TConfiguration& config = Configuration::Config();
    config.WriteInteger(U("OknoOperacji"), U("Szerokosc"), 973); // below the minimum: ignored
    config.WriteInteger(U("OknoOperacji"), U("Wysokosc"), 800);
    config.WriteInteger(U("OknoOperacji"), U("WybranaOperacja"), 43);
    {
        auto form = MakeForm();
        // 973 is one below 974, so this checks the very edge of the accepted range.
        EXPECT_EQ(form->width(), 974);
        ASSERT_NE(form->CurrentView(), nullptr);
        EXPECT_EQ(form->CurrentView()->OperationId(), 43);
        // The selection is changed before the window closes, so that the 42 read afterwards must
        // have been written by the window and cannot be the 43 stored above.
        form->SelectOperation(42);
    }
    EXPECT_EQ(config.ReadInteger(U("OknoOperacji"), U("WybranaOperacja"), 0), 42);
    config.WriteInteger(U("OknoOperacji"), U("Szerokosc"), 1100);
    config.WriteInteger(U("OknoOperacji"), U("Wysokosc"), 760);
    config.WriteInteger(U("OknoOperacji"), U("Lewy"), -5000);
    auto form = MakeForm();
    EXPECT_EQ(form->size(), QSize(1100, 760));
    // The stored -5000 would put the window out of reach. It has to start at or to the right of
    // the left edge of the whole desktop, which may itself be negative with several screens.
    EXPECT_GE(form->x(), QGuiApplication::primaryScreen()->virtualGeometry().left());
}

TEST_F(OperationsFormTest, ScreenshotOfTheWindow)
{
    auto form = MakeForm();
    TOperationView* feed = form->SelectOperation(42);
    ASSERT_NE(feed, nullptr);
    // One operation in the series gives the playback buttons their enabled look in the picture.
    form->Recordings().Add(Operation(U("A"), { Command("#a") }));
    form->UpdateRecorderButtons();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), TestWait::DeadlockGuardMs));
    AppTest::CheckScreenshot(*form, QStringLiteral("OperationsForm"),
        { form->Search, form->Tree, form->FToolbar, form->FTbRecord, form->FOnlySendsCheck, feed,
            feed->PrimaryButton() });
}

namespace {

// A stand-in for the non-fiscal printout editor.
class TEditorStandIn : public TOperationView, public INonFiscalEditorView
{
public:
    explicit TEditorStandIn(QWidget* owner)
        : TOperationView(owner)
    {
    }
    QString ClassName() const override { return QStringLiteral("TNonFiscalEditorView"); }
    // Only keeps the name and opens nothing, so the files named in the test need not exist.
    void OpenPrintoutFile(const QString& fileName) override { File = fileName; }
    QString PrintoutFile() const override { return File; }
    QString File;
};

} // namespace

// The main window knows the operations window only through a function hook. The test checks both
// directions: the id and file name that go in, and the file name the editor holds when the window
// closes.
TEST_F(OperationsFormTest, TheMainWindowOpensTheWindowThroughItsHook)
{
    Operations::Views::Factory::RegisterViewClass(
        QStringLiteral("TNonFiscalEditorView"), [](QWidget* owner) { return new TEditorStandIn(owner); });
    // Cleared first, so that the check after the installation proves that InstallWindowHook has
    // set it.
    App::WindowHooks::OperationsWindow = nullptr;
    Operations::Form::InstallWindowHook();
    ASSERT_TRUE(App::WindowHooks::OperationsWindow);
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            auto& form = static_cast<TOperationsForm&>(dialog);
            auto* editor = dynamic_cast<TEditorStandIn*>(form.CurrentView());
            EXPECT_NE(editor, nullptr);
            if (editor) {
                EXPECT_EQ(editor->File, U("wydruk.dwn"));
                // Stands for the user opening another file in the editor. The hook must return
                // this last name and not the one it was given.
                editor->File = U("inny.dwn");
            }
            return int(UI::Modal::mrOk);
        });
        EXPECT_EQ(App::WindowHooks::OperationsWindow(nullptr, Session, 214, U("wydruk.dwn")), U("inny.dwn"));
    }
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            EXPECT_EQ(static_cast<TOperationsForm&>(dialog).CurrentView()->OperationId(), 42);
            return int(UI::Modal::mrOk);
        });
        // The view of operation 42 edits no printout, so there is no file name to hand back and
        // the result is an empty string.
        EXPECT_EQ(App::WindowHooks::OperationsWindow(nullptr, Session, 42, QString()), QString());
    }
    Operations::Views::Factory::UnregisterViewClass(QStringLiteral("TNonFiscalEditorView"));
    App::WindowHooks::OperationsWindow = nullptr;
}

TEST_F(OperationsFormTest, TheSettingsButtonReopensTheProgramsSessionAfterOK)
{
    // The settings button works on the program's own session, not on the one of the fixture. That
    // session opens with this stored connection text, which leads to the same emulator.
    Configuration::Config().WriteString(U("Komunikacja"), U("PC"), EmulatorConfig::Client(Port, 300));
    auto form = MakeForm();
    int shown = 0;
    // Returns false on the first call, as if the user had cancelled, and true on the second. The
    // counter also shows later whether the dialog was opened at all.
    App::WindowHooks::SettingsDialog = [&](QWidget*) { return ++shown == 2; };
    form->FTbSettings->click(); // cancelled: nothing opens
    EXPECT_FALSE(App::Session::Session().IsOpen());
    form->FTbSettings->click();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(App::Session::Session().IsOpen());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // New options never reach the session in the middle of an action.
    bool enabledWhileBusy = true;
    Operations::Views::Busy::RunBusy([&] {
        enabledWhileBusy = form->FTbSettings->isEnabled();
        // The slot is called directly, past the disabled button. It has to refuse by itself while
        // an action runs, so the dialog counter stays at 2.
        form->SettingsClick();
    });
    EXPECT_FALSE(enabledWhileBusy);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(form->FTbSettings->isEnabled());
    // The hook refers to a local variable of this test and must be gone before the test returns.
    // The program-wide session is released for the same reason: it would outlive the emulator it
    // is connected to.
    App::WindowHooks::SettingsDialog = nullptr;
    App::Session::FreeSession();
}
