/*
 * Drives the non-fiscal printout editor against a scripted printer and checks what the user sees,
 * what goes to the printer and what lands in files. Most tests fill the paper with lines, act
 * through the view's buttons or methods, then compare the paper, the error list or the packets
 * sent. Model scripts the printer's answers and graphic slots, while dialogs are answered from a
 * queue that has to be filled before the action that opens them. Settings, the graphics cache and
 * the folder last used for documents outlive a single view, so the fixture or the test itself sets
 * them to a known state.
 */
#include "Operations.Views.NonFiscalEditor.h"

#include "AppTestSupport.h"
#include "Common.IniFile.h"
#include "Documents.DocumentWindow.h"
#include "Documents.PrintoutFile.h"
#include "Documents.Views.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Protocol.Commands.Graphic.h"
#include "Screenshot.h"
#include "TestWait.h"
#include "UI.PaperEditor.h"
#include "ViewTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using AppTest::U;
namespace G = Operations::Views::NonFiscalEditorGraphics;

namespace {

// Leaves the attributes at their defaults; a test that needs some sets them on the returned line.
TPrintoutLine EditorLine(TPrintoutLineKind kind, const QString& text = QString())
{
    TPrintoutLine line;
    line.Kind = kind;
    line.Text = text;
    return line;
}

// The editor view over the scripted printer; settings and the graphics
// cache fresh for each test.
class NonFiscalEditorViewTest : public AppTest::TScriptedSessionTest
{
protected:
    // Settings and the cache are reset before the view is made, so nothing from an earlier test
    // can reach it. The session has to be set up before the view is given its address.
    void SetUp() override
    {
        AppTest::ResetSettings();
        AppTest::TScriptedSessionTest::SetUp();
        G::Cache().clear();
        ASSERT_TRUE(Dir.isValid());
        View = std::make_unique<TNonFiscalEditorView>();
        View->SetSession(&Session);
    }
    void TearDown() override
    {
        // The view goes first, because it holds a pointer to the session that the base class tears
        // down next.
        View.reset();
        G::Cache().clear();
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    // The message of the first failed check, the empty printout's marked "info: ".
    QString Check()
    {
        // CheckPrintout reports through two channels: the returned text, empty when the printout
        // may be sent, and this flag, which tells a mere notice from an error. Joining them lets
        // one string comparison cover both.
        bool info = false;
        const QString message = View->CheckPrintout(info);
        return info ? QStringLiteral("info: ") + message : message;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TNonFiscalEditorView> View;
};

} // namespace

TEST_F(NonFiscalEditorViewTest, TheChecksBeforeSendingReportTheFirstFailure)
{
    // The place marker takes the line number, counted from 1 as the user sees it.
    const QString qrVersion = U(
        "Linia %1: kod QR z takimi danymi nie zmieści się w kodzie, który potrafi wydrukować urządzenie (najwyżej "
        "wersja 9, czyli 53x53 moduły — rozdz. 2.17 specyfikacji). Skróć dane albo zmniejsz poziom korekcji błędów w "
        "parametrach pracy drukarki („Poziom korekcji błędów QRCode\").");
    const QString graphicRange
        = U("Linia %1: indeks grafiki musi być liczbą od 0 do 5. Grafiki programuje operacja „Programowanie grafiki\", "
            "a listę zaprogramowanych indeksów pokazuje „Indeksy zaprogramowanych grafik\".");
    struct TCase
    {
        const char* Name;
        QList<TPrintoutLine> Lines;
        QString Message;
    };
    // The lengths are chosen to reach one check each. 1900 characters exceed the limit of 1852;
    // 1000 small letters pass it but need a larger code than version 9. The row with Polish
    // letters has 1505 characters, too many for version 9 as well, yet the characters are reported
    // first, each once: ą occurs twice in the data and once in the message.
    const TCase cases[] = {
        { "blank text only", { EditorLine(plkText, U("   ")) },
            U("info: Wydruk jest pusty — napisz coś na papierze albo wstaw linię specjalną.") },
        { "QR too long", { EditorLine(plkQRCode, QString(1900, u'A')), EditorLine(plkGraphic, U("9")) },
            U("Linia 1: kod QR przyjmuje najwyżej 1852 znaków, a ma ich 1900.") },
        { "QR characters before its version",
            { EditorLine(plkText, U("x")), EditorLine(plkQRCode, U("ząb€ą") + QString(1500, u'a')) },
            U("Linia 2: tych znaków nie da się umieścić w kodzie QR — czytnik odczytałby je inaczej, niż wyglądają. "
              "Zamień je na odpowiedniki bez ogonków: ą€") },
        { "QR above version 9", { EditorLine(plkQRCode, QString(1000, u'a')) }, qrVersion.arg(1) },
        { "graphic index out of range", { EditorLine(plkGraphic, U("7")) }, graphicRange.arg(1) },
        { "graphic index not a number", { EditorLine(plkBarcode, U("1")), EditorLine(plkGraphic, U(" ")) },
            graphicRange.arg(2) },
        { "code lines without data after the other checks",
            { EditorLine(plkBarcode, U("123")), EditorLine(plkQRCode, U(" ")), EditorLine(plkGraphic, U("8")) },
            graphicRange.arg(3) },
        { "QR without data", { EditorLine(plkBarcode, U("123")), EditorLine(plkQRCode, U(" ")) },
            U("Linia 2 to kod QR bez danych — wpisz treść kodu albo usuń tę linię.") },
        { "barcode without data", { EditorLine(plkBarcode) },
            U("Linia 1 to kod kreskowy bez danych — wpisz treść kodu albo usuń tę linię.") },
        { "a graphic that cannot be checked passes", { EditorLine(plkGraphic, U("2")) }, QString() },
        { "underline alone prints", { EditorLine(plkUnderline) }, QString() },
    };
    // With the session closed the printer cannot be asked about a graphic, so index 2 has to pass
    // unchecked, and the other rows prove that they need no connection.
    Session.Close();
    for (const TCase& c : cases) {
        View->Paper->SetLines(c.Lines);
        EXPECT_EQ(Check(), c.Message) << c.Name;
    }
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(NonFiscalEditorViewTest, AGraphicTheSlotDoesNotHoldIsRefused)
{
    // The blank before the 4 is deliberate: the index is read without the spaces around it, and
    // the message shows it trimmed.
    View->Paper->SetLines({ EditorLine(plkText, U("Logo:")), EditorLine(plkGraphic, U(" 4")) });
    EXPECT_EQ(Check(),
        U("Linia 2: grafika o indeksie 4 nie jest zaprogramowana w urządzeniu — wydruk skończyłby się błędem 1075 "
          "„Błędna grafika\". Grafiki programuje operacja „Programowanie grafiki\", a listę zaprogramowanych "
          "indeksów pokazuje „Indeksy zaprogramowanych grafik\"."));
    // A graphic of 8 by 1 dots takes a single byte, one bit for each dot. The same lines then pass
    // although nobody cleared the cache, so an absent graphic is asked about again at the next
    // check and not remembered as missing.
    Model.SetGraphicSlot(4, Protocol::Commands::Graphic::EncodeGraphicHex(8, 1, QByteArray(1, '\x0F')));
    EXPECT_EQ(Check(), QString());
}

// Two clicks on the same printout: the first compares every packet, the second checks that an
// error the printer kept to itself still reaches the user.
TEST_F(NonFiscalEditorViewTest, SendingGivesThePacketsOfPrintout200AndAsksForTheLastError)
{
    // In this mode a failed command raises no error in the program by itself, which is why the
    // editor has to ask for the last error after sending.
    UseErrorMode(ehmDisplayOnPrinter);
    View->Device->setCurrentIndex(3);
    View->NoStripes->setChecked(false);
    TPrintoutLine centred = EditorLine(plkText, QString(50, u'x')); // cut to the 42 columns
    centred.Attrs.Center = true;
    View->Paper->SetLines({ centred, EditorLine(plkText, U(" ")), EditorLine(plkQRCode, U("https://example.com/a_b")),
        EditorLine(plkGraphic, U(" 1 ")) });
    Model.SetGraphicSlot(1, Protocol::Commands::Graphic::EncodeGraphicHex(8, 1, QByteArray(1, '\x0F')));
    // Marks where this printout begins, so frames sent earlier do not enter the comparison.
    const qsizetype start = AppTest::FramePayloads(Printer).size();
    View->ButtonSend->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // Printout 200, header 1, without header, with stripes; the text line
    // cut to 42 columns and centred by the printer, the blank line as 255.
    const QList<QByteArray> packets = { "0;200;1;4;0;0$w", "200;1;0;0;0;1$w" + QByteArray(42, 'x') + "\r", "200;255$w",
        "200;249$whttps://example.com/a_b\r", "200;250$w1\r", "1;200;0;0$w", "#n" };
    EXPECT_TRUE(Printer.WaitForRequests(size_t(start + packets.size())));
    QList<QByteArray> sent = AppTest::FramePayloads(Printer).mid(start);
    sent.removeIf([](const QByteArray& payload) { return payload.contains("^f"); }); // the graphic's check and read
    EXPECT_EQ(sent, packets);

    // A printer-side error that the error mode let pass.
    Model.Fail("$w", 9);
    View->ButtonSend->click();
    // Fatal on purpose: the next line reads the first element, which must exist.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(U("Ostatnia komenda spowodowała błąd nr 9"))) << Errors[0].toStdString();
}

// A recording collects commands instead of sending them, so there is no printer answer to ask
// about. Each captured command must belong to the printout, and the number of frames at the
// printer must not change.
TEST_F(NonFiscalEditorViewTest, WhileRecordingTheLastErrorIsNotAsked)
{
    View->Paper->SetLines({ EditorLine(plkText, U("Nagrany")) });
    const qsizetype start = AppTest::FramePayloads(Printer).size();
    Session.BeginCapture(true);
    View->ButtonSendClick();
    const QList<TDeviceCommand> captured = Session.EndCapture();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Without this the loop below would pass on an empty recording.
    ASSERT_FALSE(captured.isEmpty());
    for (const TDeviceCommand& command : captured)
        EXPECT_TRUE(command.Data.contains("$w")) << command.Data.toStdString();
    EXPECT_EQ(AppTest::FramePayloads(Printer).size(), start);
}

// The first line is fine and only the second cannot be framed, yet nothing at all goes out. All
// packets therefore have to be built before the first is sent, or the printer would be left with
// half a printout.
TEST_F(NonFiscalEditorViewTest, NothingIsSentWhenAPacketCannotBeFramed)
{
    View->Paper->SetLines({ EditorLine(plkText, U("Pierwsza")), EditorLine(plkQRCode, U("a<ESC>\\b")) });
    View->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Sent().isEmpty());
}

// Follows the code settings through three activations: a useless answer, a good one, and a third
// time when the printer must be left alone.
TEST_F(NonFiscalEditorViewTest, TheCodeParametersShapeThePreviewAndABadAnswerIsAskedAgain)
{
    // The second answer pairs setting numbers with values: 39 with 7, 33 with 50 and 41 with 1.
    // They end up as QRScale, BarcodeHeight and QRErrorLevel in the checks below.
    Model.AnswerInTurn("1^c32/41/", { "0", "0;1^c39\r7\r33\r50\r41\r1\r" }, true);
    View->Paper->SetLines({ EditorLine(plkQRCode, U("kod")) });
    // Measured while the scale is still 4; at 7 the same code has larger modules and the paper
    // must grow.
    const int before = View->Paper->ContentHeight();
    View->Activate();
    EXPECT_EQ(View->CodeParams().QRScale, 4) << "no settings in the answer";
    View->Activate();
    EXPECT_EQ(View->CodeParams().QRScale, 7);
    EXPECT_EQ(View->CodeParams().BarcodeHeight, 50);
    EXPECT_EQ(View->Paper->CodeParams().Codes.QRErrorLevel, 1);
    EXPECT_EQ(View->Paper->CodeParams().DotsPerLine, 576);
    EXPECT_GT(View->Paper->ContentHeight(), before) << "larger modules";
    View->Activate();
    // Counts the requests over all three activations. Two is the right number: one for the answer
    // without settings, one for the good answer, none after that.
    int asked = 0;
    for (const QByteArray& payload : Sent())
        asked += payload.contains("1^c32/41/");
    EXPECT_EQ(asked, 2) << "read once per view";
    EXPECT_TRUE(Errors.isEmpty());
}

// Checks the file from three sides: its raw bytes, the loader used without a view, and a second
// view that takes over lines and settings.
TEST_F(NonFiscalEditorViewTest, APrintoutFileIsSavedAndReadBack)
{
    TPrintoutLine wide = EditorLine(plkText, U("  Zażółć <ESC> \x1B  "));
    wide.Attrs.Center = true;
    wide.Attrs.DoubleWidth = true;
    TPrintoutLine qr = EditorLine(plkQRCode, U("https://example.com/A_b"));
    qr.Attrs.Inverse = true;
    // Holds every kind of line, one of them with two attributes, and a text longer than the paper
    // is wide, so a kind or length lost on the way shows up in the comparison.
    const QList<TPrintoutLine> lines = { wide, qr, EditorLine(plkBarcode, U("123")), EditorLine(plkUnderline),
        EditorLine(plkEmpty), EditorLine(plkGraphic, U("2")), EditorLine(plkText, QString(70, u'q')) };
    View->Paper->SetLines(lines);
    // Device, zoom and header are set by hand, so that the second view shows that it took them
    // from the file.
    View->Device->setCurrentIndex(2);
    View->Zoom->setCurrentIndex(0);
    View->NoHeader->setChecked(false);
    const QString file = Path("wydruk.wnf");
    View->SavePrintoutToFile(file);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The three leading bytes are the UTF-8 byte order mark. Linie=7 is the number of lines that
    // follow, and lines are numbered from 0. The attributes are stored as a bit set: 144 is 128 +
    // 16, two bits for the two attributes of the first line.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Operacja.TNonFiscalEditorView]\r\nDevice=2\r\nZoom=0\r\nNoHeader=0\r\n"
                                 "NoStripes=1\r\nLinie=7\r\nL0Rodzaj=0\r\nL0Atrybuty=144\r\n"))
        << bytes.left(200).toStdString();
    EXPECT_TRUE(bytes.contains(QString(70, u'q').toUtf8())) << "stored whole, beyond the line's capacity";

    // A typed "<ESC>" comes back as the control character, as the notation has it.
    QList<TPrintoutLine> expected = lines;
    // The first line holds both the typed notation and a real control character. After reading
    // they are the same, so the round trip is exact for everything but the typed form.
    expected[0].Text.replace(U("<ESC>"), U("\x1B"));
    QList<TPrintoutLine> read;
    // A value no device has, so a loader that leaves it untouched fails the check.
    int device = -1;
    ASSERT_TRUE(Documents::PrintoutFile::LoadPrintoutFile(file, read, device));
    EXPECT_EQ(read, expected);
    EXPECT_EQ(device, 2);

    // Has no session: reading a file must work without a printer.
    TNonFiscalEditorView other;
    other.LoadPrintoutFromFile(file);
    EXPECT_EQ(other.Paper->GetLines(), expected);
    EXPECT_EQ(other.Device->currentIndex(), 2);
    EXPECT_EQ(other.Zoom->currentIndex(), 0);
    EXPECT_FALSE(other.NoHeader->isChecked());
    // The device read from the file must reach the paper too, not just the combo box: its type and
    // line width follow from index 2.
    EXPECT_TRUE(other.Paper->WideHD());
    EXPECT_EQ(other.Paper->LineCharCount(), 44);

    // A file without lines takes only the settings.
    TIniFile settingsOnly;
    // A count of 0 leaves the lines on the paper as they were, while the device changes from 2 to
    // 3.
    settingsOnly.WriteString(U("Operacja.TNonFiscalEditorView"), U("Device"), U("3"));
    settingsOnly.WriteString(U("Operacja.TNonFiscalEditorView"), U("Linie"), U("0"));
    settingsOnly.SetFileName(Path("puste.wnf"));
    settingsOnly.UpdateFile();
    other.LoadPrintoutFromFile(Path("puste.wnf"));
    EXPECT_EQ(other.Paper->GetLines(), expected);
    EXPECT_EQ(other.Device->currentIndex(), 3);
}

// The editor's first save starts as a document window's does, in the
// folder of the document last opened or saved (else the documents folder),
// or in the printouts' own folder where the user has one, under a title
// naming what is saved; the file saved becomes the last document's folder.
TEST_F(NonFiscalEditorViewTest, TheFirstSaveStartsWhereADocumentsWould)
{
    // Expected folders are worked out from the same system location the editor would use, so the
    // test does not depend on the machine's layout.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString printouts = QDir(documents).filePath(QStringLiteral("WydrukNiefiskalny"));
    ASSERT_TRUE(QDir().mkpath(documents));
    QString folder;
    // The order matters. Once the printouts' folder exists it wins over the last document's
    // folder, so the row that creates it has to come last. The first row names a folder that does
    // not exist, which must count as no folder at all.
    const struct
    {
        const char* Case;
        QString LastDocument;
        bool PrintoutsFolder;
        QString Expected;
    } cases[] = {
        { "no folder used yet", QDir(Dir.path()).filePath(QStringLiteral("gone/x.par")), false, documents },
        { "a document saved before", Path("x.par"), false, Dir.path() },
        { "the printouts' own folder", Path("x.par"), true, printouts },
    };
    TModalAnswerer dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The folder is kept for the whole class of document windows, not for one window, so each
        // row has to set it anew.
        TDocumentWindow::NoteDocumentFolder(c.LastDocument);
        if (c.PrintoutsFolder)
            ASSERT_TRUE(QDir().mkpath(printouts));
        // Given no file, the answer only records the folder, and the save ends without a file
        // name; the check after the loop relies on this.
        dialogs.Then(LookAtFileDialog(folder));
        View->SaveToFileClick();
        EXPECT_EQ(folder, QDir(c.Expected).absolutePath());
        EXPECT_EQ(dialogs.Titles.last(), U("Zapisz dokument: Wydruk niefiskalny"));
    }
    EXPECT_TRUE(View->PrintoutFile().isEmpty());

    // A folder not used before in this test, so finding it as the next starting folder proves that
    // the save itself recorded it.
    QTemporaryDir chosen;
    const QString file = QDir(chosen.path()).filePath(QStringLiteral("druk.wnf"));
    dialogs.Then(LookAtFileDialog(folder, file));
    View->SaveToFileClick();
    EXPECT_EQ(View->PrintoutFile(), file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(QDir(TDocumentWindow::FirstSaveFolder()).absolutePath(), QDir(chosen.path()).absolutePath());
    // The folder lies outside the test's temporary directory. Left in place, it would decide where
    // later first saves start.
    EXPECT_TRUE(QDir(printouts).removeRecursively());
}

// The open dialog, which the editor gives no title, carries the system
// dialog's own in the program's language.
TEST_F(NonFiscalEditorViewTest, TheOpenDialogCarriesTheSystemDialogsTitle)
{
    TModalAnswerer dialogs;
    // The dialog is opened once for each language, Polish first, and the titles are compared in
    // that order.
    EXPECT_EQ(DialogTitlesInEachLanguage(dialogs, [this] { View->LoadFromFileClick(); }),
        (QStringList { U("Otwórz"), QStringLiteral("Open") }));
}

// Covers one failed save and two failed loads, then checks that neither the paper nor the earlier
// file has changed.
TEST_F(NonFiscalEditorViewTest, FileFailuresRaiseAndKeepTheOldContent)
{
    View->Paper->SetLines({ EditorLine(plkText, U("stary")) });
    const QString file = Path("wydruk.wnf");
    View->SavePrintoutToFile(file);
    const QByteArray old = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The folder brak is never created, so the file cannot be opened for writing.
    EXPECT_THROW(View->SavePrintoutToFile(Path("brak/wydruk.wnf")), Exception);
    EXPECT_THROW(View->LoadPrintoutFromFile(Path("brak.wnf")), Exception);
    QFile big(Path("duzy.wnf"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the size the reader accepts; resizing gives the file its length without
    // composing any content.
    big.resize(TIniFile::DefaultMaxFileSize + 1);
    big.close();
    EXPECT_THROW(View->LoadPrintoutFromFile(Path("duzy.wnf")), Exception);
    EXPECT_EQ(View->Paper->GetLines(), QList<TPrintoutLine> { EditorLine(plkText, U("stary")) });
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

// Opening a file from outside only notes its name; the lines are read at the next activation, and
// just once. A second reading would throw away what the user typed since.
TEST_F(NonFiscalEditorViewTest, APendingFileOpensAtActivationAndTheStateKeepsThePrintout)
{
    View->Paper->SetLines({ EditorLine(plkText, U("z pliku")) });
    View->SavePrintoutToFile(Path("a.wnf"));
    View->Paper->SetLines({ EditorLine(plkText, U("inny")) });
    View->OpenPrintoutFile(Path("a.wnf"));
    EXPECT_EQ(View->PrintoutFile(), Path("a.wnf"));
    EXPECT_EQ(View->Paper->GetLines()[0].Text, U("inny")) << "not before activation";
    View->Activate();
    EXPECT_EQ(View->Paper->GetLines()[0].Text, U("z pliku"));
    View->Paper->SetLines({ EditorLine(plkText, U("drugi raz")) });
    View->Activate();
    EXPECT_EQ(View->Paper->GetLines()[0].Text, U("drugi raz")) << "opened once";

    // The printout goes through the stored state to a fresh view that has neither a session nor a
    // file, so it can come from nowhere else.
    View->SaveState();
    TNonFiscalEditorView again;
    again.LoadState();
    EXPECT_EQ(again.Paper->GetLines(), View->Paper->GetLines());
}

TEST_F(NonFiscalEditorViewTest, AttributeButtonsToggleTheirAttributeOnTheCaretLine)
{
    struct TCase
    {
        const char* Name;
        int Button;
        TNonFiscalLineAttrs Before;
        TNonFiscalLineAttrs After;
    };
    // Builds a set of attributes from a short function that switches on the ones needed, so a
    // table row names only what differs from the default.
    const auto attrs = [](auto set) {
        TNonFiscalLineAttrs a;
        set(a);
        return a;
    };
    // The first two rows look swapped but state the behaviour: button 0, called bold, sets Large,
    // and button 1, called enlarged, sets Bold. Other rows show the groups that exclude each
    // other: size (Large clears Small), alignment (Right clears Center) and width (QuadWidth
    // clears DoubleWidth).
    const TCase cases[] = {
        { "bold button: Large", 0, {}, attrs([](auto& a) { a.Large = true; }) },
        { "enlarged button: Bold", 1, {}, attrs([](auto& a) { a.Bold = true; }) },
        { "bold clears Small", 0, attrs([](auto& a) { a.Small = true; }), attrs([](auto& a) { a.Large = true; }) },
        { "small button", 3, {}, attrs([](auto& a) { a.Small = true; }) },
        { "right clears centre", 5, attrs([](auto& a) { a.Center = true; }), attrs([](auto& a) { a.Right = true; }) },
        { "inverse off", 10, attrs([](auto& a) { a.Inverse = true; }), {} },
        { "quad width", 9, attrs([](auto& a) { a.DoubleWidth = true; }), attrs([](auto& a) { a.QuadWidth = true; }) },
    };
    for (const TCase& c : cases) {
        TPrintoutLine line = EditorLine(plkText, U("abc"));
        line.Attrs = c.Before;
        View->Paper->SetLines({ line });
        View->FAttrButtons[c.Button]->click();
        EXPECT_EQ(View->Paper->CurrentAttrs(), c.After) << c.Name;
        // A pressed button shows the state of its attribute. The inverse row, button 10, is the
        // one that switches an attribute off, so only there the button ends unchecked.
        EXPECT_EQ(View->FAttrButtons[c.Button]->isChecked(), c.Button != 10) << c.Name;
    }
    // Only text lines take attributes.
    View->Paper->SetLines({ EditorLine(plkQRCode, U("abc")) });
    View->Paper->MoveCurrentLine(0);
    EXPECT_FALSE(View->FAttrButtons[0]->isEnabled());
}

TEST_F(NonFiscalEditorViewTest, TheSecondPressOfADoubleClickChangesNothing)
{
    View->Paper->SetLines({ EditorLine(plkText, U("abc")) });
    QToolButton* bold = View->FAttrButtons[0];
    // The view is never shown here, so the button gets a size by hand; the point (5, 5) has to lie
    // inside it for a press to count.
    bold->resize(30, 30);
    const QPointF at(5, 5);
    // Sends the events straight to the button, since the sequence of a double click has to be
    // exact. On release no button is held any more, hence the different button state.
    const auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, at, bold->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bold, &event);
    };
    // As the platform delivers a double click.
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    // The first press switched Large on. Had the second press counted as well, it would be off
    // again.
    EXPECT_TRUE(View->Paper->CurrentAttrs().Large);
    EXPECT_TRUE(bold->isChecked());
    // The next single press acts again.
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_FALSE(View->Paper->CurrentAttrs().Large);
}

TEST_F(NonFiscalEditorViewTest, SpecialLineButtonsAndTheContextMenu)
{
    View->Paper->SetLines({ EditorLine(plkText, U("a")) });
    const auto kinds = [&] {
        QList<TPrintoutLineKind> result;
        for (const TPrintoutLine& line : View->Paper->GetLines())
            result << line.Kind;
        return result;
    };
    // Buttons are found by object name, so renaming them in the view breaks this test at the
    // click.
    const auto press = [&](const char* name) { View->findChild<QToolButton*>(QString::fromLatin1(name))->click(); };
    press("Line0");
    press("Line1");
    press("Line2");
    press("Line3");
    press("Line7");
    // Each new line is put below the caret line and becomes the current one, which is why the
    // kinds stand in the order of the clicks.
    EXPECT_EQ(
        kinds(), (QList<TPrintoutLineKind> { plkText, plkUnderline, plkEmpty, plkBarcode, plkQRCode, plkGraphic }));
    press("Line5");
    press("Line4");
    // The graphic line moved up and was deleted there.
    EXPECT_EQ(kinds(), (QList<TPrintoutLineKind> { plkText, plkUnderline, plkEmpty, plkBarcode, plkQRCode }));

    // The menu's ticks and enabled items follow the caret line only after this call; reading them
    // earlier would show an old state.
    View->UpdateLineMenu();
    auto* item = View->FLinePopup->findChild<QAction*>(U("LineMenuKind1"));
    ASSERT_NE(item, nullptr);
    const TPrintoutLineKind current = View->Paper->CurrentKind();
    // The ticked item is the kind the line already has, so it is disabled: choosing it would
    // change nothing.
    QAction* currentItem = nullptr;
    for (QAction* action : View->FMenuKind->actions())
        if (action->isChecked())
            currentItem = action;
    ASSERT_NE(currentItem, nullptr);
    EXPECT_FALSE(currentItem->isEnabled());
    EXPECT_EQ(View->FMenuKind->isEnabled(), View->Paper->CanChangeCurrentLineKind());
    // The change is tried only when the line may change its kind and is not a QR code yet;
    // otherwise the item has nothing to do.
    if (View->Paper->CanChangeCurrentLineKind() && current != plkQRCode) {
        item->trigger();
        EXPECT_EQ(View->Paper->CurrentKind(), plkQRCode);
    }
    View->FLinePopup->findChild<QAction*>(U("LineMenuDelete"))->trigger();
    EXPECT_EQ(View->Paper->LineCount(), 4);

    // Clearing asks first.
    TModalAnswerer answerer;
    // The first click is refused and must keep all four lines, the second is confirmed.
    answerer.Then(AppTest::Press(UI::Modal::mrNo)).Then(AppTest::Press(UI::Modal::mrYes));
    View->FFileButtons[0]->click();
    EXPECT_EQ(View->Paper->LineCount(), 4);
    View->FFileButtons[0]->click();
    // An emptied paper still has one line, so there is a place for the caret.
    EXPECT_EQ(View->Paper->LineCount(), 1);
}

// The zoom is a whole number of printer dots per pixel step, capped by the user's choice and by
// the room in the box, and never below 1.
TEST_F(NonFiscalEditorViewTest, TheZoomIsTheChoiceAtMostAndFitsTheBox)
{
    const int scrollBar = View->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, View.get());
    struct TCase
    {
        int Choice;
        int Available;
        int Zoom;
    };
    // At this device a line is 576 dots wide, so zoom 2 needs 1152 pixels and zoom 3 needs 1728.
    // One pixel less, 1727, still gives 2. Choice 0 stays at 1 with room for 3, and 300 pixels
    // give 1 although not even that fits.
    const TCase cases[]
        = { { 2, 1000, 1 }, { 2, 1152, 2 }, { 2, 1727, 2 }, { 2, 1728, 3 }, { 0, 1728, 1 }, { 1, 300, 1 } };
    View->Device->setCurrentIndex(0);
    View->show();
    for (const TCase& c : cases) {
        View->Zoom->setCurrentIndex(c.Choice);
        // The scroll bar and the space around the paper take their part of the width; adding them
        // here leaves exactly the available width of the row.
        View->resize(c.Available + scrollBar + 16 + 16, 600);
        // Lets the new size reach the layout before the zoom is worked out from it.
        QCoreApplication::processEvents();
        View->ZoomChange();
        EXPECT_EQ(View->Paper->Zoom(), c.Zoom) << c.Choice << " " << c.Available;
    }
}

TEST_F(NonFiscalEditorViewTest, DetectionSetsTheMechanismWhenThePrinterSaysIt)
{
    // Starts from another choice than the one expected, so that index 2 can only come from the
    // detection.
    View->Device->setCurrentIndex(1);
    // Detection relies on two answers, one for each request scripted here.
    Model.Answer("1$v", "#VKESTRO 1.0/");
    Model.Answer("3$i", "$I1\r44\r80\r");
    View->DetectButton->click();
    EXPECT_EQ(View->Device->currentIndex(), 2);
    EXPECT_TRUE(View->Paper->WideHD());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(NonFiscalEditorViewTest, TheFactoryMakesTheViewOfOperation214)
{
    // Registration has to come first: the factory knows a dedicated view only after its module has
    // registered it.
    Documents::Views::RegisterDocumentViews();
    namespace F = Operations::Views::Factory;
    EXPECT_EQ(F::DedicatedViewClass(214), U("TNonFiscalEditorView"));
    EXPECT_TRUE(F::HasOperationView(214));
}

TEST_F(NonFiscalEditorViewTest, Screenshot)
{
    // A row of 200 dots takes 25 bytes, and there are 60 rows. Slot 1 is filled and slot 4 is not,
    // so the picture shows both a graphic and the mark for a missing one.
    Model.SetGraphicSlot(1, Protocol::Commands::Graphic::EncodeGraphicHex(200, 60, QByteArray(25 * 60, '\x55')));
    TPrintoutLine title = EditorLine(plkText, U("PARAGON TESTOWY"));
    title.Attrs.Large = true;
    title.Attrs.Center = true;
    View->Paper->SetLines({ title, EditorLine(plkText, U("Zażółć gęślą jaźń")), EditorLine(plkUnderline),
        EditorLine(plkQRCode, U("https://example.com/")), EditorLine(plkBarcode, U("ABC-123")),
        EditorLine(plkGraphic, U("1")), EditorLine(plkGraphic, U("4")) });
    View->resize(900, 700);
    View->show();
    // The timeout only stops a hang; the wait ends as soon as the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View.get(), TestWait::DeadlockGuardMs));
    View->Activate();
    // Checked before the picture is compared, so that a graphic which was not read is reported as
    // such and not as a difference in pixels.
    EXPECT_FALSE(View->Graphics().Lookup(1).Bitmap.isNull());
    EXPECT_TRUE(View->Graphics().IsGraphicAbsent(4));
    AppTest::CheckScreenshot(*View, U("NonFiscalEditorView"),
        { View->Title, View->Device, View->Zoom, View->Box, View->Paper, View->ButtonSend, View->FAttrButtons[0],
            View->FLineButtons[0], View->FFileButtons[2] });
}

// The paste is changed in two ways: Polish letters lose their marks with the case kept (Ł becomes
// L), and the line break goes, since one code is one line. The result is zolwLodz.
TEST_F(NonFiscalEditorViewTest, APasteThatWasChangedIsExplained)
{
    View->Paper->SetLines({ EditorLine(plkQRCode) });
    QGuiApplication::clipboard()->setText(U("żółw\r\nŁódź"));
    QString message;
    {
        // The box opens during the key press and blocks until it is answered, so its answer has to
        // be waiting before the key is sent.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        QTest::keyClick(View->Paper, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(View->Paper->GetLines()[0].Text, U("zolwLodz"));
    EXPECT_EQ(message,
        U("Wklejony tekst nie mieści się w tym, co przyjmuje ta linia, więc został zmieniony:\r\n"
          "  • litery z ogonkami zamieniono na bezogonkowe (ó na o, Ł na L)\r\n\r\n"
          "Kod QR przyjmuje wszystkie znaki klawiatury. Litery z ogonkami zamieniają się na bezogonkowe (ó na o, Ł na "
          "L) — czytnik odczytałby je inaczej, niż wyglądają w polu. Wielkość liter zostaje bez zmian, bo ścieżka w "
          "adresie bywa na nią wrażliwa."));
}

// While an action runs, editing and file work stay possible; only the two buttons that talk to the
// printer are held back.
TEST_F(NonFiscalEditorViewTest, ARunningActionDisablesOnlySendAndDetect)
{
    View->SetActionsEnabled(false);
    EXPECT_FALSE(View->ButtonSend->isEnabled());
    EXPECT_FALSE(View->DetectButton->isEnabled());
    for (QPushButton* button : View->FFileButtons)
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    for (QToolButton* button : View->FLineButtons)
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    View->SetActionsEnabled(true);
    EXPECT_TRUE(View->ButtonSend->isEnabled());
    EXPECT_TRUE(View->DetectButton->isEnabled());
}

// One notch is a delta of 120 and moves the paper by 40 pixels; several notches in one event count
// in full.
TEST_F(NonFiscalEditorViewTest, TheWheelScrollsThePaperFortyPixelsANotch)
{
    QList<TPrintoutLine> lines;
    for (int i = 0; i < 60; ++i)
        lines << EditorLine(plkText, QString::number(i));
    View->Paper->SetLines(lines);
    View->resize(700, 460);
    View->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View.get(), TestWait::DeadlockGuardMs));
    QScrollBar* bar = View->Box->verticalScrollBar();
    // Leaves room beyond every position tested, so the end of the range cannot cut a step short.
    ASSERT_GT(bar->maximum(), 200);
    const QPoint at = View->Box->viewport()->rect().center();
    // The positions add up from 0: one notch down gives 40, two more give 120, one up gives 80.
    // Changing the order of the pairs changes the numbers.
    for (const auto& [delta, position] : { std::pair { -120, 40 }, std::pair { -240, 120 }, std::pair { 120, 80 } }) {
        // The pixel delta is left empty, as an ordinary mouse wheel reports it, so the step must
        // come from the angle.
        QWheelEvent wheel(at, View->Box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View->Box->viewport(), &wheel);
        EXPECT_EQ(bar->value(), position) << delta;
    }
}
