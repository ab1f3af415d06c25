/*
 * Shows a serviceman's data next to a QR code holding the same data as JSON, and converts between
 * the two. GenerateClick goes from the fields to the JSON text and on to an image; ParseClick goes
 * from the text back to the fields. The last image stays in FBitmap, which saving and printing
 * use, so they do not follow later edits. EditServicemanQRCode runs the dialog and changes the
 * caller's variables only when it is confirmed. The window's size and place are read at
 * construction and stored on closing.
 */
#include "QRCode.Form.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Common.WholeFile.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "Frame.PrintTextEditor.h"
#include "Graphics.QRCode.h"
#include "Operations.Views.FieldMark.h"
#include "Operations.Views.h"
#include "Protocol.CharSets.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Fiscalization.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.FileDialogs.h"
#include "UI.InputFilters.h"
#include "UI.ScreenFit.h"

#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

using App::ExceptionGuard::Slot;
namespace OknoKodQR = Configuration::OknoKodQR;

namespace {

// The size the dialog opens with when no usable one is stored.
constexpr int DesignWidth = 900;
constexpr int DesignHeight = 620;
constexpr int Gap = 8;
constexpr int EditHeight = 23;
constexpr int LabelHeight = 15;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 32;

// Ł takes two bytes in UTF-8, so the list must be read with fromUtf8 before it is used character
// by character.
const char* const QRIdentifierCharacters = "ABCDEFGHIJKLŁMNOPQRSTUVWXYZ0123456789-/";

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* AddEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* AddButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The dialog starts from the settings already in printer and writes the user's choice back into
// it, so PreparePrinter has to run earlier.
bool DefaultChoosePrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return UI::Modal::Execute(dialog) == QDialog::Accepted;
}

// A4 upright on one side; the tractor feed where the printer has one.
void PreparePrinter(QPrinter& printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDuplex(QPrinter::DuplexNone);
    // A printer without a tractor keeps its own source.
    const QPrinter::PaperSource source = printer.paperSource();
    printer.setPaperSource(QPrinter::Tractor);
    if (printer.paperSource() != QPrinter::Tractor)
        printer.setPaperSource(source);
}

} // namespace

namespace QRCode::Form {

// PrintClick calls the printer choice through this variable, so it can be replaced to print
// without a dialog. A replacement returns false to cancel; it applies to all forms in the program.
TChoosePrinter ChoosePrinterHook = DefaultChoosePrinter;

// Draws the symbol with a light border of QuietZone modules on each side, at 1 to 3 pixels a
// module. If QuietZone were 4, a symbol of 25 modules would have 33 columns; a width of 100 then
// gives 3 pixels a module and an image of 99 x 99. The lower limit of 1 means that the image can
// be larger than imageWidth. An empty symbol gives a null image, which the callers test for.
QImage RenderCode(const QString& text, int imageWidth)
{
    const Graphics::QRCode::TQRSymbol symbol
        = Graphics::QRCode::EncodeText(text, Graphics::QRCode::TQRErrorLevel::L, 0);
    if (symbol.IsEmpty())
        return QImage();
    const int columns = symbol.Size + 2 * QuietZone;
    const int module = qMax(1, qMin(3, imageWidth / columns));
    QImage image(module * columns, module * columns, QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    // The image starts all black (index 0); the loops paint only the light modules and the border
    // with index 1.
    image.fill(0);
    for (int row = 0; row < columns; ++row)
        for (int column = 0; column < columns; ++column) {
            const int r = row - QuietZone;
            const int c = column - QuietZone;
            // Positions outside the symbol belong to the border and stay light. The test also
            // keeps Dark from being asked about them.
            const bool inside = r >= 0 && c >= 0 && r < symbol.Size && c < symbol.Size;
            if (inside && symbol.Dark(r, c))
                continue;
            for (int y = row * module; y < (row + 1) * module; ++y)
                for (int x = column * module; x < (column + 1) * module; ++x)
                    image.setPixel(x, y, 1);
        }
    return image;
}

// Turns millimetres into printer dots, at 25.4 mm to the inch; sizeMm is the width of the whole
// bitmap, border included. A bitmap 99 pixels wide at 30 mm and 600 dpi becomes 30 * 600 / 25.4 =
// 708.66, so 709 dots. The height uses the same factor, which keeps the proportions. The check on
// the width prevents a division by zero.
QSize PrintedSize(const QSize& bitmap, double sizeMm, int dotsPerInch)
{
    if (bitmap.width() <= 0)
        return QSize();
    const double factor = sizeMm * dotsPerInch / (25.4 * bitmap.width());
    return QSize(int(std::lround(bitmap.width() * factor)), int(std::lround(bitmap.height() * factor)));
}

bool EditServicemanQRCode(QWidget* owner, int& printerTypeIndex, QString& servicePointText, QString& name,
    QString& surname, QString& identifier, TDateTime& identifierDate, QString& taxPayerID)
{
    TQRCodeForm form(owner);
    Translation::UI::TranslateComponent(&form);
    // Only an operation view has a session from which the printer type can be detected; under
    // another owner no detector is set.
    if (const auto* view = qobject_cast<const TOperationView*>(owner))
        form.Editor->SetPrinterTypeDetector(Operations::Views::PrinterTypeDetector(view->Session()));
    // The printer type comes before SetData, so the text is put into an editor already set up for
    // that type.
    form.Editor->SelectPrinterType(printerTypeIndex);
    form.Editor->PrinterTypeChange();
    // The braces fill TServicemanQRData by position, so the order must follow its declaration.
    form.SetData({ servicePointText, name, surname, identifier, identifierDate, taxPayerID });
    form.GenerateClick();
    // GenerateClick has shown the code for the passed data and left its JSON in the edit. The edit
    // is emptied and focused so that a scan or paste is not appended to that text.
    form.QRCodeJSON->clear();
    form.QRCodeJSON->setFocus();
    if (UI::Modal::Execute(form) != UI::Modal::mrOk)
        return false;
    const TServicemanQRData data = form.Data();
    printerTypeIndex = form.Editor->PrinterType->currentIndex();
    servicePointText = data.ServicePointText;
    name = data.Name;
    surname = data.Surname;
    identifier = data.Identifier;
    identifierDate = data.IdentifierDate;
    taxPayerID = data.TaxPayerID;
    return true;
}

} // namespace QRCode::Form

TQRCodeForm::TQRCodeForm(QWidget* owner)
    : TModalForm(owner)
    , QRCodeJSONLabel(AddLabel(this, QStringLiteral("QRCodeJSONLabel"),
          QStringLiteral(TRANSLATABLE("Kod QR (JSON) — wklej odczytany kod lub użyj Generuj"))))
    , QRCodeJSON(AddEdit(this, QStringLiteral("QRCodeJSON")))
    , ParseButton(AddButton(this, QStringLiteral("ParseButton"), QStringLiteral(TRANSLATABLE("Analizuj"))))
    , EditorHost(new QWidget(this))
    , Editor(new TPrintTextEditorFrame(EditorHost))
    , QRCodeImage(new QLabel(this))
    , GenerateButton(AddButton(this, QStringLiteral("GenerateButton"), QStringLiteral(TRANSLATABLE("Generuj"))))
    , SaveBitmapButton(
          AddButton(this, QStringLiteral("SaveBitmapButton"), QStringLiteral(TRANSLATABLE("Zapisz obraz"))))
    , PrintButton(AddButton(this, QStringLiteral("PrintButton"), QStringLiteral(TRANSLATABLE("Drukuj"))))
    , ServicemanNameLabel(AddLabel(this, QStringLiteral("ServicemanNameLabel"), QStringLiteral(TRANSLATABLE("Imię"))))
    , ServicemanName(AddEdit(this, QStringLiteral("ServicemanName")))
    , ServicemanSurnameLabel(
          AddLabel(this, QStringLiteral("ServicemanSurnameLabel"), QStringLiteral(TRANSLATABLE("Nazwisko"))))
    , ServicemanSurname(AddEdit(this, QStringLiteral("ServicemanSurname")))
    , ServicemanIdentifierNumberLabel(AddLabel(
          this, QStringLiteral("ServicemanIdentifierNumberLabel"), QStringLiteral(TRANSLATABLE("Nr identyfikatora"))))
    , ServicemanIdentifierNumber(AddEdit(this, QStringLiteral("ServicemanIdentifierNumber")))
    , IdentifierDateLabel(
          AddLabel(this, QStringLiteral("IdentifierDateLabel"), QStringLiteral(TRANSLATABLE("Data uprawnień"))))
    , FIdentifierDate(new TDateTimeSelector(this))
    , ServicePointTaxPayerIDLabel(
          AddLabel(this, QStringLiteral("ServicePointTaxPayerIDLabel"), QStringLiteral(TRANSLATABLE("NIP serwisu"))))
    , ServicePointTaxPayerID(AddEdit(this, QStringLiteral("ServicePointTaxPayerID")))
    , OKButton(AddButton(this, QStringLiteral("OKButton"), QStringLiteral("OK")))
    , CancelButton(AddButton(this, QStringLiteral("CancelButton"), QStringLiteral(TRANSLATABLE("Anuluj"))))
{
    setWindowTitle(QStringLiteral(TRANSLATABLE("Kod QR")));
    setMinimumSize(QRCode::Form::MinWidth, QRCode::Form::MinHeight);
    EditorHost->setObjectName(QStringLiteral("EditorHost"));
    Editor->setObjectName(QStringLiteral("Editor"));
    QRCodeImage->setObjectName(QStringLiteral("QRCodeImage"));
    QRCodeImage->setAlignment(Qt::AlignCenter);
    // The image is shown pixel for pixel; stretching it to the label would make the modules
    // uneven.
    QRCodeImage->setScaledContents(false);
    QRCodeImage->resize(QRCode::Form::ImageSize, QRCode::Form::ImageSize);
    FIdentifierDate->setObjectName(QStringLiteral("FIdentifierDate"));
    FIdentifierDate->SetDataType(DateTimeSelector::dtDate);
    FIdentifierDate->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    UI::InputFilters::AttachCharFilter(ServicemanIdentifierNumber,
        Protocol::CharSets::MakeCharRule(QString::fromUtf8(QRIdentifierCharacters), true, 0, true));
    SetButtonResult(OKButton, UI::Modal::mrOk, true, false);
    SetButtonResult(CancelButton, UI::Modal::mrCancel, false, true);

    // textEdited comes only from the user's edits, so the setText in GenerateClick does not start
    // a parse. The two textChanged connections below also react to values set by SetData, which
    // keeps the marks current.
    connect(QRCodeJSON, &QLineEdit::textEdited, this, Slot([this] { QRCodeJSONEdited(); }));
    connect(ParseButton, &QPushButton::clicked, this, Slot([this] { ParseClick(); }));
    connect(GenerateButton, &QPushButton::clicked, this, Slot([this] { GenerateClick(); }));
    connect(SaveBitmapButton, &QPushButton::clicked, this, Slot([this] { SaveBitmapClick(); }));
    connect(PrintButton, &QPushButton::clicked, this, Slot([this] { PrintClick(); }));
    connect(ServicemanIdentifierNumber, &QLineEdit::textChanged, this, Slot([this] { MarkFields(); }));
    connect(ServicePointTaxPayerID, &QLineEdit::textChanged, this, Slot([this] { MarkFields(); }));

    // Set before RestoreGeometry, which only centres the window when it finds no usable stored
    // size.
    resize(DesignWidth, DesignHeight);
    RestoreGeometry();
    // Needed once by hand, because fields that are still empty have not emitted textChanged.
    MarkFields();
    // Qt delays the resize event of a hidden widget until it is shown, so the controls get their
    // first layout here.
    LayoutControls();
}

TServicemanQRData TQRCodeForm::Data() const
{
    TServicemanQRData data;
    data.ServicePointText = Editor->FormattedText();
    data.Name = ServicemanName->text();
    data.Surname = ServicemanSurname->text();
    data.Identifier = ServicemanIdentifierNumber->text();
    data.IdentifierDate = FIdentifierDate->DateTime();
    data.TaxPayerID = ServicePointTaxPayerID->text();
    return data;
}

// Replaces all six values. The identifier and tax number are marked again through textChanged when
// their text changes.
void TQRCodeForm::SetData(const TServicemanQRData& data)
{
    Editor->SetFormattedText(data.ServicePointText);
    ServicemanName->setText(data.Name);
    ServicemanSurname->setText(data.Surname);
    ServicemanIdentifierNumber->setText(data.Identifier);
    FIdentifierDate->SetDateTime(data.IdentifierDate);
    ServicePointTaxPayerID->setText(data.TaxPayerID);
}

void TQRCodeForm::GenerateClick()
{
    // Shown for copying; only a typed, pasted or scanned text is read back.
    QRCodeJSON->setText(QRCode::ServicemanJSON::BuildJSON(Data()));
    // With no JSON text the previous image stays. A text that cannot be encoded gives a null
    // image: the picture disappears, and saving and printing then do nothing.
    if (!QRCodeJSON->text().isEmpty()) {
        FBitmap = QRCode::Form::RenderCode(QRCodeJSON->text(), QRCodeImage->width());
        QRCodeImage->setPixmap(QPixmap::fromImage(FBitmap));
    }
    QRCodeJSON->setFocus();
}

void TQRCodeForm::ParseClick()
{
    // Parsing works on a copy of the present values, which goes back to the fields only on Parsed,
    // so a refused text changes nothing on the form.
    TServicemanQRData data = Data();
    QString refusedKey;
    switch (QRCode::ServicemanJSON::ParseJSON(QRCodeJSON->text(), data, refusedKey)) {
    case QRCode::ServicemanJSON::TParseResult::NoData:
        break;
    case QRCode::ServicemanJSON::TParseResult::Refused:
        TDialog::ShowWarning(
            Common::Format(Translate(QStringLiteral(
                               "Pole „%s\" kodu QR zawiera niedozwolony znak sterujący. Dane nie zostały zmienione.")),
                refusedKey));
        break;
    case QRCode::ServicemanJSON::TParseResult::Parsed:
        SetData(data);
        break;
    }
    QRCodeJSON->setFocus();
}

// A scanner that acts as a keyboard delivers the code character by character, so nothing is read
// until the two closing braces of the nested JSON object stand side by side. After the first brace
// the method still returns; the second one starts the parse.
void TQRCodeForm::QRCodeJSONEdited()
{
    if (!QRCodeJSON->text().contains(QStringLiteral("}}")))
        return;
    // The edit is emptied for the next scan also when reading fails.
    struct TEmptyAfter
    {
        // The destructor runs when the method ends, after GenerateClick, so it also removes the
        // JSON written there; the image stays on the form.
        QLineEdit* Edit;
        ~TEmptyAfter() { Edit->clear(); }
    } emptyAfter { QRCodeJSON };
    ParseClick();
    // Follows the parse so that the picture shows the fields as accepted. After a refused text it
    // is made from the unchanged fields.
    GenerateClick();
}

void TQRCodeForm::SaveBitmapClick()
{
    if (!FBitmap.isNull()) {
        QString fileName;
        if (UI::FileDialogs::SelectSaveFile(Translate(QStringLiteral("Bitmapy (*.bmp)|*.bmp")), fileName,
                QStringLiteral("bmp"), QString(), QString())) {
            // The lambda passes on the result of QImage::save, so Write learns when the encoding
            // fails.
            Common::WholeFile::Write(fileName, [&](QIODevice& device) { return FBitmap.save(&device, "BMP"); });
        }
    }
    QRCodeJSON->setFocus();
}

// Ends without a message when there is no image, the size is cancelled or not above 0, or no
// printer is chosen; only a failure to start the print job is thrown as an error.
void TQRCodeForm::PrintClick()
{
    if (FBitmap.isNull() || FBitmap.width() == 0)
        return;
    QString sizeText = QStringLiteral("30");
    if (!TDialog::InputBox(QStringLiteral(TRANSLATABLE("Drukowanie kodu QR")),
            QStringLiteral(TRANSLATABLE("Podaj rozmiar kodu [mm]")), sizeText))
        return;
    const double size = Protocol::Commands::Fields::ReadNumber(sizeText, 0);
    if (size <= 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    if (!QRCode::Form::ChoosePrinterHook(printer, this))
        return;
    printer.setDocName(Translate(QStringLiteral("Wydruk kodu QR")));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(Translate(QStringLiteral("Nie można rozpocząć wydruku na wybranej drukarce.")));
    // The resolution is read after the printer is chosen, since another printer can have another
    // dpi and the size in millimetres depends on it.
    painter.drawImage(
        QRect(QPoint(0, 0), QRCode::Form::PrintedSize(FBitmap.size(), size, printer.resolution())), FBitmap);
    painter.end();
}

void TQRCodeForm::MarkFields()
{
    Operations::Views::FieldMark::Mark(ServicemanIdentifierNumber, !ServicemanIdentifierNumber->text().isEmpty());
    Operations::Views::FieldMark::Mark(
        ServicePointTaxPayerID, Protocol::Commands::Fiscalization::IsValidNIP(ServicePointTaxPayerID->text()));
}

// The accept and reject of QDialog both end in done, so the geometry is saved whichever way the
// dialog is left, and before the base class closes it.
void TQRCodeForm::done(int result)
{
    SaveGeometry();
    TModalForm::done(result);
}

void TQRCodeForm::RestoreGeometry()
{
    const TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(OknoKodQR::Section);
    const int width = config.ReadInteger(section, QLatin1String(OknoKodQR::Szerokosc), 0);
    const int height = config.ReadInteger(section, QLatin1String(OknoKodQR::Wysokosc), 0);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Missing entries read as 0, which is below the minimum, so a first run comes here and the
    // window is centred at the size it already has.
    if (width < QRCode::Form::MinWidth || height < QRCode::Form::MinHeight || !screen) {
        if (screen) {
            const QRect area = screen->availableGeometry();
            move(area.left() + (area.width() - this->width()) / 2, area.top() + (area.height() - this->height()) / 2);
        }
        return;
    }
    const int storedLeft = config.ReadInteger(section, QLatin1String(OknoKodQR::Lewy), x());
    const int storedTop = config.ReadInteger(section, QLatin1String(OknoKodQR::Gorny), y());
    // A place that no screen shows any more: centred.
    if (!UI::ScreenFit::IsOnAnyScreen(QRect(storedLeft, storedTop, width, height))) {
        resize(width, height);
        UI::ScreenFit::CentreOnScreen(*this);
        return;
    }
    // Never placed where no screen shows it.
    const QRect desktop = screen->availableVirtualGeometry();
    // Keeps at least 100 pixels between the window's left edge and the right end of the desktop:
    // on one that spans 0 to 1920, a stored 1900 becomes 1820. The inner qMax stops the upper
    // bound from falling below the lower one, which qBound requires. The top edge is treated the
    // same way.
    const int left = qBound(desktop.left(), storedLeft, qMax(desktop.left(), desktop.left() + desktop.width() - 100));
    const int top = qBound(desktop.top(), storedTop, qMax(desktop.top(), desktop.top() + desktop.height() - 100));
    setGeometry(left, top, width, height);
}

void TQRCodeForm::SaveGeometry()
{
    // The size of a maximized, minimized or full-screen window is not one to reopen with, so the
    // values stored earlier are kept.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(OknoKodQR::Section);
    config.WriteInteger(section, QLatin1String(OknoKodQR::Szerokosc), width());
    config.WriteInteger(section, QLatin1String(OknoKodQR::Wysokosc), height());
    config.WriteInteger(section, QLatin1String(OknoKodQR::Lewy), x());
    config.WriteInteger(section, QLatin1String(OknoKodQR::Gorny), y());
    // Run through the guard because an exception leaving this method would keep done from reaching
    // the base class, and the dialog would not close.
    App::ExceptionGuard::Run([&config] { config.Flush(); });
}

void TQRCodeForm::resizeEvent(QResizeEvent* event)
{
    TModalForm::resizeEvent(event);
    LayoutControls();
}

// Places the bottom buttons, the JSON row and the image first, then gives the editor what is left.
// Later positions are computed from widgets already placed, so the order of the steps matters. The
// qMax calls keep widths and heights from going negative in a small window.
void TQRCodeForm::LayoutControls()
{
    const int w = width();
    const int h = height();
    CancelButton->setGeometry(w - Gap - ButtonWidth, h - Gap - ButtonHeight, ButtonWidth, ButtonHeight);
    OKButton->setGeometry(CancelButton->x() - Gap - ButtonWidth, CancelButton->y(), ButtonWidth, ButtonHeight);

    QRCodeJSONLabel->setGeometry(Gap, Gap, qMax(0, w - 2 * Gap), LabelHeight);
    // One pixel higher and two taller than the edit, so both are centred on the same line.
    ParseButton->setGeometry(w - Gap - ButtonWidth, Gap + LabelHeight + 2, ButtonWidth, EditHeight + 2);
    QRCodeJSON->setGeometry(Gap, Gap + LabelHeight + 3, qMax(0, ParseButton->x() - 2 * Gap), EditHeight);

    const int top = QRCodeJSON->y() + EditHeight + Gap;
    QRCodeImage->move(w - Gap - QRCode::Form::ImageSize, top);
    int buttonLeft = QRCodeImage->x();
    for (QPushButton* button : { GenerateButton, SaveBitmapButton, PrintButton }) {
        button->setGeometry(buttonLeft, top + QRCode::Form::ImageSize + Gap, ButtonWidth, ButtonHeight);
        // Spreads the three buttons over the image's width. An ImageSize of 320, for example,
        // would leave 20 pixels beside them, so 10 between neighbours.
        buttonLeft += ButtonWidth + (QRCode::Form::ImageSize - 3 * ButtonWidth) / 2;
    }

    // Counted upwards from the OK button. At a height of 620 the button is at 580, the fields at
    // 527, the labels at 509, and the editor runs from 57 to 495.
    const int fieldsTop = OKButton->y() - 53;
    const int labelsTop = fieldsTop - 3 - LabelHeight;
    EditorHost->setGeometry(Gap, top, qMax(0, QRCodeImage->x() - 2 * Gap), qMax(0, labelsTop - 14 - top));
    Editor->setGeometry(0, 0, EditorHost->width(), EditorHost->height());

    // Five fields with four gaps of 6 pixels, hence 24, span the editor's width: 524 gives 100 for
    // each field. Below that, a field never gets narrower than 10.
    const int fieldWidth = qMax(10, (EditorHost->width() - 24) / 5);
    const QList<QPair<QWidget*, QLabel*>> fields = { { ServicemanName, ServicemanNameLabel },
        { ServicemanSurname, ServicemanSurnameLabel }, { ServicemanIdentifierNumber, ServicemanIdentifierNumberLabel },
        { FIdentifierDate, IdentifierDateLabel }, { ServicePointTaxPayerID, ServicePointTaxPayerIDLabel } };
    int left = Gap;
    for (const auto& [field, label] : fields) {
        // The date selector is drawn one pixel higher and two taller than the edits, which keeps
        // it centred on their row.
        const bool selector = field == FIdentifierDate;
        field->setGeometry(left, fieldsTop - (selector ? 1 : 0), fieldWidth, EditHeight + (selector ? 2 : 0));
        label->setGeometry(left, labelsTop, fieldWidth, LabelHeight);
        left += fieldWidth + 6;
    }
}
