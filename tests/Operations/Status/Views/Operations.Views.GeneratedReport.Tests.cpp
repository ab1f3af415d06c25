#include "Operations.Views.GeneratedReport.h"

#include "Common.Format.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "FileSizeLimit.h"
#include "Operations.Views.JSONEditor.h"
#include "Operations.Views.RenderingLibrary.h"
#include "Operations.Views.ReportPicture.h"
#include "StatusRecordsTestSupport.h"
#include "TestFiles.h"
#include "Translation.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace StatusRecordsTest;
namespace Library = Operations::Views::RenderingLibrary;

namespace {

// Encodes in memory, so the same bytes can be given to the printer and later compared byte for
// byte with what the view kept or wrote.
QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A black-on-white picture: a black square in the top left quarter.
QImage Report()
{
    // RGB32 is also the format the tests convert to before comparing, because two QImages of
    // different formats are unequal even when their pixels match.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Half of each side: x runs 0 to 7 and y runs 0 to 3 in a picture of 16 by 8. Pixel (0, 0) is
    // therefore ink and (15, 7) paper, which the tint checks rely on.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The texts in list order, so one comparison covers both which entries are offered and how they
// are sorted.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// A file that cannot be opened gives an empty list, the same as an empty file, so a log not yet
// written reads as no lines. Empty parts are skipped, and a newline at the end adds no entry.
QStringList ReadLines(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

class GeneratedReportViewTest : public StatusRecordsViewTest
{
protected:
    void SetUp() override
    {
        StatusRecordsViewTest::SetUp();
        // Without the folder there is no place for the log, and the checks of the library calls
        // would mean nothing.
        ASSERT_TRUE(FStubLogFolder.isValid());
        qputenv("RENDERING_STUB_LOG", StubLogName().toLocal8Bit());
        // Kept before UseLibraryFolder overwrites the hook; the other way round TearDown would put
        // back the test's own folder.
        FPreviousFolder = Library::FolderHook;
        UseLibraryFolder(QStringLiteral(RENDERING_STUB_DIR "/Full"));
    }
    void TearDown() override
    {
        // The hook is shared by the whole program, so a test that changed the folder must not
        // leave it to the next one.
        Library::FolderHook = FPreviousFolder;
        qunsetenv("RENDERING_STUB_LOG");
        // Reports written here would change the names later tests expect: with a Raport.PNG left
        // behind, the next one becomes Raport (1).PNG.
        QDir(Documents()).removeRecursively();
        StatusRecordsViewTest::TearDown();
    }

    // The lambda holds its own copy of the folder name, so the argument may be a temporary. The
    // view asks the hook when it reads, which lets a test switch folders between two clicks.
    void UseLibraryFolder(const QString& folder)
    {
        Library::FolderHook = [folder] { return folder; };
    }

    // What the stand-in library noted.
    QStringList StubLog() const { return ReadLines(StubLogName()); }
    QString StubLogName() const { return FStubLogFolder.filePath(QStringLiteral("stub.log")); }

    static QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

    // The report the printer generates: Base64 of the data, in one chunk.
    void ScriptReport(const QByteArray& data, int dataType)
    {
        TPrinterModel::TReportScript script;
        script.Data = data.toBase64();
        // Longer than the Base64 text of the reports scripted here, so a single answer carries the
        // whole. The abort test sets 16 instead to get several chunks.
        script.ChunkSize = 4096;
        script.DataType = dataType;
        Model.SetReport(script);
    }

    // The report type goes first because it decides which formats are offered. A new view stands
    // at type 8 with two formats, where index 2 does not exist; type 0 adds the third. The result
    // is null when the view could not be made, so callers assert it before use.
    TGeneratedReportView* MakeView(int dataFormat)
    {
        auto* view = Make<TGeneratedReportView>(208);
        if (view) {
            view->ReportType->setCurrentIndex(0);
            view->DataFormat->setCurrentIndex(dataFormat);
        }
        return view;
    }

private:
    // Belongs to the fixture object, which googletest makes anew for each test, so a log starts
    // out empty.
    QTemporaryDir FStubLogFolder;
    // The hook found at set-up, given back in TearDown.
    Library::TFolderHook FPreviousFolder;
};

// Follows one view through changes of report type and checks the controls after each. The steps
// build on one another: the format chosen in one is the starting point of the next.
TEST_F(GeneratedReportViewTest, TheJSONFormatComesAndGoesWithTheReportType)
{
    auto* view = Make<TGeneratedReportView>(208);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ReportType->currentIndex(), 8);
    EXPECT_EQ(view->DataFormat->count(), 2);
    EXPECT_TRUE(view->EventType->isHidden());
    EXPECT_FALSE(view->RecordTypesButton->isHidden());

    Choose(view->ReportType, 0);
    EXPECT_EQ(view->DataFormat->count(), 3);
    EXPECT_FALSE(view->EventType->isHidden());
    // Shown but not usable for a full report; type 6 below enables it.
    EXPECT_FALSE(view->EventType->isEnabled());
    // Index 2 is JSON, and choosing it swaps the picture's scroll box for the text editor.
    Choose(view->DataFormat, 2);
    EXPECT_FALSE(view->JSONEditor->isHidden());
    EXPECT_TRUE(view->ScrollBox->isHidden());

    // Events: no JSON; the last format left is chosen.
    Choose(view->ReportType, 6);
    EXPECT_EQ(Items(view->DataFormat),
        QStringList({ U("Wizualizacja w formacie PNG"), U("Wizualizacja w postaci danych tekstowych") }));
    // The list shrinks from three entries to two while index 2 is chosen, so the choice falls back
    // to the new last index, 1.
    EXPECT_EQ(view->DataFormat->currentIndex(), 1);
    EXPECT_TRUE(view->JSONEditor->isHidden());
    EXPECT_TRUE(view->EventType->isEnabled());
    EXPECT_TRUE(view->RecordTypesButton->isHidden());

    // Back to a full report: JSON is offered again, not chosen.
    Choose(view->ReportType, 0);
    EXPECT_EQ(view->DataFormat->count(), 3);
    EXPECT_EQ(view->DataFormat->currentIndex(), 1);

    Choose(view->RangeType, 1);
    EXPECT_TRUE(view->FromDate->isHidden());
    EXPECT_FALSE(view->FromNumber->isHidden());
    // Both ways of giving the range start share one place on the form, and the range type decides
    // which of them is visible.
    EXPECT_EQ(view->FromNumber->geometry(), view->FromDate->geometry());
}

// Ticks record types in one view, saves its state, and expects a second view to come up with the
// same ticks.
TEST_F(GeneratedReportViewTest, RecordTypesAreABitMaskKeptInTheState)
{
    {
        auto* view = Make<TGeneratedReportView>(208);
        ASSERT_NE(view, nullptr);
        view->RecordTypesButton->click();
        EXPECT_FALSE(view->RecordTypesList->isHidden());
        view->RecordTypesList->item(1)->setCheckState(Qt::Checked);
        view->RecordTypesList->item(3)->setCheckState(Qt::Checked);
        EXPECT_EQ(view->RecordTypesButton->text(), U("Zaznaczone: 2 z 4  ▾"));
        // Item n stands for bit n: items 1 and 3 give 2 + 8 = 10.
        EXPECT_EQ(view->BuildRequest().RecordTypeFlags, 10);
        view->RecordTypesButton->click();
        EXPECT_TRUE(view->RecordTypesList->isHidden());
        // A key of an older save goes with the section.
        AppTest::SetSetting(view->StateSection(), QStringLiteral("Stale"), QStringLiteral("1"));
        // The spaces are there on purpose; the request built further down must carry a plain 16.
        view->MaxDataSize->setText(QStringLiteral(" 16 "));
        view->SaveState();
        // The first view has to be gone before the second is made, so that the values checked
        // below can come from the saved state alone.
        delete view;
    }
    // The last argument is the value returned for an absent key, so reading back "none" proves
    // that saving cleared the section instead of just adding to it.
    EXPECT_EQ(Configuration::Config().ReadString(
                  QStringLiteral("Operacja.TGeneratedReportView"), QStringLiteral("Stale"), QStringLiteral("none")),
        QStringLiteral("none"));
    auto* view = Make<TGeneratedReportView>(208);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->RecordTypeFlags(), 10);
    EXPECT_EQ(view->RecordTypesButton->text(), U("Zaznaczone: 2 z 4  ▾"));
    const TGeneratedReportRequest request = view->BuildRequest();
    EXPECT_EQ(request.MaxDataSize, QStringLiteral("16"));
    // Still the index a new view starts with, since nothing in this test touched the report type.
    EXPECT_EQ(request.ReportTypeIndex, 8);
    EXPECT_EQ(request.Mode, grmInit);
}

// Separates the three forms of one report: the bytes as received, the picture decoded from them,
// and the tinted copy on the screen. Copying and saving must use the first two, whatever the
// palette.
TEST_F(GeneratedReportViewTest, APNGReportIsShownTintedAndCopiedAndSavedAsReceived)
{
    auto* view = MakeView(0);
    ASSERT_NE(view, nullptr);
    const QByteArray png = PngBytes(Report());
    ScriptReport(png, 0);
    view->ButtonRead->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Master is the picture before tinting, so it equals the black and white original.
    EXPECT_EQ(view->Master().convertToFormat(QImage::Format_RGB32), Report());
    EXPECT_EQ(view->MasterBytes(), png);
    EXPECT_EQ(view->ProgressBar->value(), view->ProgressBar->maximum());
    // Paper takes the editor's background, ink its text colour.
    const QPalette colours = view->JSONEditor->palette();
    const QImage shown = view->Image->Image();
    EXPECT_EQ(shown.pixelColor(0, 0), colours.color(QPalette::Text));
    EXPECT_EQ(shown.pixelColor(15, 7), colours.color(QPalette::Base));

    // The clipboard gets the untinted picture; otherwise a dark palette would end up in the
    // document it is pasted into.
    view->CopyToClipboardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), Report());

    QTemporaryDir folder;
    view->SaveToFile(folder.filePath(QStringLiteral("r.png")));
    QFile saved(folder.filePath(QStringLiteral("r.png")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Compared as bytes, not pixels: a PNG saved as PNG is the received data, not a fresh encoding
    // of the picture.
    EXPECT_EQ(saved.readAll(), png);
    // The upper-case extension must select the BMP format just as a lower-case one would. This
    // file is a new encoding, so its pixels are compared and not its bytes.
    view->SaveToFile(folder.filePath(QStringLiteral("r.BMP")));
    QImage bitmap;
    ASSERT_TRUE(bitmap.load(folder.filePath(QStringLiteral("r.BMP")), "BMP"));
    EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), Report());
}

// A save the disk refuses (here the process may not make a file longer than
// a few bytes) keeps the old file byte for byte and tells why.
TEST_F(GeneratedReportViewTest, ASaveTheDiskRefusesKeepsTheOldFileAndTellsWhy)
{
    // One case for each way of saving: PNG bytes as received, a picture encoded anew as BMP, and
    // JSON text. DataFormat serves both as the view's format and as the printer's data type.
    const struct
    {
        int DataFormat;
        QByteArray Data;
        const char* Name;
    } cases[] = {
        { 0, PngBytes(Report()), "r.png" },
        { 0, PngBytes(Report()), "r.bmp" },
        { 2, R"({"zeta":2.10,"alfa":[1,2]})", "r.json" },
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* view = MakeView(c.DataFormat);
        ASSERT_NE(view, nullptr);
        ScriptReport(c.Data, c.DataFormat);
        view->ButtonRead->click();
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        const QString name = folder.filePath(QString::fromLatin1(c.Name));
        // Written before the limit is set, because its 12 bytes are themselves longer than the 8
        // allowed below.
        TestFiles::WriteFile(name, "stary raport");
        {
            // The inner block keeps the limit to the save alone; it must be lifted before the next
            // case writes its own old file.
            TFileSizeLimit limit(8);
            // The save is called directly, so the guard is what turns its exception into the entry
            // expected in Errors.
            App::ExceptionGuard::Run([&] { view->SaveToFile(name); });
        }
        EXPECT_EQ(TestFiles::ReadFile(name), "stary raport");
        EXPECT_EQ(Errors,
            QStringList {
                Common::Format(Translate("Nie można zapisać pliku %s: %s"), name, TFileSizeLimit::Reason()) });
        // The next case asserts that Errors is empty after its read, so this expected entry must
        // go first.
        Errors.clear();
    }
    // Three cases leave three files, the old ones. A fourth would be a half-written remnant of a
    // refused save.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3) << "no temporary file is left";
}

// Checks the order of calls into the library: it is loaded for one rendering, gets its picture
// block back, and is unloaded again.
TEST_F(GeneratedReportViewTest, PrintoutRecordsAreRenderedByTheLibraryLoadedForTheCall)
{
    auto* view = MakeView(1);
    ASSERT_NE(view, nullptr);
    ScriptReport("records of the printout", 1);
    view->ButtonRead->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // The library sees the decoded data, 23 bytes, and not the 32 characters of its Base64 text.
    // The block must be freed before the unload, while the code that frees it is still there.
    EXPECT_EQ(StubLog(), QStringList({ "load", "render 23 bytes, record size 82, no error text", "free", "unload" }));
    ASSERT_EQ(view->Master().size(), QSize(8, 4));
    // Opposite corners in plain black and white show that Master holds the library's picture
    // without the palette's colours.
    EXPECT_EQ(view->Master().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(view->Master().pixelColor(7, 3), QColor(Qt::white));

    // Failures of the library show nothing and say nothing.
    for (const char* records : { "FAIL", "EMPTY" }) {
        // The log of the previous read is removed, so the first and last lines checked below
        // belong to this one.
        QFile::remove(StubLogName());
        ScriptReport(records, 1);
        view->ButtonRead->click();
        // The picture of the earlier successful read must be gone too, or it would pass for the
        // result of this one.
        EXPECT_TRUE(view->Master().isNull()) << records;
        EXPECT_EQ(StubLog().value(0), QStringLiteral("load")) << records;
        EXPECT_EQ(StubLog().last(), QStringLiteral("unload")) << records;
        // With no picture handed out there is no block to give back, yet the unload above is still
        // required.
        EXPECT_FALSE(StubLog().contains(QStringLiteral("free"))) << records;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// The real library, built beside the program when this tree has it, draws
// the printer's text-visualisation records into the shown picture.
TEST_F(GeneratedReportViewTest, TheBuiltLibraryRendersTheTextVisualisation)
{
#ifdef RENDERING_LIBRARY_DIR
    UseLibraryFolder(QStringLiteral(RENDERING_LIBRARY_DIR));
#else
    // Leaves the test at this point, so nothing below runs without the real library.
    GTEST_SKIP() << "libORVPrintoutRendering.so is not built in this tree";
#endif
    auto* view = MakeView(1);
    ASSERT_NE(view, nullptr);
    // Two text lines of a 64-character printer, the first marking record size 82.
    QByteArray records;
    for (const char* line : { "RAPORT DOBOWY", "SUMA PLN 12,34" }) {
        // The length is given because the header contains zero bytes; taken as a C string it would
        // stop after the first byte.
        records += QByteArray("\x80\x00\x00\x00@\x00", 6);
        // Text is padded to the fixed record size: the 13 characters of the first line get 69
        // spaces to make 82, so a record with its header takes 88 bytes.
        records += QByteArray(line).leftJustified(TGeneratedReportView::RecordSize, ' ');
    }
    ScriptReport(records, 1);
    view->ButtonRead->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QImage picture = view->Master();
    ASSERT_FALSE(picture.isNull());
    // The width follows the printer's line and not the text: 64 characters at 9 pixels make 576,
    // although both lines are far shorter.
    EXPECT_EQ(picture.width(), 64 * 9);
    bool ink = false;
    // Looks for a single dark pixel and stops there. A grey level below 128 counts as ink, so the
    // test does not depend on the exact shape of the letters.
    for (int y = 0; y < picture.height() && !ink; ++y)
        for (int x = 0; x < picture.width() && !ink; ++x)
            ink = qGray(picture.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
    EXPECT_FALSE(view->ShownPicture().isNull());
}

// The library returns a block that is no picture. The view must save it under a free name, open it
// outside the program and tell the user where it went.
TEST_F(GeneratedReportViewTest, APictureQtCannotReadGoesToDocumentsBesideAnEarlierOne)
{
    auto* view = MakeView(1);
    ASSERT_NE(view, nullptr);
    QDir().mkpath(Documents());
    const QString earlier = QDir(Documents()).filePath(QStringLiteral("Raport.PNG"));
    {
        // The inner block closes the file, so its content is on disk before the view looks for a
        // free name.
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier report");
    }
    ScriptReport("JUNK records", 1);
    QString message;
    {
        TModalAnswerer answerer;
        // Queued before the click, because the box opens inside it and the click does not return
        // until the box is answered.
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        view->ButtonRead->click();
    }
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QString written = QDir(Documents()).filePath(QStringLiteral("Raport (1).PNG"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text has 15 characters; the length of 16 takes in the closing zero byte, so the whole
    // block must have been written.
    EXPECT_EQ(file.readAll(), QByteArray("no picture here", 16));
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier report"));
    // The file handed to the outside viewer must be the new one, not the earlier report with the
    // similar name.
    EXPECT_EQ(Opened, QStringList({ written }));
    EXPECT_EQ(message,
        U("Obraz raportu nie może zostać wyświetlony przez program (przekracza maksymalne wymiary).\r\n\r\nZapisano go "
          "do pliku ")
            + written + U(" i podjęto próbę otwarcia w zewnętrznej przeglądarce."));
    // The block went back to the library although it could not be shown.
    EXPECT_EQ(StubLog(), QStringList({ "load", "render 12 bytes, record size 82, no error text", "free", "unload" }));
    EXPECT_TRUE(view->Master().isNull());
}

// The PNG itself can be read, but its tinted copy cannot be made. The view must then fall back to
// a file, and must not write through a link that holds the usual name.
TEST_F(GeneratedReportViewTest, APictureTooLargeToColourGoesToANewFileForTheViewer)
{
    auto* view = MakeView(0);
    ASSERT_NE(view, nullptr);
    const QByteArray png = PngBytes(Report());
    ScriptReport(png, 0);
    // A name taken after the folder was looked at: a link to a file elsewhere.
    QDir().mkpath(Documents());
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    // The target does not exist, so a check that follows the link calls Raport.PNG free. Creating
    // it must still fail, which moves the report on to Raport (1).PNG.
    ASSERT_TRUE(QFile::link(target, QDir(Documents()).filePath(QStringLiteral("Raport.PNG"))));
    // The picture reads, but memory cannot hold its coloured copy.
    const TGeneratedReportView::TTint tint = TGeneratedReportView::TintHook;
    // A null image is what Qt gives when it cannot allocate one, so the hook brings about the
    // shortage without a huge picture.
    TGeneratedReportView::TintHook = [](const QImage&, const QColor&, const QColor&) { return QImage(); };
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        view->ButtonRead->click();
    }
    // Put back before the first assertion, since a failed ASSERT leaves the test at once and the
    // hook would stay for the tests that follow.
    TGeneratedReportView::TintHook = tint;
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_TRUE(view->Master().isNull());
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing written through the link";
    const QString written = QDir(Documents()).filePath(QStringLiteral("Raport (1).PNG"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The received bytes are written, not a new encoding of the decoded picture.
    EXPECT_EQ(file.readAll(), png);
    EXPECT_EQ(Opened, QStringList({ written }));
    EXPECT_EQ(message,
        U("Obraz raportu nie może zostać wyświetlony przez program (przekracza maksymalne wymiary).\r\n\r\nZapisano go "
          "do pliku ")
            + written + U(" i podjęto próbę otwarcia w zewnętrznej przeglądarce."));
}

// Tells two failures apart: a library file that is not there is reported to the user, while one
// without the needed entry is passed over in silence.
TEST_F(GeneratedReportViewTest, AMissingLibraryOrEntryIsHandled)
{
    auto* view = MakeView(1);
    ASSERT_NE(view, nullptr);
    QTemporaryDir empty;
    UseLibraryFolder(empty.path());
    ScriptReport("records", 1);
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        view->ButtonRead->click();
    }
    EXPECT_EQ(message, U("Brak biblioteki ") + empty.path() + U("/libORVPrintoutRendering.so."));

    // A library without RenderPNG: loaded, unloaded, nothing said.
    UseLibraryFolder(QStringLiteral(RENDERING_STUB_DIR "/NoRender"));
    // The second click reads the same scripted report again; just the folder has changed. No
    // answer is queued, because no box is expected.
    view->ButtonRead->click();
    // These two lines come from the second read alone, as the first found no library that could
    // write to the log.
    EXPECT_EQ(StubLog(), QStringList({ "load", "unload" }));
    EXPECT_TRUE(view->Master().isNull());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// The formatted text must keep the members and numbers as the printer sent them. A round trip
// through QJsonObject would sort the keys and turn 2.10 into 2.1.
TEST_F(GeneratedReportViewTest, JSONKeepsItsKeyOrderAndNumbers)
{
    auto* view = MakeView(2);
    ASSERT_NE(view, nullptr);
    ScriptReport(U(R"({"zeta":2.10,"alfa":{"łódź":[1,2]},"beta":[]})").toUtf8(), 2);
    view->ButtonRead->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Two spaces for each level, one array element to a line, and the empty array left closed on
    // its own line.
    const QString expected = U("{\n  \"zeta\": 2.10,\n  \"alfa\": {\n    \"łódź\": [\n      1,\n      2\n    ]\n  },\n"
                               "  \"beta\": []\n}");
    EXPECT_EQ(view->JSONEditor->toPlainText(), expected);

    view->CopyToClipboardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // The copy takes the whole text but must not leave it selected in the editor.
    EXPECT_FALSE(view->JSONEditor->textCursor().hasSelection());
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("r.json"));
    view->SaveToFile(name);
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The editor separates lines with LF and the file with CRLF. Here nine breaks are converted
    // and one more is added at the end, ten in all.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()),
        QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) + U("\r\n"));

    // Text that is no JSON, in Windows-1250, is shown as it came.
    ScriptReport("zap\xB3"
                 "ata {",
        2);
    view->ButtonRead->click();
    // Byte B3 is not valid UTF-8 at this place but is ł in Windows-1250, and the lone brace keeps
    // the text from being JSON.
    EXPECT_EQ(view->JSONEditor->toPlainText(), U("zapłata {"));
}

// Maps the states that bring no data to the title and message of the box the user sees. None of
// them is an error of the program, so Errors stays empty.
TEST_F(GeneratedReportViewTest, StatesWithoutAReportAreReported)
{
    auto* view = MakeView(0);
    ASSERT_NE(view, nullptr);
    const struct
    {
        int FirstState;
        const char* Title;
        const char* Message;
    } cases[] = {
        { 2, "Informacja", "Brak danych w podanym zakresie." },
        { 4, "Ostrzeżenie", "Poprzednie generowanie raportu musi się najpierw zakończyć." },
        { 9, "Błąd", "Drukarka zgłosiła błąd odczytu raportu." },
    };
    for (const auto& c : cases) {
        TPrinterModel::TReportScript script;
        script.FirstState = c.FirstState;
        Model.SetReport(script);
        QString message;
        // A new answerer for each case, so Titles holds one title when it is compared.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        view->ButtonRead->click();
        EXPECT_EQ(answerer.Titles, QStringList({ U(c.Title) })) << c.FirstState;
        EXPECT_EQ(message, U(c.Message)) << c.FirstState;
    }
    // The end of the data with none.
    QString message;
    TModalAnswerer answerer;
    answerer.Then(AppTest::Press(QDialog::Accepted, &message));
    TGeneratedReportChunk chunk;
    chunk.State = grsEndOfData;
    // Given straight to the view, without a read: an end of data before any data must say the same
    // as state 2 above.
    view->ShowResult(chunk);
    EXPECT_EQ(message, U("Brak danych w podanym zakresie."));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// An abort by the user ends in a message box and leaves the view ready, while a printer that does
// not answer goes the usual way of errors.
TEST_F(GeneratedReportViewTest, AUserAbortIsReportedAndOtherFailuresPassOn)
{
    auto* view = MakeView(0);
    ASSERT_NE(view, nullptr);
    // A report in several chunks: the user aborts between them.
    TPrinterModel::TReportScript script;
    script.Data = PngBytes(Report()).toBase64();
    // Far shorter than the Base64 text of even this small PNG, so the read needs several answers
    // and has a point between them at which to stop.
    script.ChunkSize = 16;
    script.DataType = 0;
    Model.SetReport(script);
    Session.OnAbortCheck = [] { return true; };
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        view->ButtonRead->click();
    }
    // Must be cleared before the next read, which would otherwise end as an abort and not with the
    // error expected below.
    Session.OnAbortCheck = nullptr;
    EXPECT_EQ(message, U("Odczyt przerwany przez użytkownika."));
    // Back at the start, so a broken read does not look like one that is partly done.
    EXPECT_EQ(view->ProgressBar->value(), 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_TRUE(view->ButtonRead->isEnabled());

    // Silence makes the read fail for another reason. No answerer waits here, since the failure is
    // expected in Errors and not in a box of the view.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Silence(); });
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
}

// Pictures of the view in a light and a dark palette, for a look by eye.
TEST_F(GeneratedReportViewTest, Screenshots)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    dark.setColor(QPalette::Highlight, QColor(38, 79, 120));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    const QPalette light = QGuiApplication::palette();
    QImage report(300, 120, QImage::Format_RGB32);
    report.fill(Qt::white);
    // Bars of changing length, like lines of text: row 10 runs 70 pixels, row 22 runs 154, row 34
    // runs 238, and row 46 wraps round to 62. The corner stays white for the check of the paper
    // colour.
    for (int y = 10; y < 110; y += 12)
        for (int x = 10; x < 10 + (y * 7) % 260; ++x)
            report.setPixel(x, y, qRgb(0, 0, 0));
    for (const auto& [palette, name] :
        { std::pair { light, "GeneratedReportLight.png" }, std::pair { dark, "GeneratedReportDark.png" } }) {
        auto* view = MakeView(0);
        ASSERT_NE(view, nullptr);
        view->setPalette(palette);
        // Shows the bytes directly, so no printer or modal box takes part in the screenshot.
        view->ShowPNGStream(PngBytes(report));
        view->resize(640, 480);
        const QImage shot = view->grab().toImage();
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QLatin1String(name), "PNG"));
        // The picture follows the palette change: paper is the edit box.
        EXPECT_EQ(view->Image->Image().pixelColor(0, 0), palette.color(QPalette::Base)) << name;
        delete view;
    }
}

} // namespace
