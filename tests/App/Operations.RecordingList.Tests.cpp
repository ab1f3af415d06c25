// The recording list window with a host that only records what it is asked,
// the operation picker, and the operation editor through the operations
// window against the scripted printer.
#include "Operations.RecordingList.h"

#include "App.ExceptionGuard.h"
#include "AppTestSupport.h"
#include "Common.Dialogs.InputBox.h"
#include "Common.Dialogs.ListBox.h"
#include "Common.Dialogs.MessageBox.h"
#include "Configuration.h"
#include "ImageStore.h"
#include "ModalAnswerer.h"
#include "Operations.Form.h"
#include "Operations.Recording.h"
#include "Operations.Recording.LegacyExport.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.Status.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Screenshot.h"
#include "TestWait.h"
#include "UI.ElidedLabel.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

namespace {

using AppTest::Command;
using AppTest::Operation;
using AppTest::Press;
using AppTest::U;

QString DataFile(const char* name)
{
    // The source folder is compiled in, so the data files are found from whatever directory the
    // tests are started.
    return QStringLiteral(PELMAR_SOURCE_DIR "/tests/Recording/data/") + QLatin1String(name);
}

QStringList Titles(const TRecordedOperations& list)
{
    QStringList titles;
    for (const auto& op : list)
        titles << op->Title;
    return titles;
}

// Answers the question whether loaded operations are to be appended (row 1) or are to replace the
// list (row 0). The dialog must be a TListBoxForm.
TModalAnswerer::TAnswer ChooseRecording(int index)
{
    return [index](QDialog& dialog) {
        static_cast<TListBoxForm&>(dialog).SetIndex(index);
        return int(UI::Modal::mrOk);
    };
}

TModalAnswerer::TAnswer ChooseFiles(const QStringList& files)
{
    return [files](QDialog& dialog) {
        auto& fileDialog = static_cast<QFileDialog&>(dialog);
        QStringList quoted;
        for (const QString& file : files)
            quoted << QLatin1Char('"') + file + QLatin1Char('"');
        // QFileDialog reads several names from one text when each stands in quotes and they are
        // parted by blanks, as in "a.opr" "b.opr". A single name is passed without quotes.
        fileDialog.selectFile(files.size() == 1 ? files.first() : quoted.join(QLatin1Char(' ')));
        return int(QDialog::Accepted);
    };
}

// Picks the first operation whose title is the text.
TModalAnswerer::TAnswer PickOperation(const QString& title)
{
    return [title](QDialog& dialog) {
        auto& picker = static_cast<TOperationPickerForm&>(dialog);
        // The search text narrows the tree but may leave other rows whose title merely contains
        // it. The loop therefore looks for a leaf with exactly this title.
        picker.FSearch->setText(title);
        for (QTreeWidgetItemIterator it(picker.FTree); *it; ++it)
            if ((*it)->childCount() == 0 && (*it)->text(0) == title) {
                picker.FTree->setCurrentItem(*it);
                break;
            }
        // If no title matched, nothing was selected and this reports it. The OK button is then
        // clicked for real, so the result is the one the picker itself has set.
        EXPECT_TRUE(picker.FBtnOk->isEnabled());
        picker.FBtnOk->click();
        return picker.result();
    };
}

// Takes the place of the operations window: it logs each call and then runs a function the test
// may have set. The list window can so be tested without a printer or a session.
class TFakeHost : public IRecordingHost
{
public:
    bool EditRecording(TRecordedOperation* rec) override
    {
        Edited << (rec ? rec->Title : QString());
        // Without a function the edit counts as cancelled, so a test that forgets to set one adds
        // no operation by accident.
        return Edit ? Edit(rec) : false;
    }
    void PlayRecordings(TRecordedOperations& recordings, int repeatCount, const TPlaybackProgress& onProgress) override
    {
        Plays << repeatCount;
        if (Play)
            Play(recordings, onProgress);
    }
    void StopPlayback() override { ++Stops; }
    void PrepareImportedOperation(TRecordedOperation& op, const TLegacyControls& controls) override
    {
        // Logged as title and number of saved controls, for example "Wysuw papieru:3", so that one
        // comparison covers both the order of the calls and what was passed along.
        Prepared << op.Title + QLatin1Char(':') + QString::number(controls.size());
    }

    std::function<bool(TRecordedOperation*)> Edit;
    std::function<void(TRecordedOperations&, const TPlaybackProgress&)> Play;
    QStringList Edited;
    QList<int> Plays;
    int Stops = 0;
    QStringList Prepared;
};

class RecordingListTest : public AppTest::TCollectErrorsTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        AppTest::TCollectErrorsTest::SetUp();
    }

    // The pause grows by ten per entry, starting at 10: for "a" and "b" the list holds the
    // commands #a and #b with the delays 10 and 20. Different delays make it visible in the table
    // which row belongs to which operation.
    void Fill(std::initializer_list<const char*> titles)
    {
        int delay = 0;
        for (const char* title : titles)
            List.Add(Operation(U(title), { Command(QByteArray("#") + title) }, delay += 10));
    }

    TImageStore Images;
    TModalAnswerer NoUnexpectedDialogs;
    // The windows get pointers to the host and the list and work on them directly. Both belong to
    // the fixture and so outlive the windows the tests create as local variables.
    TFakeHost Host;
    TRecordedOperations List;
};

} // namespace

// The limit is tried on both sides: 180 characters are shown whole, while 181 are cut to 180 and
// followed by the number of commands and the full length.
TEST(RecordingListText, TheSequenceColumnIsCutAt180Characters)
{
    TRecordedOperation op;
    op.Commands = { Command(QByteArray(180, 'a')) };
    EXPECT_EQ(Operations::RecordingList::SequenceText(op), QString(180, QLatin1Char('a')));
    op.Commands = { Command(QByteArray(181, 'a')) };
    EXPECT_EQ(
        Operations::RecordingList::SequenceText(op), QString(180, QLatin1Char('a')) + U(" … (komend: 1, znaków: 181)"));
    op.Commands = { Command("#s"), Command("\x05", dckStatusByte, false) };
    EXPECT_EQ(Operations::RecordingList::SequenceText(op), U("#s <ENQ>"));
    EXPECT_EQ(Operations::RecordingList::WireSequenceText(op), U("<ESC>P#sAF<ESC>\\<ENQ>"));
}

// An insertion takes two dialogs: the picker and then the host's editor. Cancelling either of them
// must leave the list as it was.
TEST_F(RecordingListTest, InsertingAppendsWithoutSelectionAndACancelledEditorAddsNothing)
{
    Fill({ "a", "b" });
    TRecordingListForm form(nullptr, &Host, &List);
    EXPECT_EQ(form.FList->topLevelItemCount(), 2);
    EXPECT_EQ(form.FList->topLevelItem(1)->text(4), U("20"));
    EXPECT_EQ(form.FList->topLevelItem(0)->text(3), U("wysyłka"));

    // Plays the part of the editor: it fills in the commands and reports success. The title and
    // the id are not set here, so they must come from the picked operation.
    Host.Edit = [](TRecordedOperation* rec) {
        rec->Commands = { Command("\x07", dckRaw, false) };
        return true;
    };
    {
        TModalAnswerer answerer;
        answerer.Then(PickOperation(U("Dźwięk")));
        // Nothing is selected, so even "insert before" has no row to refer to and appends. The new
        // operation gets index 2, behind the two existing ones, and becomes the selected row.
        form.AInsertBefore->trigger();
    }
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List[2]->Title, U("Dźwięk"));
    EXPECT_EQ(List[2]->Id, 43);
    EXPECT_EQ(form.SelectedIndex(), 2);

    form.SelectRow(0);
    {
        TModalAnswerer answerer;
        // With row 0 selected, the new entry goes to index 1 and pushes "b" and the entry added
        // before one place down.
        answerer.Then(PickOperation(U("Zegar")));
        form.AInsertAfter->trigger();
    }
    EXPECT_EQ(Titles(List), (QStringList { U("a"), U("Zegar"), U("b"), U("Dźwięk") }));

    // The picker is accepted this time but the editor is not. The operation may enter the list
    // only after the host has agreed.
    Host.Edit = [](TRecordedOperation*) { return false; };
    {
        TModalAnswerer answerer;
        answerer.Then(PickOperation(U("Zegar")));
        form.AInsertBefore->trigger();
    }
    EXPECT_EQ(List.Count(), 4);
    {
        TModalAnswerer answerer;
        answerer.Then(Press(UI::Modal::mrCancel)); // the picker itself
        form.AInsertAfter->trigger();
    }
    EXPECT_EQ(List.Count(), 4);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Runs the editing commands one after another on the same list, so each step starts from the order
// and the selection the previous one has left.
TEST_F(RecordingListTest, DuplicateMoveDeleteAndDelays)
{
    Fill({ "a", "b", "c" });
    TRecordingListForm form(nullptr, &Host, &List);
    form.SelectRow(1);
    form.ADuplicate->trigger();
    EXPECT_EQ(Titles(List), (QStringList { U("a"), U("b"), U("b"), U("c") }));
    // The selection moves to the copy at index 2. The move below therefore takes the copy along
    // and leaves the original in place.
    EXPECT_EQ(form.SelectedIndex(), 2);
    form.AMoveDown->trigger();
    EXPECT_EQ(form.SelectedIndex(), 3);
    // The row is at the end already. The command has to leave the order alone and not carry the
    // row round to the top.
    form.AMoveDown->trigger(); // already last
    EXPECT_EQ(Titles(List), (QStringList { U("a"), U("b"), U("c"), U("b") }));
    form.SelectRow(0);
    form.AMoveUp->trigger(); // already first
    EXPECT_EQ(form.SelectedIndex(), 0);

    // Delays: without a selection, for all after asking; the box starts at 1000.
    form.ASelectNone->trigger();
    {
        TModalAnswerer answerer;
        // With nothing selected the change concerns all rows, so a question comes before the input
        // box. The answers must be queued in this order.
        answerer.Then(Press(UI::Modal::mrYes)).Then([](QDialog& dialog) {
            auto& box = static_cast<TInputBoxForm&>(dialog);
            EXPECT_EQ(box.Input->text(), U("1000"));
            EXPECT_EQ(box.MaxValue(), 600000);
            box.Input->setText(U("250"));
            return int(UI::Modal::mrOk);
        });
        form.ASetDelays->trigger();
    }
    for (const auto& op : List)
        EXPECT_EQ(op->Interval, 250);

    // Deleting the selected rows after a confirmation; "no" keeps them.
    form.FList->topLevelItem(1)->setSelected(true);
    // The rows at 1 and 3 are chosen because they do not touch: removing the first one shifts the
    // other, and yet "a" and "c" must be what remains.
    form.FList->topLevelItem(3)->setSelected(true);
    {
        TModalAnswerer answerer;
        QString message;
        // The first answer refuses and the second accepts. The second trigger uses the same
        // selection again, so refusing must keep the selected rows as well as the operations.
        answerer.Then(Press(UI::Modal::mrNo, &message)).Then(Press(UI::Modal::mrYes));
        form.ARemove->trigger();
        EXPECT_EQ(message, U("Usunąć zaznaczone operacje (2)?"));
        EXPECT_EQ(List.Count(), 4);
        form.ARemove->trigger();
    }
    EXPECT_EQ(Titles(List), (QStringList { U("a"), U("c") }));
    {
        TModalAnswerer answerer;
        answerer.Then(Press(UI::Modal::mrYes));
        form.AClear->trigger();
    }
    EXPECT_TRUE(List.IsEmpty());
    // On an empty list these do nothing and ask nothing.
    for (QAction* action : { form.AClear, form.ASetDelays, form.AMoveUp, form.APlay, form.ARemove })
        action->trigger();
    // No answer is queued for the commands on the empty list, so a dialog would be reported by the
    // fixture. The host must not have been asked to play either.
    EXPECT_TRUE(Host.Plays.isEmpty());
}

TEST_F(RecordingListTest, CopiesTheWireSequenceOfTheSelectedRows)
{
    List.Add(Operation(U("a"), { Command("#s"), Command("\x10", dckStatusByte, false) }));
    List.Add(Operation(U("b"), { Command("#e", dckPacket, false) }));
    TRecordingListForm form(nullptr, &Host, &List);
    form.ASelectAll->trigger();
    form.ACopy->trigger();
    // The commands of one operation follow each other without a blank, and the operations are
    // parted by CR LF. The packet created with false as its last argument has no check digits
    // before its closing <ESC>\, unlike the first one.
    EXPECT_EQ(QApplication::clipboard()->text(), U("<ESC>P#sAF<ESC>\\<DLE>\r\n<ESC>P#e<ESC>\\"));
}

// Takes the list through saving while empty, loading, saving, a failed load and an old file. After
// the failure the operations loaded earlier must still be there.
TEST_F(RecordingListTest, LoadSaveAndDamagedFilesLoseNothing)
{
    QTemporaryDir dir;
    TRecordingListForm form(nullptr, &Host, &List);
    {
        TModalAnswerer answerer;
        QString message;
        // Only this one message is answered, so an empty list must be turned away before the file
        // dialog opens.
        answerer.Then(Press(UI::Modal::mrOk, &message));
        form.ASave->trigger();
        EXPECT_EQ(message, U("Lista jest pusta — brak operacji do zapisania."));
    }
    {
        TModalAnswerer answerer;
        // The list is empty and nothing could be lost, so the file dialog comes at once. The later
        // loads have to confirm the replacement first and queue a yes before the file name.
        answerer.Then(ChooseFiles({ DataFile("list.wop") }));
        form.ALoad->trigger();
    }
    EXPECT_EQ(Titles(List), (QStringList { U("Wysuw papieru"), U("Stan kasy") }));
    // The folder of the chosen file is remembered, so that the next file dialog can start there.
    EXPECT_EQ(Configuration::Config().ReadString(U("OknoListyNagran"), U("FolderOperacji"), QString()),
        QFileInfo(DataFile("list.wop")).absolutePath());

    // Saving with a ".wop" name still writes the binary format.
    const QString saved = dir.filePath(QStringLiteral("zapis.wop"));
    {
        TModalAnswerer answerer;
        answerer.Then(ChooseFiles({ saved }));
        form.ASave->trigger();
    }
    // The format is recognised by the content of the file, which is what counts here, as the name
    // has the extension of the text form.
    EXPECT_TRUE(Operations::Recording::LegacyImport::IsOprFile(saved));

    // A damaged file: its error, and the list stays as it was.
    QFile own(DataFile("own.opr"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const QString damaged = dir.filePath(QStringLiteral("uszkodzony.opr"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first 700 bytes keep the start of a valid file. It passes as a recording at first and
    // fails only on the missing rest, the case in which a load could already have touched the
    // list.
    out.write(own.readAll().left(700));
    out.close();
    {
        TModalAnswerer answerer;
        answerer.Then(Press(UI::Modal::mrYes)).Then(ChooseFiles({ damaged }));
        form.ALoad->trigger();
    }
    // The failure goes through the error handler and opens no message box, for which no answer is
    // queued. The list and its table still show the two operations from before.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(U(" .opr ("))) << Errors[0].toStdString();
    EXPECT_EQ(Titles(List), (QStringList { U("Wysuw papieru"), U("Stan kasy") }));
    EXPECT_EQ(form.FList->topLevelItemCount(), 2);

    // An older file: every operation without a block goes to the host.
    {
        TModalAnswerer answerer;
        answerer.Then(Press(UI::Modal::mrYes)).Then(ChooseFiles({ DataFile("legacy.opr") }));
        form.ALoad->trigger();
    }
    EXPECT_EQ(Titles(List), (QStringList { U("Wysuw papieru"), U("Stara strona") }));
    // Both old operations are handed over in the order of the file, also the one for which no
    // controls were saved. The host has to cope with an empty set.
    EXPECT_EQ(Host.Prepared, (QStringList { U("Wysuw papieru:3"), U("Stara strona:0") }));
}

// An import takes several files at once. One that is no .opr recording is left out and named in
// the summary, without holding up the others.
TEST_F(RecordingListTest, ImportSkipsFilesThatAreNoRecordings)
{
    Fill({ "a" });
    TRecordingListForm form(nullptr, &Host, &List);
    {
        TModalAnswerer answerer;
        QString message;
        // Two of the three files can be read and give four operations together; list.wop is in the
        // text form and is skipped. With the one entry already there the list grows to 1 + 4 = 5.
        answerer.Then(ChooseFiles({ DataFile("own.opr"), DataFile("list.wop"), DataFile("legacy-utf16.opr") }))
            .Then(ChooseRecording(1))
            .Then(Press(UI::Modal::mrOk, &message));
        form.AImport->trigger();
        EXPECT_TRUE(message.startsWith(U("Zaimportowano operacji: 4.\r\nPominięto plików (nie są nagraniami .opr): 1")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(U("list.wop — "))) << message.toStdString();
        // The title grades the result: a warning when something came in despite a skipped file, an
        // error when nothing did, as in the second block.
        EXPECT_EQ(answerer.Titles.last(), U("Ostrzeżenie"));
    }
    EXPECT_EQ(List.Count(), 5);
    EXPECT_EQ(List[0]->Title, U("a"));
    // Only the older file needs the host's help. The two operations from own.opr are complete and
    // are not passed to it.
    EXPECT_EQ(Host.Prepared.size(), 2); // the utf-16 file's operations

    {
        TModalAnswerer answerer;
        QString message;
        answerer.Then(ChooseFiles({ DataFile("list.wop") }))
            .Then(ChooseRecording(0))
            .Then(Press(UI::Modal::mrOk, &message));
        form.AImport->trigger();
        EXPECT_TRUE(
            message.startsWith(U("Nie zaimportowano żadnej operacji. Pominięto plików: 1 (nie są nagraniami .opr):")));
        EXPECT_EQ(answerer.Titles.last(), U("Błąd"));
    }
    EXPECT_EQ(List.Count(), 5); // "replace" was chosen, yet nothing came in
}

// The checks sit inside the host's play function, because only there is the window in the middle
// of a playback. After the function returns, the window has to be back in its idle state.
TEST_F(RecordingListTest, PlaysThroughTheHostWithProgressAndEscStops)
{
    Fill({ "a", "b" });
    TRecordingListForm form(nullptr, &Host, &List);
    form.show();
    Host.Play = [&](TRecordedOperations& recordings, const TPlaybackProgress& progress) {
        // The window hands over its own list and no copy, which is why editing has to be locked
        // until the playback is over.
        EXPECT_EQ(&recordings, &List);
        EXPECT_TRUE(form.Playing());
        EXPECT_FALSE(form.APlay->isEnabled());
        EXPECT_FALSE(form.AClear->isEnabled());
        EXPECT_TRUE(form.AStop->isEnabled());
        EXPECT_FALSE(form.FBtnOk->isEnabled());
        EXPECT_FALSE(form.FPlayProgress->isHidden());
        progress(2, 2, U("b"));
        EXPECT_EQ(form.FPlayStatus->WholeText(), U("Odtwarzanie 2/2: b"));
        EXPECT_EQ(form.FPlayProgress->value(), 2);
        // The key goes to the list widget while the window is playing. It must reach the host as a
        // stop request and must not close the window.
        QTest::keyClick(form.FList, Qt::Key_Escape);
        EXPECT_GE(Host.Stops, 1);
        // Closing is refused even when it is asked for directly: the play function is still
        // running and refers to the window and its list.
        form.done(UI::Modal::mrCancel); // refused while playing
        EXPECT_TRUE(form.isVisible());
    };
    form.APlay->trigger();
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            static_cast<TInputBoxForm&>(dialog).Input->setText(U("7"));
            return int(UI::Modal::mrOk);
        });
        form.APlayLoop->trigger();
    }
    // Plain playback passes 1, and the loop command passes the number typed in the box.
    EXPECT_EQ(Host.Plays, (QList<int> { 1, 7 }));
    EXPECT_FALSE(form.Playing());
    EXPECT_TRUE(form.APlay->isEnabled());
    EXPECT_TRUE(form.FPlayProgress->isHidden());
    EXPECT_TRUE(form.FPlayStatus->WholeText().isEmpty());

    // Without a host nothing plays.
    TRecordingListForm alone(nullptr, nullptr, &List);
    // The host may be null, and then playback is switched off from the start although the list has
    // entries.
    EXPECT_FALSE(alone.APlay->isEnabled());
}

TEST_F(RecordingListTest, ThePickerOffersVisibleOperationsWithAView)
{
    TOperationPickerForm picker;
    EXPECT_FALSE(picker.FBtnOk->isEnabled());
    // Typed in capitals while the comparison below uses small letters, so the search has to ignore
    // case.
    picker.FSearch->setText(U("RAPORT"));
    int leaves = 0;
    for (QTreeWidgetItemIterator it(picker.FTree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        // Folders are only checked for being open, so that the hits are visible at once. The
        // remaining checks concern leaves, the only rows that can be picked.
        if (item->childCount() > 0) {
            EXPECT_TRUE(item->isExpanded());
            continue;
        }
        ++leaves;
        const int id = item->data(0, Qt::UserRole).toInt();
        EXPECT_TRUE(Operations::Views::Factory::HasOperationView(id)) << id;
        QString path = item->text(0);
        // A leaf may be listed because a folder above it matches. The whole path is joined from
        // the top down and searched, not just the leaf's own title.
        for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
            path = parent->text(0) + QLatin1Char('|') + path;
        EXPECT_TRUE(path.toLower().contains(U("raport"))) << path.toStdString();
    }
    // The loop would pass without a single check if the search found nothing.
    EXPECT_GT(leaves, 0);
    picker.FTree->setCurrentItem(picker.FTree->topLevelItem(0));
    EXPECT_FALSE(picker.FBtnOk->isEnabled()); // a folder
}

TEST_F(RecordingListTest, ScreenshotOfTheList)
{
    List.Add(Operation(U("Wysuw papieru"), { Command("7;1#l") }, 0));
    List.Add(Operation(U("Zegar"), { Command("#c") }, 1500));
    // One sending and one reading operation, so the picture shows both forms of the kind column.
    List[1]->UsedRead = true;
    TRecordingListForm form(nullptr, &Host, &List);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, TestWait::DeadlockGuardMs));
    AppTest::CheckScreenshot(form, QStringLiteral("RecordingList"), { form.FList, form.FBtnOk, form.FBtnCancel });
}

// ---------------------------------------------------------------------------
// The operation editor through the operations window

namespace {

// A stand-in for the clock view whose action captures one command and then
// fails, or fails before any command.
class THalfBuiltView : public TOperationView
{
public:
    explicit THalfBuiltView(QWidget* owner)
        : TOperationView(owner)
    {
        auto* send = new QPushButton(QStringLiteral("Wyślij"), this);
        AssignButtonImage(send, QStringLiteral("fiscalprinterwrite"));
        // The action throws on purpose. The wrapper catches the exception at the edge of the slot,
        // since it must not travel through Qt's event handling, and passes it to the error
        // handler.
        connect(send, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this, send] {
            Operations::Views::Busy::RunBusyDisabling(send, [this] {
                // Decides how far the action gets before it throws: with one command already
                // captured, or with none. The editor treats these two cases differently.
                if (SendFirst)
                    Session()->ExecuteChecked("#a");
                throw EConvertError(QStringLiteral("Nieprawidłowa wartość pola."));
            });
        }));
    }
    QString ClassName() const override { return QStringLiteral("TSetClockView"); }
    // Static, because the operations window creates the view through the factory and the test has
    // no object to set it on beforehand.
    static inline bool SendFirst = true;
};

// Puts a real operations window on an open connection to the emulator, since here it is the window
// that acts as the host. Received bytes would show at once that something was sent instead of
// captured.
class RecordingEditorTest : public RecordingListTest
{
protected:
    void SetUp() override
    {
        RecordingListTest::SetUp();
        // Cleared before the window is built, because its constructor loads an auto-save it finds.
        QDir(TOperationsForm::RecordingsFolder()).removeRecursively();
        Printer.SetResponder(Model.Responder());
        Session.Open(EmulatorConfig::Client(Printer.Listen(), 300));
        ASSERT_TRUE(Session.IsConnected());
        Form = std::make_unique<TOperationsForm>(nullptr, &Session);
    }
    void TearDown() override
    {
        // The window keeps a pointer to the session, so it goes first, then the connection is
        // closed.
        Form.reset();
        Session.Close();
        RecordingListTest::TearDown();
    }

    TPrinterEmulator Printer;
    TPrinterModel Model;
    TDeviceSession Session;
    std::unique_ptr<TOperationsForm> Form;
};

} // namespace

// The editor opens the operation's view with the stored inputs. OK runs the view's own action
// while the session only captures, and what it captured becomes the new content of the record.
TEST_F(RecordingEditorTest, CapturesWithoutSendingAndCancelChangesNothing)
{
    TRecordedOperation rec;
    rec.Id = 42;
    rec.Title = U("Wysuw papieru");
    // The stored state has the form of a settings section: a header with view class and id, then
    // key=value lines. The editor must fill the view from it, which the 3 in the field shows.
    rec.State = { U("[Operacja.TEditCheckView.42]"), U("ValueEdit=3") };
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            auto& editor = static_cast<TRecordingEditForm&>(dialog);
            EXPECT_EQ(editor.windowTitle(), U("Edycja operacji: Wysuw papieru"));
            EXPECT_GE(editor.width(), 671);
            EXPECT_EQ(editor.View()->findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->text(), U("3"));
            editor.View()->findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(U("4"));
            // The click runs the view's action, so the changed field gives the command 4#l instead
            // of one with the stored 3. The result comes from the editor itself.
            editor.FBtnOk->click();
            return editor.result();
        });
        EXPECT_TRUE(Form->EditRecording(&rec));
    }
    ASSERT_EQ(rec.Commands.size(), 1);
    EXPECT_EQ(rec.Commands[0].Data, QByteArray("4#l"));
    EXPECT_TRUE(rec.State.contains(U("ValueEdit=4")));
    // A frame sent by mistake would need a moment to arrive, so the check for silence has to wait
    // first.
    QThread::msleep(100);
    EXPECT_TRUE(Printer.Received().isEmpty());
    EXPECT_FALSE(Session.Capturing());

    const TRecordedOperation before = rec;
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            auto& editor = static_cast<TRecordingEditForm&>(dialog);
            editor.View()->findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(U("9"));
            // The field was changed to 9 before the cancel, so the comparison below shows that
            // edits stay in the view until OK is accepted.
            return int(UI::Modal::mrCancel);
        });
        EXPECT_FALSE(Form->EditRecording(&rec));
    }
    EXPECT_EQ(rec.Commands, before.Commands);
    EXPECT_EQ(rec.State, before.State);
    // A null record is answered with false before any dialog opens; no answer is queued for one.
    EXPECT_FALSE(Form->EditRecording(nullptr));
}

// An action that fails on its way may have captured only some of its commands. The stored
// operation must then keep its old commands, however far the action got.
TEST_F(RecordingEditorTest, AHalfBuiltOperationIsNeverStored)
{
    Operations::Views::Factory::RegisterViewClass(
        QStringLiteral("TSetClockView"), [](QWidget* owner) { return new THalfBuiltView(owner); });
    TRecordedOperation rec;
    rec.Id = 1;
    rec.Title = U("Ustawienie zegara");
    rec.Commands = { Command("#old") };
    const TRecordedOperation before = rec;

    THalfBuiltView::SendFirst = true;
    {
        TModalAnswerer answerer;
        QString message;
        answerer
            .Then([](QDialog& dialog) {
                // The second answer is used while this function is still running: the click raises
                // the warning box from within the editor. The result is still 0 afterwards, so the
                // editor has stayed open and has to be cancelled.
                auto& editor = static_cast<TRecordingEditForm&>(dialog);
                editor.FBtnOk->click();
                EXPECT_EQ(editor.result(), 0); // still open
                return int(UI::Modal::mrCancel);
            })
            .Then(Press(UI::Modal::mrOk, &message));
        EXPECT_FALSE(Form->EditRecording(&rec));
        EXPECT_TRUE(message.contains(U("Nieprawidłowa wartość pola."))) << message.toStdString();
        EXPECT_EQ(answerer.Titles.last(), U("Ostrzeżenie"));
    }
    EXPECT_EQ(rec.Commands, before.Commands);

    // Failing before any command: the error goes to the handler.
    THalfBuiltView::SendFirst = false;
    {
        // No command was captured this time, so no warning box is expected and only the editor
        // itself is answered.
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            auto& editor = static_cast<TRecordingEditForm&>(dialog);
            editor.FBtnOk->click();
            return int(UI::Modal::mrCancel);
        });
        EXPECT_FALSE(Form->EditRecording(&rec));
    }
    // Exactly one entry, from the second case. The first case has shown its error in the warning
    // box and must not report it here again.
    EXPECT_EQ(Errors, QStringList { U("Nieprawidłowa wartość pola.") });
    EXPECT_EQ(rec.Commands, before.Commands);
    // Capturing must end after a failure too. A session left in that state would swallow later
    // commands instead of sending them.
    EXPECT_FALSE(Session.Capturing());
    Operations::Views::Factory::UnregisterViewClass(QStringLiteral("TSetClockView"));
}

// Joins the two windows for real, with the operations window as both parent and host. An operation
// picked in the list window passes through the true editor and comes back with its commands.
TEST_F(RecordingEditorTest, TheListWindowEditsThroughTheOperationsWindow)
{
    // This entry belongs to the operations window's own series. The list window works on another
    // list, which must hold just the one new operation at the end.
    Form->Recordings().Add(Operation(U("Dźwięk"), { Command("\x07", dckRaw, false) }));
    TRecordingListForm form(Form.get(), Form.get(), &List);
    {
        TModalAnswerer answerer;
        answerer.Then(PickOperation(U("Wysuw papieru"))).Then([](QDialog& dialog) {
            auto& editor = static_cast<TRecordingEditForm&>(dialog);
            editor.FBtnOk->click();
            return editor.result();
        });
        form.AInsertAfter->trigger();
    }
    ASSERT_EQ(List.Count(), 1);
    // The view was accepted with its default inputs, which gives 7#l without the option. The table
    // must show the same command without a separate refresh.
    EXPECT_EQ(List[0]->Commands[0].Data, QByteArray("7#l"));
    EXPECT_EQ(form.FList->topLevelItem(0)->text(2), U("7#l"));
}

// Captured without answers, a fiscal-memory or configuration-log read would
// store tens of thousands of requests: the recorder refuses these views with
// their reason before it captures anything.
TEST_F(RecordingEditorTest, RecordReadsAreRefusedBeforeAnythingIsCaptured)
{
    // The status views are registered by hand, as the editor has to find the real views here: the
    // reasons checked below come from them.
    Operations::Views::Status::RegisterStatusViews();
    const struct
    {
        int Id;
        const char* Title;
        const char* Reason;
    } cases[] = {
        { 62, "Odczyt pamięci fiskalnej", "Odczyt pamięci fiskalnej nie może być nagrany; wykonaj go z jego widoku." },
        { 175, "Zmiany konfiguracji kasy",
            "Odczyt zmian konfiguracji nie może być nagrany; wykonaj go z jego widoku." },
    };
    for (const auto& c : cases) {
        TRecordedOperation rec;
        rec.Id = c.Id;
        rec.Title = U(c.Title);
        rec.Commands = { Command("#old") };
        const TRecordedOperation before = rec;
        QString message;
        {
            TModalAnswerer answerer;
            answerer
                .Then([](QDialog& dialog) {
                    auto& editor = static_cast<TRecordingEditForm&>(dialog);
                    // OK is refused, so the editor has no accepted result to return and
                    // EditRecording reports false. The box with the reason opens during this click
                    // and takes the second answer.
                    editor.FBtnOk->click();
                    return editor.result();
                })
                .Then(Press(UI::Modal::mrOk, &message));
            EXPECT_FALSE(Form->EditRecording(&rec)) << c.Id;
        }
        // The whole text is compared, since the reason is shown as the view gives it, with nothing
        // added around it.
        EXPECT_EQ(message, U(c.Reason)) << c.Id;
        EXPECT_EQ(rec.Commands, before.Commands) << c.Id;
        EXPECT_FALSE(Session.Capturing());
    }
    // A refusal is an ordinary answer to the user and no failure, so nothing may reach the error
    // handler.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    QThread::msleep(100);
    EXPECT_TRUE(Printer.Received().isEmpty());
}
