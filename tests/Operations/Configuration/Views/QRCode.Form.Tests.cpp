/*
 * Checks the form that edits a serviceman's data, shows it as a QR code and takes it back from a
 * scanner. Data goes from the fields to JSON, from JSON to a bitmap, and from there to the screen,
 * a printer or a file; the tests close the circle by decoding the bitmap with ZBar and by feeding
 * the JSON into a form again. Settings and the printer hook are shared by the whole process, so
 * the fixture puts them back around each test. The last tests cover the stored window place and
 * the entry function that copies edited data to its caller.
 */
#include "QRCode.Form.h"

#include "ConfigurationViewsTestSupport.h"
#include "DateTimeSelector.h"
#include "Frame.PrintTextEditor.h"
#include "Graphics.QRCode.h"
#include "Operations.Views.FieldMark.h"
#include "TestValues.h"
#include "ZbarReader.h"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace ConfigurationTest;

namespace {

// The service point text carries escape sequences, a line break and Polish letters, so a round
// trip through JSON and the QR code has to preserve these as well as plain text.
TServicemanQRData Sample()
{
    TServicemanQRData data;
    data.ServicePointText = U("\x1b+\x1b|SERWIS KAS\nul. Ogrodowa 5, Łódź");
    data.Name = QStringLiteral("Jan");
    data.Surname = U("Przykładowy");
    data.Identifier = QStringLiteral("KMZ/975");
    data.IdentifierDate = Date(2024, 2, 1);
    data.TaxPayerID = QStringLiteral("526-025-02-74");
    return data;
}

// Compares field by field. A member added to TServicemanQRData must be added here too, or the
// round trip tests will not notice its loss.
bool Same(const TServicemanQRData& a, const TServicemanQRData& b)
{
    return a.ServicePointText == b.ServicePointText && a.Name == b.Name && a.Surname == b.Surname
        && a.Identifier == b.Identifier && a.IdentifierDate == b.IdentifierDate && a.TaxPayerID == b.TaxPayerID;
}

// Keeps ChoosePrinterHook as it was before the test and puts it back afterwards, since a hook left
// behind would hold references to the locals of a finished test. Settings are reset on both sides,
// so neither an earlier run nor this one leaks a stored window place.
class QRCodeFormTest : public AppTest::TCollectErrorsTest
{
protected:
    void SetUp() override
    {
        AppTest::TCollectErrorsTest::SetUp();
        AppTest::ResetSettings();
        FPreviousHook = QRCode::Form::ChoosePrinterHook;
    }
    void TearDown() override
    {
        QRCode::Form::ChoosePrinterHook = FPreviousHook;
        AppTest::ResetSettings();
        AppTest::TCollectErrorsTest::TearDown();
    }

private:
    QRCode::Form::TChoosePrinter FPreviousHook;
};

TEST_F(QRCodeFormTest, TheCodeShowsTheJSONAScannerReadsBack)
{
    TQRCodeForm form;
    form.SetData(Sample());
    form.GenerateClick();
    const QString json = form.QRCodeJSON->text();
    // Characters that need escaping travel as names in angle brackets: the escape character as
    // <ESC>, the line break as <LF>, and "|" by its hexadecimal code as <#$7C>.
    EXPECT_TRUE(json.startsWith(QStringLiteral("{\"QRCodeData\":{\"Text\":\"<ESC>+<ESC><#$7C>SERWIS KAS<LF>")));
    ASSERT_FALSE(form.Bitmap().isNull());
    EXPECT_EQ(form.Bitmap().format(), QImage::Format_Mono);
    EXPECT_LE(form.Bitmap().width(), QRCode::Form::ImageSize);
    const auto decoded = ZbarReader::Decode(form.Bitmap());
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].Type, QStringLiteral("QR-Code"));
    EXPECT_EQ(QString::fromUtf8(decoded[0].Data), json);

    // Read back through the edit, the fields come out the same.
    TQRCodeForm other;
    other.QRCodeJSON->setText(json);
    // QLineEdit::setText does not emit textEdited, so the parse is asked for directly instead of
    // being set off by typing.
    other.ParseClick();
    EXPECT_TRUE(Same(other.Data(), Sample()));
}

TEST_F(QRCodeFormTest, ModulesShrinkForLongTexts)
{
    // Both limits in the notes stand for 312 pixels, 104 x 3 and 156 x 2. At 3 pixels a module 109
    // columns would take 327, so they drop to 2 and take 218; 165 columns would take 330 at 2, so
    // they drop to 1 and take 165.
    const struct
    {
        int Length;
        int Module;
    } cases[] = {
        { 10, 3 }, // 29 columns with the quiet zone
        { 900, 2 }, // version 21: 109 columns, more than 104
        { 2100, 1 }, // version 35: 165 columns, more than 156
    };
    for (const auto& c : cases) {
        const QImage image = QRCode::Form::RenderCode(QString(c.Length, QLatin1Char('x')));
        // The symbol is encoded a second time to learn its size in modules. The error level must
        // match the one RenderCode uses, as a higher level can need a larger symbol and the widths
        // would then differ.
        const Graphics::QRCode::TQRSymbol symbol
            = Graphics::QRCode::EncodeText(QString(c.Length, QLatin1Char('x')), Graphics::QRCode::TQRErrorLevel::L);
        EXPECT_EQ(image.width(), (symbol.Size + 2 * QRCode::Form::QuietZone) * c.Module) << c.Length;
        // The quiet zone is white, the finder's corner black.
        EXPECT_EQ(image.pixelIndex(0, 0), 1);
        EXPECT_EQ(image.pixelIndex(QRCode::Form::QuietZone * c.Module, QRCode::Form::QuietZone * c.Module), 0);
    }
    EXPECT_TRUE(QRCode::Form::RenderCode(QString()).isNull());
}

TEST_F(QRCodeFormTest, AScannedTextFillsTheFieldsAtItsClosingBraces)
{
    TQRCodeForm form;
    form.SetData(Sample());
    TServicemanQRData scanned = Sample();
    scanned.ServicePointText = QStringLiteral("PUNKT\nDRUGI");
    scanned.Name = QStringLiteral("Anna");
    // A surname of two words has to come back whole, with the first name still separate from it.
    scanned.Surname = QStringLiteral("Maria Nowak");
    scanned.IdentifierDate = Date(2020, 1, 31);
    const QString json = QRCode::ServicemanJSON::BuildJSON(scanned);
    form.QRCodeJSON->setFocus();
    // keyClicks sends one key at a time, so the form sees a longer piece of JSON after each one.
    // With the last brace held back the text is still incomplete and the fields must keep their
    // old values.
    QTest::keyClicks(form.QRCodeJSON, json.chopped(1));
    EXPECT_EQ(form.ServicemanName->text(), QStringLiteral("Jan")); // not complete yet
    QTest::keyClicks(form.QRCodeJSON, QStringLiteral("}"));
    EXPECT_TRUE(Same(form.Data(), scanned));
    // The edit is emptied after a successful scan, so the next scan does not get appended to this
    // one. The bitmap below already shows the new data without a call to GenerateClick.
    EXPECT_TRUE(form.QRCodeJSON->text().isEmpty());
    EXPECT_EQ(ZbarReader::Decode(form.Bitmap()).at(0).Data, json.toUtf8());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(QRCodeFormTest, AValueWithAControlCharacterChangesNothing)
{
    TQRCodeForm form;
    form.SetData(Sample());
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        // "Text" is valid and stands before the bad name, so this also shows that no field is
        // taken over until the whole input has passed.
        const QString json = QStringLiteral("{\"QRCodeData\":{\"Text\":\"OK\",\"ServiceManName\":\"Jan<CR>X Y\"}}");
        form.QRCodeJSON->setText(json);
        // setText alone stays silent, so the signal a user's edit would send is emitted by hand.
        Q_EMIT form.QRCodeJSON->textEdited(json);
    }
    EXPECT_EQ(
        message, U("Pole „ServiceManName\" kodu QR zawiera niedozwolony znak sterujący. Dane nie zostały zmienione."));
    EXPECT_TRUE(Same(form.Data(), Sample()));
    EXPECT_TRUE(form.QRCodeJSON->text().isEmpty());
}

TEST_F(QRCodeFormTest, FieldsAreMarkedWhenThePrinterWouldRefuseThem)
{
    TQRCodeForm form;
    form.SetData(Sample());
    EXPECT_FALSE(Operations::Views::FieldMark::IsMarkedInvalid(form.ServicePointTaxPayerID));
    EXPECT_FALSE(Operations::Views::FieldMark::IsMarkedInvalid(form.ServicemanIdentifierNumber));
    // The NIP checksum weighs the first nine digits with 6, 5, 7, 2, 3, 4, 5, 6, 7 and takes the
    // sum modulo 11. Here 230 leaves 10, which no last digit can match; the sample's 169 leaves 4,
    // its last digit.
    form.ServicePointTaxPayerID->setText(QStringLiteral("123-456-78-90"));
    form.ServicemanIdentifierNumber->clear();
    EXPECT_TRUE(Operations::Views::FieldMark::IsMarkedInvalid(form.ServicePointTaxPayerID));
    EXPECT_TRUE(Operations::Views::FieldMark::IsMarkedInvalid(form.ServicemanIdentifierNumber));
    // The identifier takes capitals and its own characters only.
    form.ServicemanIdentifierNumber->setText(U("kmż/9 x"));
    // Small letters are raised, "ż" loses its dot and the space is dropped.
    EXPECT_EQ(form.ServicemanIdentifierNumber->text(), QStringLiteral("KMZ/9X"));
}

TEST_F(QRCodeFormTest, PrintsTheCodeAtTheAskedSize)
{
    // Millimetres become dots through 25.4 to the inch: 30 / 25.4 * 600 is 708.66, rounded to 709.
    // The second line gives the same size for a larger image, so the pixel count has no say, and
    // the third shows that the scale need not be a whole number.
    EXPECT_EQ(QRCode::Form::PrintedSize(QSize(100, 100), 30, 600), QSize(709, 709));
    EXPECT_EQ(QRCode::Form::PrintedSize(QSize(300, 300), 30, 600), QSize(709, 709));
    EXPECT_EQ(QRCode::Form::PrintedSize(QSize(99, 99), 25.4, 300), QSize(300, 300));

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("kod.pdf"));
    int resolution = 0;
    // The hook stands in for the printer dialog. It looks at the page setup the form prepared,
    // then turns the output to a PDF file. It stays set for both print clicks below.
    QRCode::Form::ChoosePrinterHook = [&](QPrinter& printer, QWidget*) {
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_EQ(printer.duplex(), QPrinter::DuplexNone);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        resolution = printer.resolution();
        return true;
    };
    TQRCodeForm form;
    form.SetData(Sample());
    form.GenerateClick();
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Drukowanie kodu QR"));
            if (auto* edit = dialog.findChild<QLineEdit*>()) {
                EXPECT_EQ(edit->text(), QStringLiteral("30"));
                edit->setText(QStringLiteral("25.5"));
            }
            return int(UI::Modal::mrOk);
        });
        form.PrintButton->click();
    }
    // Still 0 if the hook was never called, in which case its checks would have been skipped
    // unnoticed.
    EXPECT_GT(resolution, 0);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The job's title, which the document carries in UTF-16.
    QByteArray title;
    // UTF-16 with the high byte first: an ASCII letter becomes a zero byte followed by the letter.
    for (const char c : QByteArray("Wydruk kodu QR"))
        title.append('\0').append(c);
    EXPECT_TRUE(bytes.contains(title));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();

    // A size of nothing prints nothing.
    QFile::remove(pdf);
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            if (auto* edit = dialog.findChild<QLineEdit*>())
                edit->setText(QStringLiteral("abc"));
            return int(UI::Modal::mrOk);
        });
        form.PrintButton->click();
    }
    // The first PDF was removed before this click, so a file here could only come from a second
    // print.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(QRCodeFormTest, SavesTheCodeAsABitmap)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kod.bmp"));
    TQRCodeForm form;
    form.SetData(Sample());
    form.GenerateClick();
    {
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            // A cast to a reference throws std::bad_cast when some other dialog opens, so the test
            // cannot go on with the wrong one.
            auto& fileDialog = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(fileDialog.defaultSuffix(), QStringLiteral("bmp"));
            fileDialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        form.SaveBitmapButton->click();
    }
    QImage saved(path, "BMP");
    ASSERT_FALSE(saved.isNull());
    // Decoding the file instead of the form's bitmap proves that the saved modules are still
    // readable.
    EXPECT_EQ(ZbarReader::Decode(saved).at(0).Data, form.QRCodeJSON->text().toUtf8());
}

TEST_F(QRCodeFormTest, TheStoredPlaceAppliesOnlyWhenLargeEnoughAndOnScreen)
{
    const QString section = QStringLiteral("OknoKodQR");
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // The place is read while the form is being built, so settings have to be written before the
    // constructor runs. A width of 900 is too small, and then the stored left edge of 5 is dropped
    // along with it.
    AppTest::SetSetting(section, QStringLiteral("Szerokosc"), QStringLiteral("900"));
    AppTest::SetSetting(section, QStringLiteral("Wysokosc"), QStringLiteral("700"));
    AppTest::SetSetting(section, QStringLiteral("Lewy"), QStringLiteral("5"));
    {
        TQRCodeForm form;
        EXPECT_NE(form.x(), 5);
        EXPECT_EQ(form.width(), QRCode::Form::MinWidth);
    }
    AppTest::SetSetting(section, QStringLiteral("Szerokosc"), QStringLiteral("1000"));
    // On no screen: centred, its title bar on the screen.
    AppTest::SetSetting(section, QStringLiteral("Lewy"), QString::number(desktop.right() + 500));
    AppTest::SetSetting(section, QStringLiteral("Gorny"), QString::number(desktop.top() - 300));
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        TQRCodeForm form;
        EXPECT_EQ(form.size(), QSize(1000, 700));
        // qMax matters on a screen smaller than the window: centring alone would put the left
        // edge, and below it the title bar, off the screen.
        EXPECT_EQ(form.x(), qMax(area.left(), area.left() + (area.width() - 1000) / 2));
        EXPECT_EQ(form.y(), qMax(area.top(), area.top() + (area.height() - 700) / 2));
    }
    // Partly on the screen: kept within the desktop.
    AppTest::SetSetting(section, QStringLiteral("Lewy"), QString::number(desktop.right() - 50));
    TQRCodeForm form;
    EXPECT_EQ(form.width(), 1000);
    EXPECT_EQ(form.height(), 700);
    // At least 100 columns must stay visible. On a desktop from 0 with width 1920, right() is 1919
    // and the stored left edge 1869, which shows 51 columns; the form moves to 1820. The top,
    // stored 300 above the desktop, moves down to its edge.
    EXPECT_EQ(form.x(), desktop.left() + desktop.width() - 100);
    EXPECT_EQ(form.y(), desktop.top());

    form.move(desktop.left() + 10, desktop.top() + 20);
    // Closing with Cancel stores the place too, as it has nothing to do with accepting the data.
    form.done(UI::Modal::mrCancel);
    EXPECT_EQ(Configuration::Config().ReadInteger(section, QStringLiteral("Lewy"), 0), desktop.left() + 10);
    EXPECT_EQ(Configuration::Config().ReadInteger(section, QStringLiteral("Szerokosc"), 0), 1000);
}

TEST_F(QRCodeFormTest, TheEntryHandsTheDataBackOnlyOnOK)
{
    int printerType = 3;
    QString text = QStringLiteral("PUNKT");
    QString name = QStringLiteral("Jan");
    QString surname = QStringLiteral("Kowalski");
    QString identifier = QStringLiteral("KMZ/975");
    TDateTime date = Date(2022, 3, 4);
    QString nip = QStringLiteral("526-025-02-74");
    {
        TModalAnswerer answerer;
        // The answerer runs this while the dialog is open, and its return value becomes the
        // dialog's result. The form comes up with the code already drawn but the JSON edit empty,
        // ready for a scanner.
        answerer.Then([](QDialog& dialog) {
            auto& form = dynamic_cast<TQRCodeForm&>(dialog);
            EXPECT_EQ(form.Editor->PrinterType->currentIndex(), 3);
            EXPECT_EQ(form.Editor->FormattedText(), QStringLiteral("PUNKT"));
            EXPECT_TRUE(form.QRCodeJSON->text().isEmpty());
            EXPECT_FALSE(form.Bitmap().isNull());
            form.ServicemanSurname->setText(QStringLiteral("Nowak"));
            return int(UI::Modal::mrCancel);
        });
        EXPECT_FALSE(
            QRCode::Form::EditServicemanQRCode(nullptr, printerType, text, name, surname, identifier, date, nip));
    }
    // The surname was changed in the dialog, so the caller's old value shows that Cancel copies
    // nothing back.
    EXPECT_EQ(surname, QStringLiteral("Kowalski"));
    {
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            auto& form = dynamic_cast<TQRCodeForm&>(dialog);
            form.Editor->SelectPrinterType(1);
            form.ServicemanSurname->setText(QStringLiteral("Nowak"));
            form.FIdentifierDate->SetDateTime(Date(2021, 1, 2));
            return int(UI::Modal::mrOk);
        });
        EXPECT_TRUE(
            QRCode::Form::EditServicemanQRCode(nullptr, printerType, text, name, surname, identifier, date, nip));
    }
    EXPECT_EQ(printerType, 1);
    EXPECT_EQ(surname, QStringLiteral("Nowak"));
    EXPECT_EQ(date, Date(2021, 1, 2));
    // Switching the printer type in the editor must leave a plain text as it was.
    EXPECT_EQ(text, QStringLiteral("PUNKT"));
}

} // namespace
