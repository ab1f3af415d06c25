/*
 * Exercises the receipt window from typed rows to sent frames, saved files, captions and the last
 * receipt kept between windows. A test types into the grid, runs an action and compares New(), the
 * frames recorded since the last Mark(), with Expected(), which the model builds from the window
 * as it stands. Dialogs are modal, so their answers are queued before the action that opens them.
 * Two static hooks stand in for the place of the last receipt and for the printout editor; they
 * are shared by all receipt windows and must be cleared after each test.
 */
#include "Documents.Receipt.h"

#include "AppTestSupport.h"
#include "Common.IniFile.h"
#include "Documents.Base.h"
#include "Documents.ReceiptFile.h"
#include "Frame.PathEdit.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Control.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.StringGrid.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

namespace M = Documents::ReceiptModel;

// Gives each test a fresh window and a temporary folder of its own. Members are rebuilt per test,
// but the hooks are static and survive it, so SetUp and TearDown have to stay in step.
class ReceiptDocumentTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        TScriptedSessionTest::SetUp();
        // A fatal failure here skips the test body, which would otherwise work with paths in a
        // folder that does not exist.
        ASSERT_TRUE(Folder.isValid());
        UseErrorMode(ehmQueryResults);
        // Set before the window is made, so that closing a window writes the last receipt into the
        // test's folder and not into the user's own state.
        TReceiptDocument::LastStateFileNameHook = [this] { return Folder.filePath(QStringLiteral("LastReceipt.par")); };
        Window = std::make_unique<TReceiptDocument>(Session);
        Mark();
    }
    void TearDown() override
    {
        // The window goes while the hooks and the session are still in place. The state file hook
        // captures this fixture, so it must not stay set after the fixture is gone.
        Window.reset();
        TReceiptDocument::LastStateFileNameHook = nullptr;
        Documents::Base::EditNonFiscalPrintoutHook = nullptr;
        TScriptedSessionTest::TearDown();
    }

    // Fills columns 0 to 3 of a goods row. Rows count from 1, as row 0 is the header, and the
    // texts are UTF-8 because names such as "Żurek" hold Polish letters.
    void TypeRow(int row, const char* name, const char* quantity, const char* ptu, const char* price)
    {
        Window->ReceiptLinesSG->SetCells(0, row, QString::fromUtf8(name));
        Window->ReceiptLinesSG->SetCells(1, row, QString::fromUtf8(quantity));
        Window->ReceiptLinesSG->SetCells(2, row, QString::fromUtf8(ptu));
        Window->ReceiptLinesSG->SetCells(3, row, QString::fromUtf8(price));
    }

    // As the main window's actions run it: errors reach the handler.
    void Send()
    {
        App::ExceptionGuard::Run([this] { Window->DocSend(); });
    }

    // From here on New() lists what the printer gets.
    void Mark() { FBase = Sent().size(); }
    QList<QByteArray> New() const { return Sent().mid(FBase); }

    // Reads the window at the moment of the call, so compare before changing a field again. It
    // builds the receipt without an attached printout.
    QList<QByteArray> Expected() const
    {
        return M::BuildSend(Window->Model(), nullptr, QString(), QString(), Session.OutputCodePage()).AllPayloads();
    }

    QTemporaryDir Folder;
    std::unique_ptr<TReceiptDocument> Window;
    qsizetype FBase = 0;
};

TEST_F(ReceiptDocumentTest, SendsTheWholeReceiptFrameByFrame)
{
    TypeRow(1, "Chleb", "2", "A", "1,50");
    TypeRow(3, "#+5 butelka", "1", "", "0,50");
    Window->SendTransactionID->setChecked(true);
    Window->CopiesEd->setText(QStringLiteral("2"));
    // The three ways of closing a receipt, by their index in the combo box. The mark inside the
    // loop keeps each comparison to one variant's frames.
    for (int variant = 0; variant < 3; ++variant) {
        Mark();
        Window->ReceiptCloseCO->setCurrentIndex(variant);
        Send();
        EXPECT_EQ(New(), Expected()) << variant;
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(' ').toStdString();
    }
}

TEST_F(ReceiptDocumentTest, ARefusedCancelIsIgnoredARefusedAcceptStops)
{
    TypeRow(1, "Chleb", "1", "A", "1");
    Window->ReceiptCloseCO->setCurrentIndex(0);
    // The cancel and the accept share "$e": the first fails, the send goes on.
    Model.FailNth("$e", 1, 2);
    Send();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(' ').toStdString();
    // A refused frame is recorded like an accepted one, so the full sequence is expected even
    // though its first command failed.
    EXPECT_EQ(New(), Expected());

    // Now the accept (the second "$e" from here) fails: the receipt stays open, the
    // next send cancels it first.
    Mark();
    // The count starts anew here: the first "$e" is the cancel, the second the accept at the end.
    // All frames have therefore gone out when the error is reported.
    Model.FailNth("$e", 2, 3);
    Send();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(New(), Expected());
    Mark();
    Send();
    // Stops the test on an empty list, on which first() must not be called.
    ASSERT_FALSE(New().isEmpty());
    EXPECT_EQ(New().first(), "0$e");
}

// Three refusals in a row with no Mark() between them, so the single check at the end covers them
// all. Each case puts its field back, or the next send would stop at the earlier reason.
TEST_F(ReceiptDocumentTest, RefusalsSendNothing)
{
    TModalAnswerer dialogs;
    QString message;
    TypeRow(1, "Chleb", "1", "A", "1");

    // A surcharge on the accept without payment forms.
    Window->ReceiptCloseCO->setCurrentIndex(0);
    // A negative discount is a surcharge, which closing variant 0 does not take.
    Window->TotalDiscountED->setText(QStringLiteral("-5"));
    dialogs.Then(AppTest::Press(QDialog::Accepted, &message));
    Send();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Akceptacja bez form płatności nie obsługuje dopłaty")));
    Window->TotalDiscountED->setText(QStringLiteral("0"));

    // An attached printout that does not load: not even the cancel.
    Window->FNonFiscalCB->click();
    // The path has spaces around it, and the message below shows it without them.
    Window->FNonFiscalFile->SetPath(QStringLiteral(" /brak/pliku.wnf "));
    dialogs.Then(AppTest::Press(QDialog::Accepted, &message));
    Send();
    EXPECT_EQ(message, QStringLiteral("Nie udało się wczytać wydruku niefiskalnego z pliku:\r\n/brak/pliku.wnf"));
    Window->FNonFiscalCB->click();

    // A KID that would end the frame.
    Window->SendTransactionID->setChecked(true);
    Window->TransactionID->setText(QStringLiteral("12\x1b\\34"));
    Send();
    // This refusal comes as an exception and not as a message, which is why Errors holds one entry
    // while only the first two cases left a dialog title.
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(dialogs.Titles, (QStringList { "Paragon", "Paragon" }));
    EXPECT_TRUE(New().isEmpty());
}

TEST_F(ReceiptDocumentTest, AttachedPrintoutGoesAfterTheFiscalPart)
{
    const QString path = Folder.filePath(QStringLiteral("w.wnf"));
    TIniFile ini;
    ini.SetFileName(path);
    // One printout line, numbered from 0, in the section the printout is read from.
    ini.WriteInteger(QStringLiteral("Operacja.TNonFiscalEditorView"), QStringLiteral("Linie"), 1);
    ini.WriteInteger(QStringLiteral("Operacja.TNonFiscalEditorView"), QStringLiteral("L0Rodzaj"), 0);
    ini.WriteString(QStringLiteral("Operacja.TNonFiscalEditorView"), QStringLiteral("L0Tresc"), QStringLiteral("Hej"));
    // Comes before the send, which loads the printout from the disk.
    ini.UpdateFile();
    TypeRow(1, "Chleb", "1", "A", "1");
    Window->FNonFiscalCB->click();
    // Attaching a printout moves the closing to variant 2 and locks the choice until the printout
    // is detached.
    EXPECT_EQ(Window->ReceiptCloseCO->currentIndex(), 2);
    EXPECT_FALSE(Window->ReceiptCloseCO->isEnabled());
    EXPECT_FALSE(Window->FEditButton->isEnabled()) << "no editor hook";
    Window->FNonFiscalFile->SetPath(path);
    Send();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(' ').toStdString();
    // New() makes a new list on each call, so one copy is kept: the iterators given to any_of must
    // belong to the same list.
    const QList<QByteArray> sent = New();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(), "28;0$z");
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const QByteArray& p) { return p.contains("Hej"); }));
}

TEST_F(ReceiptDocumentTest, NotConnectedNoFrame)
{
    // Closed after the window was made, as when a connection drops while a document is open.
    Session.Close();
    TModalAnswerer dialogs;
    QString message;
    // One answer for the send and one for the database test; both warn instead of throwing, and
    // the second text is not kept.
    dialogs.Then(AppTest::Press(QDialog::Accepted, &message)).Then(AppTest::Press(QDialog::Accepted));
    Send();
    App::ExceptionGuard::Run([this] { Window->DocDatabaseTest(); });
    EXPECT_EQ(message, QStringLiteral("Brak połączenia z drukarką."));
    EXPECT_EQ(dialogs.Titles, (QStringList { "Paragon", "Paragon" }));
    EXPECT_TRUE(New().isEmpty());
}

TEST_F(ReceiptDocumentTest, DatabaseTestCoversNamedRows)
{
    TypeRow(1, "Chleb", "1", "A", "1");
    TypeRow(3, "(kaucja)", "1", "", "1");
    Session.SetOptionalCashierName(QStringLiteral("Ola"));
    App::ExceptionGuard::Run([this] { Window->DocDatabaseTest(); });
    // Rows without a name are passed over, so row 2 leaves no frame. A row gives its name, a
    // carriage return, its rate and a slash, and an empty rate leaves nothing before the slash.
    // The cashier's name goes into the closing frame.
    EXPECT_EQ(New(), (QList<QByteArray> { "0#b", "1#bChleb\rA/", "1#b(kaucja)\r/", "2#b\rOla\r" }));
}

TEST_F(ReceiptDocumentTest, FilesCaptionsAndTheLastReceipt)
{
    TypeRow(1, "Żurek", "1", "A", "7,50");
    // Far below the first row, to show that a receipt file drops the empty rows between: after
    // loading, this item stands in row 2.
    TypeRow(200, "Daleki", "1", "B", "1");
    EXPECT_EQ(Window->windowTitle(), "Nowy paragon");

    // Saving a new receipt asks; cancelling leaves it new.
    TModalAnswerer dialogs;
    // Cancelling the dialog must not bind the window to a file.
    dialogs.Then(AppTest::Press(QDialog::Rejected));
    Window->DocSave();
    EXPECT_TRUE(Window->CurrentFile().isEmpty());
    EXPECT_EQ(Window->windowTitle(), "Nowy paragon");

    const QString path = Folder.filePath(QStringLiteral("zakupy.par"));
    Window->SaveToFile(path);
    Window->DocNew();
    EXPECT_TRUE(Window->ReceiptLinesSG->Cells(0, 1).isEmpty());
    Window->DocOpenFile(path);
    EXPECT_EQ(Window->windowTitle(), "Paragon - zakupy.par");
    EXPECT_EQ(Window->ReceiptLinesSG->Cells(0, 1), "Żurek");
    EXPECT_EQ(Window->ReceiptLinesSG->Cells(0, 2), "Daleki") << "saved without the gap";
    // Opening a file calculates the total at once: 1 x 7,50 + 1 x 1 = 8,50.
    EXPECT_EQ(Window->TotalLB->text(), TDocumentWindow::RegionalAmount(8.5) + " zł");

    // A refused file changes nothing.
    const QString bad = Folder.filePath(QStringLiteral("zly.par"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Bill lines]\r\n");
    // One row more than a file may hold. A key is the row number followed by the column digit, so
    // row 12 writes "120=x".
    for (int row = 1; row <= Documents::ReceiptFile::MaxFileRows + 1; ++row)
        file.write(QByteArray::number(row) + "0=x\r\n");
    // Closed so that the bytes are on the disk before the window reads them.
    file.close();
    EXPECT_THROW(Window->DocOpenFile(bad), EDocumentFileError);
    EXPECT_EQ(Window->windowTitle(), "Paragon - zakupy.par");
    EXPECT_EQ(Window->ReceiptLinesSG->Cells(0, 1), "Żurek");

    // The last receipt through close and a new window.
    EXPECT_TRUE(Window->close());
    auto next = std::make_unique<TReceiptDocument>(Session);
    next->LoadLastState();
    EXPECT_EQ(next->ReceiptLinesSG->Cells(0, 1), "Żurek");
    EXPECT_EQ(next->windowTitle(), "Nowy paragon");
    EXPECT_TRUE(next->CurrentFile().isEmpty());
}

// A receipt never saved is saved first where documents are kept, then
// where the last document went, under a title naming what is saved.
TEST_F(ReceiptDocumentTest, TheFirstSaveStartsInTheDocumentsFolderThenInTheLastOne)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Makes the folder where it is missing, so that the dialog has somewhere to start.
    ASSERT_TRUE(QDir().mkpath(documents));
    QString folder;
    TModalAnswerer dialogs;
    // Without a path the answer just notes the folder the dialog opened in, and the window stays
    // unsaved; with one, as below, it saves there.
    dialogs.Then(LookAtFileDialog(folder));
    Window->DocSave();
    EXPECT_EQ(folder, QDir(documents).absolutePath());
    EXPECT_EQ(dialogs.Titles.value(0), "Zapisz dokument: Paragon");
    EXPECT_TRUE(Window->CurrentFile().isEmpty());

    const QString path = Folder.filePath(QStringLiteral("zakupy.par"));
    dialogs.Then(LookAtFileDialog(folder, path));
    Window->DocSaveAs();
    EXPECT_EQ(Window->CurrentFile(), path);

    // A second window, because the folder of the last document has to be remembered beyond the
    // window that used it.
    TReceiptDocument next(Session);
    dialogs.Then(LookAtFileDialog(folder));
    next.DocSave();
    EXPECT_EQ(folder, QDir(Folder.path()).absolutePath());
}

// A window bound to a file names it after a prefix in the window's
// language, also when the language is switched while it is open, and a new
// document's caption follows the switch too.
TEST_F(ReceiptDocumentTest, TheCaptionOfABoundFileFollowsALanguageSwitch)
{
    QString folder;
    TModalAnswerer dialogs;
    dialogs.Then(LookAtFileDialog(folder, Folder.filePath(QStringLiteral("paragon1.par"))));
    Window->DocSaveAs();
    // Both windows are open before the language changes, so their captions have to be rewritten in
    // place.
    TReceiptDocument fresh(Session);
    const struct
    {
        quint8 Language;
        const char* Bound;
        const char* New;
    } cases[] = {
        { Translation::LanguageEnglish, "Receipt - paragon1.par", "New receipt" },
        { Translation::LanguagePolish, "Paragon - paragon1.par", "Nowy paragon" },
    };
    for (const auto& c : cases) {
        // The language is shared by the whole program. Polish comes last in the table, which
        // leaves it as the other tests expect their captions.
        Translation::UI::SetLanguage(c.Language);
        EXPECT_EQ(Window->windowTitle(), QString::fromUtf8(c.Bound));
        EXPECT_EQ(fresh.windowTitle(), QString::fromUtf8(c.New));
    }
}

TEST_F(ReceiptDocumentTest, ASendingWindowRefusesToClose)
{
    // Starts as true, so the test also fails if the close is never tried.
    bool closed = true;
    Operations::Views::Busy::RunBusy([&] { closed = Window->close(); });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Window->close());
}

TEST_F(ReceiptDocumentTest, PodliczAndTheEditorHook)
{
    TypeRow(1, "A", "1", "A", "10");
    Window->PaymentFormSG->SetCells(1, 2, QStringLiteral("5"));
    Window->PaymentFormSG->SetCells(2, 2, QStringLiteral("Visa"));
    // The calculation puts the whole total, 1 x 10, into the first payment row and empties the
    // second, so the 5 typed there is not taken off.
    Window->CalcBtClick();
    EXPECT_EQ(Window->PaymentFormSG->Cells(1, 1), TDocumentWindow::RegionalAmount(10));
    EXPECT_TRUE(Window->PaymentFormSG->Cells(1, 2).isEmpty());
    EXPECT_TRUE(Window->PaymentFormSG->Cells(2, 2).isEmpty());

    QStringList asked;
    // Answers the first request with a new path and later ones with an empty text. The file is
    // added before the size is read, so the size is 1 on the first call.
    Documents::Base::EditNonFiscalPrintoutHook = [&](const QString& file) {
        asked << file;
        return asked.size() == 1 ? QStringLiteral("nowy.wnf") : QString();
    };
    Window->FNonFiscalCB->click();
    EXPECT_TRUE(Window->FEditButton->isEnabled());
    // The spaces must be gone by the time the hook gets the path, as the list of requests shows.
    Window->FNonFiscalFile->SetPath(QStringLiteral(" stary.wnf "));
    Window->FEditButton->click();
    EXPECT_EQ(Window->FNonFiscalFile->Path(), "nowy.wnf");
    Window->FEditButton->click();
    EXPECT_EQ(Window->FNonFiscalFile->Path(), "nowy.wnf") << "an empty answer keeps the path";
    EXPECT_EQ(asked, (QStringList { "stary.wnf", "nowy.wnf" }));
    Window->FNonFiscalCB->click();
    // Detaching unlocks the choice of closing but keeps the variant that attaching had set.
    EXPECT_TRUE(Window->ReceiptCloseCO->isEnabled());
    EXPECT_EQ(Window->ReceiptCloseCO->currentIndex(), 2);
}

} // namespace
