/*
 * Exercises the receipt generator window, which sends a series of receipts built from a table of
 * goods and the settings around it. The tests cover the defaults, which settings go with which
 * controls, the frames and progress of a run, its results file, import from a receipt and the
 * check for repeated names. Runs are made repeatable and quick by a fixed seed and a pause hook
 * that does nothing. Frames are counted from the last Mark() by the command they contain, since a
 * series is easier to check by its totals than frame by frame.
 */
#include "Documents.ReceiptGenerator.h"

#include "AppTestSupport.h"
#include "Documents.Base.h"
#include "Documents.GeneratorFile.h"
#include "Documents.ReceiptFile.h"
#include "Documents.Views.h"
#include "Protocol.Commands.Control.h"
#include "UI.Modal.h"
#include "UI.StringGrid.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The pause hook is static and outlives a test, so it is cleared in TearDown; the window, folder
// and frame index belong to one test.
class ReceiptGeneratorTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        TScriptedSessionTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
        UseErrorMode(ehmQueryResults);
        // Replaces the waiting during a run with nothing, so that a series takes no real time.
        TReceiptGeneratorDocument::PauseHook = [](int) {};
        Window = std::make_unique<TReceiptGeneratorDocument>(Session);
        // A fixed seed makes the random choices the same in each run of the tests.
        Window->SetSeed(1);
        Mark();
    }
    void TearDown() override
    {
        // The window goes first, while the hook and the session it was made with are still there.
        Window.reset();
        TReceiptGeneratorDocument::PauseHook = nullptr;
        TScriptedSessionTest::TearDown();
    }

    // Goods start at column 1, unlike in the receipt window, because column 0 shows the row
    // number.
    void Row(int row, const char* name, const char* ptu, const char* price)
    {
        Window->BaseGridSG->SetCells(1, row, QString::fromUtf8(name));
        Window->BaseGridSG->SetCells(2, row, QString::fromUtf8(ptu));
        Window->BaseGridSG->SetCells(3, row, QString::fromUtf8(price));
    }

    void Send()
    {
        App::ExceptionGuard::Run([this] { Window->DocSend(); });
    }

    void Mark() { FBase = Sent().size(); }
    QList<QByteArray> New() const { return Sent().mid(FBase); }
    // Counts frames that hold the marker anywhere, so "$e" finds the command whatever its
    // parameters are.
    qsizetype NewWith(const QByteArray& marker) const
    {
        const QList<QByteArray> sent = New();
        return std::count_if(sent.begin(), sent.end(), [&](const QByteArray& p) { return p.contains(marker); });
    }

    // The file closes as it goes out of scope, so the bytes are written when the path is returned
    // and a call can be nested inside DocOpenFile.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file that cannot be opened reads as empty, the same as an empty file.
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Answers the next file dialog with the path.
    static TModalAnswerer::TAnswer Choose(const QString& path)
    {
        // The path is captured by value, as the answer runs later, when the dialog opens. The cast
        // to a reference throws if another kind of dialog appears instead.
        return [path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        };
    }

    QTemporaryDir Folder;
    std::unique_ptr<TReceiptGeneratorDocument> Window;
    qsizetype FBase = 0;
};

TEST_F(ReceiptGeneratorTest, ResetsAndTheKeptDefaults)
{
    EXPECT_EQ(Window->windowTitle(), "Nowy generator");
    // A window just made starts at dialect 3, but DocNew further down sets it to 0.
    EXPECT_EQ(Window->FstRqProtocolCO->currentIndex(), 3);
    // The header and 50 rows of goods.
    EXPECT_EQ(Window->BaseGridSG->RowCount(), 51);
    EXPECT_EQ(Window->BaseGridSG->Cells(0, 50), "50");
    EXPECT_EQ(
        Window->RandomNameCharactersED->text(), QString::fromUtf8("aąbcćdeęfghijkłlmnńoópqrsśtuvwxyzźż 0123456789"));

    Row(1, "Chleb", "A", "2");
    Window->ReceiptsEd->setText("9");
    Window->PharmacyChb->setChecked(true);
    Window->RandomNameCharactersED->setText("xyz");
    Window->ProgressPb->setValue(40);
    Window->DocNew();
    EXPECT_EQ(Window->FstRqProtocolCO->currentIndex(), 0);
    EXPECT_EQ(Window->ReceiptsEd->text(), "1");
    EXPECT_FALSE(Window->PharmacyChb->isChecked());
    // The character set is the one changed field here that DocNew leaves alone.
    EXPECT_EQ(Window->RandomNameCharactersED->text(), "xyz");
    EXPECT_EQ(Window->BaseGridSG->Cells(1, 1), "");
    EXPECT_EQ(Window->ProgressPb->value(), 0);
    EXPECT_EQ(Window->ProgressLb->text(), "Wydrukowano");

    // A loaded file: the dialect from the file (0 without one); the
    // pharmacy box is never kept.
    auto fresh = std::make_unique<TReceiptGeneratorDocument>(Session);
    fresh->PharmacyChb->setChecked(true);
    fresh->BaseGridSG->SetCells(1, 1, "Chleb");
    const QString path = Folder.filePath("a.pgr");
    TModalAnswerer dialogs;
    dialogs.Then(Choose(path));
    fresh->DocSaveAs();
    EXPECT_EQ(fresh->windowTitle(), "Generator - a.pgr");
    // The box was ticked before saving, so its absence from the file shows that it is left out
    // even when set.
    EXPECT_FALSE(ReadFile(path).contains("Pharm"));
    EXPECT_TRUE(ReadFile(path).contains("Protocol=3"));
    // Key 11 is row 1, column 1. The file names no dialect, so the 3 shown before must give way to
    // 0.
    fresh->DocOpenFile(WriteFile("b.pgr", "[Database]\r\n11=Mleko\r\nLinesCount=1\r\n"));
    EXPECT_EQ(fresh->FstRqProtocolCO->currentIndex(), 0);
    fresh->PharmacyChb->setChecked(true);
    fresh->DocOpenFile(path);
    EXPECT_EQ(fresh->FstRqProtocolCO->currentIndex(), 3);
    EXPECT_FALSE(fresh->PharmacyChb->isChecked());
    EXPECT_EQ(fresh->BaseGridSG->Cells(1, 1), "Chleb");

    // A refused file leaves the window as it was.
    EXPECT_THROW(fresh->DocOpenFile(WriteFile("c.pgr", "[Database]\r\nLinesCount=10001\r\n")), EDocumentFileError);
    EXPECT_EQ(fresh->windowTitle(), "Generator - a.pgr");
    EXPECT_EQ(fresh->BaseGridSG->Cells(1, 1), "Chleb");
}

TEST_F(ReceiptGeneratorTest, EnablingRules)
{
    // One combo box position and what it must do to the controls, given by object name. An empty
    // list means that nothing is checked there, not that no control may be in that state.
    struct TCase
    {
        const char* Combo;
        int Index;
        QStringList Shown;
        QStringList Hidden;
        QStringList Enabled;
        QStringList Disabled;
    } cases[] = {
        { "SectionCO", 0, {}, { "SecBegEd", "SecEndEd", "SecBegLb", "SecEndLb", "ItemsEd" }, {}, {} },
        { "SectionCO", 1, { "SecBegEd", "SecEndEd", "SecBegLb", "SecEndLb" }, { "ItemsEd" }, {}, {} },
        { "SectionCO", 2, { "ItemsEd" }, { "SecBegEd", "SecEndEd" }, {}, {} },
        { "FrequencyCO", 0, {}, {}, {}, { "FrequencyEd", "FrequencyLb" } },
        { "FrequencyCO", 1, {}, {}, { "FrequencyEd", "FrequencyLb" }, {} },
        { "DailyReportCO", 0, {}, {}, {}, { "ReceiptCountEd", "ReceiptCountLb" } },
        { "DailyReportCO", 1, {}, {}, { "ReceiptCountEd", "ReceiptCountLb" }, {} },
        { "DailyReportCO", 2, {}, {}, { "ReceiptCountEd" }, {} },
        { "RandomNamesCO", 0, {}, {}, { "LinesEd", "QuantityEd" },
            { "RandomNameMinLengthEd", "RandomNameMaxLengthEd", "RandomNameCharactersED", "RandomNameMinLengthLb" } },
        { "RandomNamesCO", 1, {}, {},
            { "RandomNameMinLengthEd", "RandomNameMaxLengthEd", "RandomNameCharactersED", "RandomNameCharactersLb" },
            {} },
    };
    // Uses EXPECT because a fatal assertion cannot stand in a lambda that returns a value. A wrong
    // name returns null, which the callers go on to use, so names in the table must match.
    const auto find = [this](const QString& name) {
        auto* widget = Window->findChild<QWidget*>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    };
    for (const TCase& c : cases) {
        qobject_cast<QComboBox*>(find(c.Combo))->setCurrentIndex(c.Index);
        // The window is never shown, so isVisible would be false for each control; isHidden tells
        // whether a control was hidden on its own account.
        for (const QString& name : c.Shown)
            EXPECT_FALSE(find(name)->isHidden()) << c.Combo << c.Index << name.toStdString();
        for (const QString& name : c.Hidden)
            EXPECT_TRUE(find(name)->isHidden()) << c.Combo << c.Index << name.toStdString();
        for (const QString& name : c.Enabled)
            EXPECT_TRUE(find(name)->isEnabled()) << c.Combo << c.Index << name.toStdString();
        for (const QString& name : c.Disabled)
            EXPECT_FALSE(find(name)->isEnabled()) << c.Combo << c.Index << name.toStdString();
    }
    EXPECT_FALSE(Window->FilenameEd->isEnabled());
    Window->SaveToFileCB->click();
    EXPECT_TRUE(Window->FilenameEd->isEnabled());
    EXPECT_TRUE(Window->FilenameBtn->isEnabled());
    // Loading applies the rules as well.
    Window->DocOpenFile(WriteFile("a.pgr", "[Section]\r\nOption=2\r\n"));
    EXPECT_FALSE(Window->ItemsEd->isHidden());
    EXPECT_FALSE(Window->FilenameEd->isEnabled());
}

TEST_F(ReceiptGeneratorTest, SendsASeriesAndShowsItsProgress)
{
    Row(1, "Chleb", "A", "2,00");
    Row(2, "Mleko", "B", "1,50");
    Window->ReceiptsEd->setText("3");
    Window->LinesEd->setText("2");
    Send();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(' ').toStdString();
    // Three receipts of two lines each: 3 headers, 3 x 2 = 6 lines and 3 closings.
    EXPECT_EQ(NewWith("$h"), 3);
    EXPECT_EQ(NewWith("$l"), 6);
    EXPECT_EQ(NewWith("$e"), 3);
    EXPECT_EQ(New().first(), "0;0$h");
    EXPECT_EQ(Window->ProgressLb->text(), "Wydrukowano: 3 z 3");
    EXPECT_EQ(Window->ProgressPb->value(), 100);

    // A failure ends the run where it happens and reaches the handler.
    Mark();
    // With two lines a receipt, the third "$l" is the first line of the second receipt. The run
    // stops there, with one receipt closed and the progress left at 1 of 3.
    Model.FailNth("$l", 3, 5);
    Send();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(NewWith("$l"), 3);
    EXPECT_EQ(NewWith("$e"), 1);
    EXPECT_EQ(Window->ProgressLb->text(), "Wydrukowano: 1 z 3");
}

TEST_F(ReceiptGeneratorTest, NothingToSendOrNoConnection)
{
    TModalAnswerer dialogs;
    QString message;
    // A nameless first row makes the table count as empty, even with goods in the row below.
    Row(2, "Mleko", "B", "1,50"); // row 1 has no name
    dialogs.Then(AppTest::Press(UI::Modal::mrOk, &message));
    Send();
    EXPECT_EQ(message, "Tabela towarów jest pusta.");
    EXPECT_TRUE(New().isEmpty());

    Session.Close();
    QString warning;
    // The send and the database test each warn once, which with the empty table makes three
    // titles.
    dialogs.Then(AppTest::Press(UI::Modal::mrOk, &warning)).Then(AppTest::Press(UI::Modal::mrOk));
    Send();
    App::ExceptionGuard::Run([this] { Window->DocDatabaseTest(); });
    EXPECT_EQ(warning, "Brak połączenia z drukarką.");
    EXPECT_EQ(dialogs.Titles, (QStringList { "Generator", "Generator", "Generator" }));
    EXPECT_TRUE(New().isEmpty());
}

TEST_F(ReceiptGeneratorTest, TheWindowRefusesToCloseWhileARunGoes)
{
    Row(1, "Chleb", "A", "2,00");
    // Two receipts, so that the run handles events with work still ahead of it.
    Window->ReceiptsEd->setText("2");
    bool closed = true;
    // Runs while the window handles its events after the first receipt.
    QTimer::singleShot(0, Window.get(), [&] { closed = Window->close(); });
    Send();
    EXPECT_FALSE(closed);
    // The refused close does not cut the run short: both receipts are completed.
    EXPECT_EQ(NewWith("$e"), 2);
    EXPECT_TRUE(Window->close());
}

TEST_F(ReceiptGeneratorTest, AResultsFileNamedByALoadedDocumentIsReplacedOnlyWhenConfirmed)
{
    // The results file exists already, with contents that show later whether it was touched.
    const QString results = WriteFile("wyniki.pgr", "stare wyniki");
    TGeneratorDocument document;
    document.Settings.SaveToFile = true;
    document.Settings.FileName = results;
    document.Items = { { "Chleb", "A", "2,00" } };
    const QString path = Folder.filePath("seria.pgr");
    Documents::GeneratorFile::WriteGeneratorFile(path, document);
    Window->DocOpenFile(path);

    TModalAnswerer dialogs;
    QString question;
    // The question comes before the first frame, so answering no leaves both the printer and the
    // file as they were.
    dialogs.Then(AppTest::Press(UI::Modal::mrNo, &question));
    Send();
    EXPECT_TRUE(question.contains(results));
    EXPECT_TRUE(New().isEmpty());
    EXPECT_EQ(ReadFile(results), "stare wyniki");

    dialogs.Then(AppTest::Press(UI::Modal::mrYes));
    Send();
    // There is no Mark() in this test, so the count of closed receipts goes on from here: 1, then
    // 2, then 3.
    EXPECT_EQ(NewWith("$e"), 1);
    EXPECT_EQ(Documents::GeneratorFile::ReadGeneratorFile(results, {}).Items.first().Name, "Chleb");

    // A name the user chose is his: no question.
    dialogs.Then(Choose(results));
    Window->FilenameBtn->click();
    EXPECT_EQ(Window->FilenameEd->text(), results);
    Send();
    EXPECT_EQ(NewWith("$e"), 2);
    // Nor after typing.
    Window->DocOpenFile(path);
    QTest::keyClick(Window->FilenameEd, Qt::Key_End);
    QTest::keyClicks(Window->FilenameEd, "x");
    // The text ends as it began, so it is the typing that makes the name the user's, not a
    // different name.
    QTest::keyClick(Window->FilenameEd, Qt::Key_Backspace);
    Send();
    EXPECT_EQ(NewWith("$e"), 3);
}

// A document from elsewhere names its results path: nothing is written
// there before the user confirms the full path in this window, also where
// no file exists yet; a numeric field holding text takes its default, and
// the opening says which field it was.
TEST_F(ReceiptGeneratorTest, ACraftedDocumentWritesNothingBeforeTheUserConfirms)
{
    const QString target = Folder.filePath("aliasy");
    // Copies starts with a digit but goes on with other text, while Quantity, with its decimal
    // comma, is a proper number. Only the first may appear in the warning.
    const QString pgr = WriteFile("obcy.pgr",
        "[Results]\r\nSave=1\r\nFileName=" + target.toUtf8()
            + "\r\n[Sending]\r\nCopies=1; rm -rf ~\r\n[Quantities]\r\nQuantity=2,5\r\n"
              "[Database]\r\n11=Chleb\r\n12=A\r\n13=2,00\r\nLinesCount=1\r\n");
    TModalAnswerer dialogs;
    QString warning;
    dialogs.Then(AppTest::Press(UI::Modal::mrOk, &warning));
    Window->DocOpenFile(pgr);
    EXPECT_EQ(warning,
        "W pliku " + pgr
            + " pola, które powinny być liczbami, zawierały coś innego; przyjęto ich wartości domyślne: "
              "[Sending] Copies.");
    // The default is also 1, the digit the text began with, so it is the warning above that shows
    // the value was not taken in part.
    EXPECT_EQ(Window->ReceiptsEd->text(), "1");
    EXPECT_EQ(Window->QuantityEd->text(), "2,5");
    EXPECT_EQ(Window->FilenameEd->text(), target);

    QString question;
    dialogs.Then(AppTest::Press(UI::Modal::mrNo, &question));
    Send();
    EXPECT_EQ(question,
        "Otwarty dokument każe zapisać wyniki generowania w pliku " + target + ". Czy zapisać je w tym pliku?");
    EXPECT_TRUE(New().isEmpty());
    // The refused question must not leave even an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(target));

    dialogs.Then(AppTest::Press(UI::Modal::mrYes));
    Send();
    EXPECT_EQ(NewWith("$e"), 1);
    EXPECT_EQ(Documents::GeneratorFile::ReadGeneratorFile(target, {}).Items.first().Name, "Chleb");
}

TEST_F(ReceiptGeneratorTest, ImportFromAReceiptFile)
{
    TReceiptModel receipt;
    // Sixty items for a table of fifty rows. Item 50 gets the name T50 and the price 1,50, which
    // makes the last row easy to recognise.
    for (int i = 1; i <= 60; ++i)
        receipt.Items << TDocumentItemRow { QStringLiteral("T%1").arg(i), "2", "B", QStringLiteral("1,%1").arg(i), "" };
    const QString par = Folder.filePath("zakupy.par");
    Documents::ReceiptFile::WriteReceiptFile(par, receipt);
    const QString pgr = Folder.filePath("seria.pgr");
    Documents::GeneratorFile::WriteGeneratorFile(pgr, TGeneratorDocument {});
    Window->DocOpenFile(pgr);
    // Changed so that the import can be seen to put the settings back to their defaults.
    Window->ReceiptsEd->setText("5");

    TModalAnswerer dialogs;
    dialogs.Then(Choose(par));
    Window->ImportReceipt();
    EXPECT_EQ(Window->windowTitle(), "Generator - import z zakupy.par");
    // The caption names the receipt, but the window stays bound to the generator file it had open.
    EXPECT_EQ(Window->CurrentFile(), pgr);
    EXPECT_EQ(Window->ReceiptsEd->text(), "1");
    // The table does not grow for the import: row 50 is the last, and items 51 to 60 have no row.
    EXPECT_EQ(Window->BaseGridSG->RowCount(), 51);
    EXPECT_EQ(Window->BaseGridSG->Cells(1, 50), "T50");
    EXPECT_EQ(Window->BaseGridSG->Cells(2, 50), "B");
    EXPECT_EQ(Window->BaseGridSG->Cells(3, 50), "1,50");
    EXPECT_EQ(Window->BaseGridSG->Cells(0, 50), "50");
}

TEST_F(ReceiptGeneratorTest, NameCheck)
{
    // The names go into the rows from 1 on. The case with an empty name shows that the check reads
    // past a gap, and in "ser" and "SER" the later one is named.
    struct TCase
    {
        QStringList Names;
        const char* Message;
    } cases[] = {
        { { "Chleb", "Mleko" }, "Żadna z nazw się nie powtarza." },
        { { "Chleb", "Mleko", "", "Chleb" }, "Nazwa „Chleb\" powtarza się." },
        { { "ser", "Mleko", "SER" }, "Nazwa „SER\" powtarza się." },
        { { "Żurek", "żurek" }, "Żadna z nazw się nie powtarza." }, // only "a" .. "z" meet in either case
    };
    for (const TCase& c : cases) {
        // Empties the table, as a shorter list of names would otherwise leave rows of the case
        // before it.
        Window->DocNew();
        for (int i = 0; i < c.Names.size(); ++i)
            Window->BaseGridSG->SetCells(1, i + 1, c.Names.at(i));
        // A new answerer for each case, so that its list of titles holds this case's dialog alone.
        TModalAnswerer dialogs;
        QString message;
        dialogs.Then(AppTest::Press(UI::Modal::mrOk, &message));
        Window->CheckNames();
        EXPECT_EQ(message, QString::fromUtf8(c.Message));
        EXPECT_EQ(dialogs.Titles, QStringList { "Sprawdź nazwy" });
    }
}

TEST_F(ReceiptGeneratorTest, ContextMenuDatabaseTestAndCancel)
{
    QStringList captions;
    for (QAction* action : Window->actions())
        captions << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(captions,
        (QStringList { "Generuj i wyślij", "Anuluj transakcję", "-", "Import z paragonu...", "Sprawdź nazwy" }));

    // Action 1 is the cancel, after the send at 0, so the order checked above matters here.
    Window->actions().at(1)->trigger();
    EXPECT_EQ(New(), QList<QByteArray> { "0$e" });

    Mark();
    Row(1, "Chleb", "A", "2,00");
    Row(3, "Ser", "B", "9");
    App::ExceptionGuard::Run([this] { Window->DocDatabaseTest(); });
    // Row 2 has no name and is passed over without ending the list, and with no cashier's name set
    // the closing frame is bare.
    EXPECT_EQ(New(), (QList<QByteArray> { "0#b", "1#bChleb\rA/", "1#bSer\rB/", "2#b" }));
}

TEST_F(ReceiptGeneratorTest, TheMainWindowMakesItAsADocumentWindow)
{
    // The factory returns a bare pointer that the test takes ownership of, as the window is given
    // no parent here.
    std::unique_ptr<QWidget> window(
        Documents::Views::CreateDocumentWindow(Documents::Views::dwReceiptGenerator, Session));
    ASSERT_TRUE(qobject_cast<TReceiptGeneratorDocument*>(window.get()));
    // The main window handles documents through this interface, so the cast has to succeed from a
    // plain QWidget too.
    EXPECT_TRUE(qobject_cast<IDocumentWindow*>(window.get()));
    EXPECT_EQ(window->windowTitle(), "Nowy generator");
}

} // namespace
