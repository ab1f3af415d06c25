// A save the disk refuses (a file-size limit, and again a full file system
// where one can be made) keeps every old file byte for byte and tells why;
// the window keeps its file name, caption and changes.
#include "Documents.Invoice.h"
#include "Documents.PharmacyReceipt.h"
#include "Documents.Receipt.h"
#include "Documents.ReceiptGenerator.h"
#include "Operations.Views.NonFiscalEditor.h"

#include "AppTestSupport.h"
#include "Common.Format.h"
#include "RefusingDisk.h"
#include "TestFiles.h"
#include "Translation.h"
#include "UI.PaperEditor.h"
#include "UI.StringGrid.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Named: the file shares a combined unit with others.
namespace FailedSaveTests {

using TestFiles::ReadFile;
using TestFiles::WriteFile;

// What a full disk leaves of another document: nothing changed.
const QByteArray OtherDocument = "[Inny]\r\nDokument=1\r\n";
// Far below the size of any document saved under it, so each save in these tests that meets the
// limit has to fail.
constexpr qint64 Limit = 8;

// Both ways of refusing a save run through this fixture. Its name is also the filter text in the
// last test of the file, so a rename has to be made in both places.
class FailedSaveTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        TScriptedSessionTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works with
        // paths in a folder that was never created.
        ASSERT_TRUE(Folder.isValid());
    }

    QString Path(const QString& name) const { return Folder.filePath(name); }
    // QDir sorts by name unless told otherwise, which lets a test compare the result with a fixed
    // list.
    QStringList Entries() const { return QDir(Folder.path()).entryList(QDir::Files); }

    // The save dialog's answer: the file chosen.
    static TModalAnswerer::TAnswer Choose(const QString& path)
    {
        // The path is captured by value, because the answer runs only when the dialog opens, long
        // after Choose has returned. The cast is unchecked, so this answer may be queued only for
        // a file dialog.
        return [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        };
    }

    static QString Told(const QString& path)
    {
        // Built from the same translated pattern and the disk's own reason, so the tests hold in
        // whichever language and on whichever kind of refusal they run.
        return Common::Format(Translate("Nie można zapisać pliku %s: %s"), path, TRefusingDisk::Reason());
    }

    QTemporaryDir Folder;
};

TEST_F(FailedSaveTest, ADocumentWindowKeepsItsFileItsNameAndItsChanges)
{
    // Each window with a way to change what it holds.
    const struct
    {
        const char* Extension;
        std::function<std::unique_ptr<TDocumentWindow>(TDeviceSession&)> Make;
        // Casts to the type that Make of the same row creates, so the two must be changed
        // together.
        std::function<void(TDocumentWindow&, const QString& text)> Change;
        // The generator never asks about changes.
        bool TracksChanges = true;
    } cases[] = {
        { "par", [](TDeviceSession& s) { return std::make_unique<TReceiptDocument>(s); },
            [](TDocumentWindow& w, const QString& text) {
                static_cast<TReceiptDocument&>(w).ReceiptLinesSG->SetCells(0, 1, text);
            } },
        { "apt", [](TDeviceSession& s) { return std::make_unique<TPharmacyReceiptDocument>(s); },
            [](TDocumentWindow& w, const QString& text) {
                static_cast<TPharmacyReceiptDocument&>(w).ReceiptLinesSG->SetCells(0, 1, text);
            } },
        { "fv", [](TDeviceSession& s) { return std::make_unique<TInvoiceDocument>(s); },
            [](TDocumentWindow& w, const QString& text) {
                static_cast<TInvoiceDocument&>(w).InvoiceItemsGrid->SetCells(0, 1, text);
            } },
        { "pgr", [](TDeviceSession& s) { return std::make_unique<TReceiptGeneratorDocument>(s); },
            [](TDocumentWindow& w, const QString& text) {
                static_cast<TReceiptGeneratorDocument&>(w).BaseGridSG->SetCells(1, 1, text);
            },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Extension);
        const QString saved = Path(QStringLiteral("stary.") + c.Extension);
        const QString other = Path(QStringLiteral("paragon3.") + c.Extension);
        WriteFile(other, OtherDocument);
        const std::unique_ptr<TDocumentWindow> window = c.Make(Session);
        c.Change(*window, QStringLiteral("Chleb"));
        TModalAnswerer dialogs;
        dialogs.Then(Choose(saved));
        // The guard turns an exception from the save into an entry in Errors, where the checks
        // after the refused saves look for it.
        App::ExceptionGuard::Run([&] { window->DocSaveAs(); });
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join(' ').toStdString();
        // Taken from the successful save, so the later comparison needs no knowledge of each
        // format.
        const QByteArray kept = ReadFile(saved);
        const QString caption = window->windowTitle();
        ASSERT_TRUE(caption.endsWith(QStringLiteral("stary.") + c.Extension)) << caption.toStdString();

        c.Change(*window, QStringLiteral("Zmiana, która się nie zmieści"));
        ASSERT_EQ(window->IsModified(), c.TracksChanges);
        // One answer for two saves: "Zapisz" has a file name already and must not open a dialog.
        dialogs.Then(Choose(other));
        {
            TRefusingDisk limit(Limit);
            App::ExceptionGuard::Run([&] { window->DocSaveAs(); }); // "Zapisz jako"
            // Run after the failed "Zapisz jako", this shows that the window still aims at the old
            // file: its message has to name stary, not paragon3.
            App::ExceptionGuard::Run([&] { window->DocSave(); }); // "Zapisz"
        }
        EXPECT_EQ(ReadFile(other), OtherDocument);
        EXPECT_EQ(ReadFile(saved), kept);
        EXPECT_EQ(Errors, QStringList({ Told(other), Told(saved) }));
        EXPECT_EQ(window->CurrentFile(), saved);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->IsModified(), c.TracksChanges);
        // The two old files and nothing else; a temporary file left behind by a failed save would
        // make it three.
        EXPECT_EQ(Entries().size(), 2) << Entries().join(' ').toStdString();
        Errors.clear();
        window->DocNew(); // closes without asking
        // Both files go, or the next extension would find four entries instead of two.
        QFile::remove(saved);
        QFile::remove(other);
    }
}

TEST_F(FailedSaveTest, TheNonFiscalEditorKeepsItsFileAndTellsWhy)
{
    TNonFiscalEditorView view;
    view.SetSession(&Session);
    const QString saved = Path(QStringLiteral("stary.wnf"));
    const QString other = Path(QStringLiteral("wydruk.wnf"));
    TPrintoutLine line;
    line.Text = QStringLiteral("Pierwszy");
    view.Paper->SetLines({ line });
    TModalAnswerer dialogs;
    dialogs.Then(Choose(saved));
    view.SaveToFileClick();
    ASSERT_EQ(view.PrintoutFile(), saved);
    const QByteArray kept = ReadFile(saved);
    WriteFile(other, OtherDocument);
    line.Text = QStringLiteral("Drugi, dłuższy niż mieści dysk");
    view.Paper->SetLines({ line });

    QString message;
    // The editor asks for a file at each click, even with a file name already set, and reports the
    // failure in a message box of its own. So two answers are queued: the file, then the box,
    // whose text is kept.
    dialogs.Then(Choose(other)).Then(AppTest::Press(QDialog::Accepted, &message));
    {
        TRefusingDisk limit(Limit);
        view.SaveToFileClick();
    }
    EXPECT_EQ(ReadFile(other), OtherDocument);
    EXPECT_EQ(ReadFile(saved), kept);
    // Only the end is compared, as the box may put words of its own before the reason.
    EXPECT_TRUE(message.endsWith(Told(other))) << message.toStdString();
    EXPECT_EQ(view.PrintoutFile(), saved);
    EXPECT_EQ(Entries(), QStringList({ "stary.wnf", "wydruk.wnf" }));
}

// The same on a file system that is full, as a user's disk is.
TEST(FailedSaveOnAFullDisk, KeepsEveryFileAsUnderTheLimit)
{
    // Runs the fixture's tests again with a full disk in place of the limit. This test belongs to
    // another suite, so the filter does not match it and it cannot start itself.
    RefusingDisk::RunOnAFullDisk("FailedSaveTest.*");
}

} // namespace FailedSaveTests
