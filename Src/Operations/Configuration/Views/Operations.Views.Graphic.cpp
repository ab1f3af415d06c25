/*
 * Loads a picture, fits it to the chosen printer's limits, turns it into black and white with a
 * live preview, and uploads, reads back or deletes the graphic in a numbered slot. Files, the
 * clipboard and drops lead to TakePicture, which fills FLoadedBitmap; RenderPreview derives
 * FPreview from it with the current settings, and sending uses FPreview. Settings must never be
 * applied to FLoadedBitmap itself, because each change renders from it afresh. Between views the
 * picture lives in a shared copy and a PNG file, while a snapshot carries its own.
 */
#include "Operations.Views.Graphic.h"

#include "App.Desktop.h"
#include "App.ExceptionGuard.h"
#include "Common.Conversions.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Common.WholeFile.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Frame.GraphicDeviceDetector.h"
#include "Frame.PathEdit.h"
#include "ImageStore.h"
#include "Img.DeviceGraphics.h"
#include "Img.OleDropTarget.h"
#include "Img.Processing.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Graphic.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.Language.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

using App::ExceptionGuard::Slot;
namespace IP = Img::Processing;
namespace DG = Img::DeviceGraphics;

namespace Operations::Views::Graphic {

// Gives the date for the daily report command; being a replaceable function, it lets a caller fix
// the day.
std::function<QDate()> TodayHook = [] { return QDate::currentDate(); };

QString DesignToolUrl()
{
    const QString address = Configuration::Config()
                                .ReadString(QLatin1String(DesignToolSection), QLatin1String(DesignToolKey), QString())
                                .trimmed();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // An unset, malformed or non-web address comes back as an empty string, which hides the link
    // in the constructor and makes its click do nothing. A file address, for instance, is a valid
    // QUrl but fails the scheme test.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) ? address : QString();
}

} // namespace Operations::Views::Graphic

namespace {

// Starting values, also used when the automatic adjustment fails. The tooltip of FDefaultsButton
// spells out these numbers and the algorithm's name, so it has to change along with them.
constexpr int DefaultBrightness = 255;
constexpr int DefaultContrast = 0;
// A row number in the list from DitheringAlgorithmNames, so reordering that list changes the
// default.
constexpr int DefaultAlgorithm = 8; // Atkinson

// Names under which the view's state is stored; after a renaming, LoadState would no longer find
// values saved earlier and would use its fallbacks.
const QString UrzadzenieKey = QStringLiteral("Urzadzenie");
const QString BrightnessKey = QStringLiteral("Brightness");
const QString ContrastKey = QStringLiteral("Contrast");
const QString HasGraphicKey = QStringLiteral("HasGraphic");
const QString GraphicPNGKey = QStringLiteral("GraphicPNG");

// The last saved picture, shared by every graphic view of the program.
QImage& SharedCopy()
{
    // Created on first use and kept until the program ends. Callers get a reference, so they both
    // read and replace the one picture through it.
    static QImage copy;
    return copy;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, const QString& imageName)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    TOperationView::AssignButtonImage(button, imageName);
    return button;
}

QSlider* NewTrackBar(QWidget* parent, int minimum, int maximum, int tick, int position)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // The range has to come before the value, because a slider clamps its value: 255 set on Qt's
    // initial range of 0 to 99 would end as 99.
    slider->setRange(minimum, maximum);
    slider->setTickInterval(tick);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(position);
    return slider;
}

TPathEditFrame* NewLogoPathFrame(QWidget* parent)
{
    auto* frame = new TPathEditFrame(parent);
    frame->SetMode(pemFileOpen);
    // Captions and patterns alternate between the bars and are translated as one string, so a
    // dictionary entry must keep the bars and the patterns intact.
    frame->SetFilter(Translation::Translate(
        QStringLiteral("Obrazy (*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*."
                       "tiff|Wszystkie pliki (*.*)|*.*")));
    frame->SetDialogTitle(Translation::Translate(QStringLiteral("Wskaż plik grafiki do wczytania")));
    return frame;
}

QFrame* NewPreviewPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("PreviewPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

QLabel* NewPreviewImage(QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setAlignment(Qt::AlignCenter);
    // With this policy the label emits customContextMenuRequested, on which the constructor opens
    // the save menu.
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    return image;
}

} // namespace

TGraphicPlaceholder::TGraphicPlaceholder(QWidget* parent)
    : QWidget(parent)
{
}

void TGraphicPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(Qt::NoBrush);
    // The far edges move in by 9 and not 8, since a one-pixel outline is drawn one pixel beyond
    // the rectangle's width and height; that leaves 8 pixels free on each side.
    painter.drawRoundedRect(rect().adjusted(8, 8, -9, -9), 12, 12);
    // A third of the shorter edge, held between 48 and 120: a box of 300 by 200 gives 66, one of
    // 90 by 90 gives 48 and not 30.
    const int side = qBound(48, qMin(width(), height()) / 3, 120);
    // Without an image store or the file, the frame and the text are still drawn.
    if (const TImageStore* store = ImageStore::Store()) {
        const QString file = store->ImageCollection().FileName(QStringLiteral("dropimagehere"));
        if (!file.isEmpty())
            QIcon(file).paint(&painter, QRect((width() - side) / 2, height() / 2 - side, side, side));
    }
    QFont font = painter.font();
    font.setPointSize(13);
    painter.setFont(font);
    painter.setPen(QColor(120, 127, 137));
    // The icon ends at half the height and the text starts 4 pixels below that. qMax keeps the
    // rectangle from getting a negative size in a very small widget.
    painter.drawText(QRect(16, height() / 2 + 4, qMax(0, width() - 32), qMax(0, height() / 2 - 20)),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
        Translation::Translate(QStringLiteral("Wybierz obraz lub przeciągnij go tutaj")));
}

TLinkLabel::TLinkLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    // The caption is marked up as an anchor, which must be read as markup and not shown as
    // characters.
    setTextFormat(Qt::RichText);
    setCursor(Qt::PointingHandCursor);
    // The caption's anchor has no address: the label itself is the link.
    setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class finishes with the release before Clicked goes out, so a slot runs after the
    // label's own handling.
    QLabel::mouseReleaseEvent(event);
    Q_EMIT Clicked();
}

TGraphicView::TGraphicView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie grafiki")))
    , DeviceLabel(AddLabel(QStringLiteral("DeviceLabel"), QStringLiteral(TRANSLATABLE("Urządzenie"))))
    , FDetector(new TGraphicDeviceDetectorFrame(this))
    , OperationLabel(AddLabel(QStringLiteral("OperationLabel"), QStringLiteral(TRANSLATABLE("Operacja"))))
    , Operation(AddCombo(QStringLiteral("Operation"),
          { QStringLiteral(TRANSLATABLE("Raport dobowy, usunięcie i programowanie grafiki")),
              QStringLiteral(TRANSLATABLE("Usunięcie i programowanie grafiki")),
              QStringLiteral(TRANSLATABLE("Programowanie grafiki")), QStringLiteral(TRANSLATABLE("Odczytanie grafiki")),
              QStringLiteral(TRANSLATABLE("Odczytanie sumy kontrolnej grafiki")),
              QStringLiteral(TRANSLATABLE("Usunięcie grafiki")) },
          opDeleteUpload))
    , IndexLabel(AddLabel(QStringLiteral("IndexLabel"), QStringLiteral(TRANSLATABLE("Numer grafiki"))))
    , IndexEdit(AddEdit(QStringLiteral("IndexEdit"), QStringLiteral("0")))
    , IndexUpDown(new QScrollBar(Qt::Vertical, this))
    , GraphicFileLabel(AddLabel(QStringLiteral("GraphicFileLabel"), QStringLiteral(TRANSLATABLE("Plik grafiki"))))
    , FGraphicFile(NewLogoPathFrame(this))
    , ChecksumLabel(AddLabel(QStringLiteral("ChecksumLabel"), QStringLiteral(TRANSLATABLE("Suma kontrolna"))))
    , Checksum(AddEdit(QStringLiteral("Checksum"), QString()))
    , PasteButton(NewButton(this, QStringLiteral("PasteButton"), QStringLiteral(TRANSLATABLE("Wklej ze schowka")),
          QStringLiteral("fiscalprinterpaste")))
    , DitheringAlgorithmLabel(AddLabel(QStringLiteral("DitheringAlgorithmLabel"),
          QStringLiteral(TRANSLATABLE("Sposób przekształcenia grafiki kolorowej w czarno-białą"))))
    , DitheringAlgorithm(
          AddCombo(QStringLiteral("DitheringAlgorithm"), IP::DitheringAlgorithmNames(), DefaultAlgorithm))
    , ContrastLabel(NewLabel(this, QStringLiteral("ContrastLabel"), QString()))
    , Contrast(NewTrackBar(this, -100, 100, 10, DefaultContrast))
    , BrightnessLabel(NewLabel(this, QStringLiteral("BrightnessLabel"), QString()))
    , Brightness(NewTrackBar(this, 0, 512, 26, DefaultBrightness))
    , Inverse(AddCheck(QStringLiteral("Inverse"), QStringLiteral(TRANSLATABLE("Negatyw (odwróć kolory)"))))
    , ClearButton(NewButton(this, QStringLiteral("ClearButton"), QStringLiteral(TRANSLATABLE("Wyczyść")),
          QStringLiteral("fiscalprinternew")))
    , FAutoAdjustButton(NewButton(this, QStringLiteral("AutoAdjustButton"),
          QStringLiteral(TRANSLATABLE("Dopasuj automatycznie")), QStringLiteral("fiscalprinterwizard")))
    , FDefaultsButton(NewButton(this, QStringLiteral("DefaultsButton"),
          QStringLiteral(TRANSLATABLE("Ustawienia domyślne")), QStringLiteral("fiscalprintersetdefaults")))
    , PreviewPanel(NewPreviewPanel(this))
    , PreviewImage(NewPreviewImage(PreviewPanel))
    , PlaceholderBox(new TGraphicPlaceholder(PreviewPanel))
    , LinkLabel(new TLinkLabel(
          QStringLiteral(TRANSLATABLE("<a>Pobierz Lumeta Studio - aplikację do programowania grafik i animacji</a>")),
          this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
    , ProgressBar(new QProgressBar(this))
{
    FDetector->setObjectName(QStringLiteral("GraphicDetector"));
    Checksum->setReadOnly(true);
    // A vertical scroll bar has its minimum at the top. Inverting the appearance moves it to the
    // bottom, and inverting the controls turns the wheel and key steps over to match.
    IndexUpDown->setInvertedAppearance(true);
    IndexUpDown->setInvertedControls(true);
    FAutoAdjustButton->setToolTip(
        QStringLiteral(TRANSLATABLE("Dobierz jasność i kontrast pod czytelny wydruk termiczny — z histogramu obrazu; "
                                    "potem można poprawić suwakami")));
    FDefaultsButton->setToolTip(QStringLiteral(TRANSLATABLE("Jasność 255, kontrast 0, algorytm Atkinsona")));
    LinkLabel->setObjectName(QStringLiteral("LinkLabel"));
    // A hidden link also gives its room to the preview, see ArrangeControls.
    LinkLabel->setVisible(!Operations::Views::Graphic::DesignToolUrl().isEmpty());
    ProgressBar->setTextVisible(false);
    // Qt shows a moving busy bar for a range of 0 to 0, so the idle bar has a maximum of 1.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);

    FPreviewMenu = new QMenu(this);
    QAction* save = FPreviewMenu->addAction(QStringLiteral(TRANSLATABLE("Zapisz do pliku...")));
    connect(save, &QAction::triggered, this, Slot([this] { SavePreviewClick(); }));
    connect(PreviewImage, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { FPreviewMenu->popup(PreviewImage->mapToGlobal(at)); });

    connect(FDetector, &TGraphicDeviceDetectorFrame::OnDeviceChange, this, Slot([this] { DeviceChange(); }));
    connect(FGraphicFile, &TPathEditFrame::OnPathChange, this, Slot([this] { PathChange(); }));
    // The two combo boxes report the user's choices alone through activated. The sliders and the
    // check box below also report changes made by code, which is why code that sets them uses
    // QSignalBlocker.
    connect(Operation, &QComboBox::activated, this, Slot([this] { OperationChange(); }));
    connect(DitheringAlgorithm, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    connect(Contrast, &QSlider::valueChanged, this, Slot([this] { ControlChange(); }));
    connect(Brightness, &QSlider::valueChanged, this, Slot([this] { ControlChange(); }));
    connect(Inverse, &QCheckBox::toggled, this, Slot([this] { ControlChange(); }));
    connect(PasteButton, &QPushButton::clicked, this, Slot([this] { PasteButtonClick(); }));
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(FAutoAdjustButton, &QPushButton::clicked, this, Slot([this] { AutoAdjustButtonClick(); }));
    connect(FDefaultsButton, &QPushButton::clicked, this, Slot([this] { DefaultsButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(LinkLabel, &TLinkLabel::Clicked, this, Slot([this] { LinkLabelLinkClick(); }));
    // The bar and the field follow each other. This direction cannot loop, because setText does
    // not raise textEdited.
    connect(IndexUpDown, &QScrollBar::valueChanged, this,
        [this](int value) { IndexEdit->setText(QString::number(value)); });
    connect(IndexEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok) {
            // Without the blocker, a typed number beyond the range, say 99 with a maximum of 9,
            // would be clamped by the bar and written back over the text being typed. It stays in
            // the field, and CheckedSlot reports it later.
            const QSignalBlocker blocker(IndexUpDown);
            IndexUpDown->setValue(value);
        }
    });

    // A dropped picture takes the same path as one from a file, including the fitting and the
    // automatic adjustment.
    FDrop = new TImageDropTarget([this](const QImage& bitmap) { TakePicture(bitmap); }, this);
    FDrop->RegisterTarget(this);

    // The labels hold numbers, so the dictionary cannot turn them over.
    UI::Language::AddLanguageListener(this, [this] { UpdateLabels(); });
    // The signals connected above have not fired for the starting values, so the handlers are run
    // once by hand to bring ranges, enabling, labels and the placeholder in line.
    DeviceChange();
    OperationChange();
    UpdateLabels();
    UpdatePlaceholder();
}

TGraphicView::~TGraphicView()
{
    // RegisterTarget was given this view, so the registration has to end while the view still
    // exists.
    if (FDrop)
        FDrop->Unregister();
}

// The name is fixed, so the views share one file: SaveState overwrites it outside snapshots, and
// LoadState falls back on it when no copy is held in memory.
QString TGraphicView::PictureFileName()
{
    return Configuration::SettingsFolder() + QStringLiteral("Operacja.TGraphicView.png");
}

void TGraphicView::SetActionsEnabled(bool enabled)
{
    FActionsEnabled = enabled;
    UpdateButtons();
    // The detector receives the current session before its actions are switched on, so it does not
    // start with an earlier one.
    FDetector->SetSession(Session());
    FDetector->SetActionsEnabled(enabled);
}

// Sending belongs to the operations that change the device and receiving to the two that read from
// it, so at most one button is enabled. With no operation selected (-1) both are off.
void TGraphicView::UpdateButtons()
{
    const int operation = Operation->currentIndex();
    ButtonSend->setEnabled(FActionsEnabled
        && (operation == opReportDeleteUpload || operation == opDeleteUpload || operation == opUpload
            || operation == opDelete));
    ButtonRead->setEnabled(FActionsEnabled && (operation == opRead || operation == opChecksum));
}

void TGraphicView::OperationChange()
{
    const int operation = Operation->currentIndex();
    // The tests on ranges rely on the operation constants running in the order of the list's rows.
    // An operation inserted among them would silently join uploading or picture.
    const bool uploading = operation >= opReportDeleteUpload && operation <= opUpload;
    for (QWidget* control : { static_cast<QWidget*>(GraphicFileLabel), static_cast<QWidget*>(FGraphicFile),
             static_cast<QWidget*>(PasteButton), static_cast<QWidget*>(DitheringAlgorithmLabel),
             static_cast<QWidget*>(DitheringAlgorithm) })
        control->setEnabled(uploading);
    const bool checksum = operation == opChecksum;
    // The checksum field occupies the place of the file row, so showing one requires hiding the
    // other.
    GraphicFileLabel->setVisible(!checksum);
    FGraphicFile->setVisible(!checksum);
    PasteButton->setVisible(!checksum);
    ChecksumLabel->setVisible(checksum);
    Checksum->setVisible(checksum);
    const bool picture = operation >= opReportDeleteUpload && operation <= opRead;
    for (QWidget* control : { static_cast<QWidget*>(BrightnessLabel), static_cast<QWidget*>(Brightness),
             static_cast<QWidget*>(ContrastLabel), static_cast<QWidget*>(Contrast), static_cast<QWidget*>(Inverse),
             static_cast<QWidget*>(PreviewPanel), static_cast<QWidget*>(ProgressBar) })
        control->setEnabled(picture);
    UpdateButtons();
}

void TGraphicView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Restoring the list's row in code does not raise activated, so the controls that depend on
    // the operation are brought in line here.
    OperationChange();
}

void TGraphicView::DeviceChange()
{
    {
        // A smaller range can clamp the bar's value; the blocker keeps that from overwriting the
        // number in IndexEdit, which CheckedSlot judges on use. qMax prevents a maximum below the
        // minimum.
        const QSignalBlocker blocker(IndexUpDown);
        IndexUpDown->setRange(0, qMax(FDetector->MaxGraphicIndex(), 0));
    }
    const int maxWidth = FDetector->MaxGraphicWidth();
    const int maxHeight = FDetector->MaxGraphicHeight();
    if (!FLoadedBitmap.isNull() && (FLoadedBitmap.width() > maxWidth || FLoadedBitmap.height() > maxHeight)) {
        // Shrunk only: a later, larger model does not enlarge it again.
        const QImage copy = FLoadedBitmap;
        // FLoadedBitmap becomes an empty canvas of the new size here, so the old pixels must
        // already be held in copy to be resampled into it.
        FLoadedBitmap = QImage(IP::FitSize(copy.width(), copy.height(), maxWidth, maxHeight), QImage::Format_RGB888);
        IP::ResampleBilinear(copy, FLoadedBitmap);
        RenderPreview();
    }
}

void TGraphicView::PathChange()
{
    const QString path = FGraphicFile->Path();
    // An empty path or one with no file behind it is passed over without a message, so clearing
    // the field stays quiet. A message comes when the file exists but cannot be read as a picture.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QImage bitmap;
    if (!IP::LoadPicture(bitmap, path)) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nie udało się wczytać obrazu z pliku.")));
        return;
    }
    TakePicture(bitmap);
}

void TGraphicView::PasteButtonClick()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Both a missing mimeData and data without an image end as a null QImage, so one test and one
    // message cover them.
    const QImage image = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Schowek nie zawiera obrazu.")));
        return;
    }
    // Transparent parts come out white, as from a file.
    QByteArray png;
    QBuffer out(&png);
    QImage bitmap;
    // The picture is encoded and read back, which puts it through the picture loader. If either
    // step fails, control falls through to the message at the end.
    if (IP::SavePNGToStream(image, out)) {
        // A fresh buffer reads from the first byte, independent of where writing left the other
        // one.
        QBuffer in(&png);
        if (IP::LoadPictureFromStream(bitmap, in)) {
            TakePicture(bitmap);
            return;
        }
    }
    TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Schowek nie zawiera obrazu.")));
}

// Common entry for new pictures: it replaces FLoadedBitmap, drops the negative and lets AutoAdjust
// set the sliders and draw. Pictures read from the device or restored from the state bypass it, so
// the settings in force stay with them.
void TGraphicView::TakePicture(const QImage& bitmap)
{
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return;
    // Source and target are both brought to RGB888, so the resampling does not meet other pixel
    // formats.
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB888);
    FLoadedBitmap = QImage(
        IP::FitSize(source.width(), source.height(), FDetector->MaxGraphicWidth(), FDetector->MaxGraphicHeight()),
        QImage::Format_RGB888);
    IP::ResampleBilinear(source, FLoadedBitmap);
    {
        // Blocked, because toggled would call ControlChange and render the new picture with the
        // old sliders, just before AutoAdjust renders it again.
        const QSignalBlocker blocker(Inverse);
        Inverse->setChecked(false);
    }
    AutoAdjust();
}

void TGraphicView::AutoAdjust()
{
    int brightness = DefaultBrightness;
    int contrast = DefaultContrast;
    // A failed adjustment may have altered one of the values already, so both are set back before
    // they are used.
    if (!IP::AutoAdjust(FLoadedBitmap, brightness, contrast)) {
        brightness = DefaultBrightness;
        contrast = DefaultContrast;
    }
    SetTrackBars(brightness, contrast);
    UpdateLabels();
    RenderPreview();
}

// Moves both sliders without raising valueChanged, which would render once with one new and one
// old value. Callers must therefore refresh the labels, and the preview if a picture is loaded.
void TGraphicView::SetTrackBars(int brightness, int contrast)
{
    const QSignalBlocker brightnessBlocker(Brightness);
    const QSignalBlocker contrastBlocker(Contrast);
    Brightness->setValue(brightness);
    Contrast->setValue(contrast);
}

void TGraphicView::ControlChange()
{
    UpdateLabels();
    RenderPreview();
}

void TGraphicView::RenderPreview()
{
    if (!FLoadedBitmap.isNull()) {
        // Works on a copy, so each rendering starts from the untouched picture. Otherwise repeated
        // slider moves would add up, and going back to an earlier setting would not bring the
        // earlier look back.
        QImage copy = FLoadedBitmap.convertToFormat(QImage::Format_RGB888);
        IP::AdjustBrightnessContrast(copy, Brightness->value(), Contrast->value(), 255);
        QImage result;
        // currentIndex is -1 when nothing is selected; qMax turns that into the first algorithm.
        IP::DitherToMonochrome(qMax(0, DitheringAlgorithm->currentIndex()), copy, result);
        // The negative is made from the black and white result, so it has to follow the dithering.
        // It ends up in FPreview and thus in what is sent.
        if (Inverse->isChecked())
            IP::InvertMonochrome(result);
        FPreview = result;
        PreviewImage->setPixmap(QPixmap::fromImage(FPreview));
    }
    UpdatePlaceholder();
}

// Needed after each blocked slider change and after a change of language, as the text joins a
// translated word with the current number.
void TGraphicView::UpdateLabels()
{
    BrightnessLabel->setText(
        Translation::Translate(QStringLiteral("Jasność: ")) + QString::number(Brightness->value()));
    ContrastLabel->setText(Translation::Translate(QStringLiteral("Kontrast: ")) + QString::number(Contrast->value()));
}

// Visibility depends on FLoadedBitmap alone, so call this whenever a picture is set or dropped.
void TGraphicView::UpdatePlaceholder()
{
    const bool loaded = !FLoadedBitmap.isNull();
    PlaceholderBox->setVisible(!loaded);
    PreviewImage->setVisible(loaded);
}

void TGraphicView::AutoAdjustButtonClick()
{
    if (!FLoadedBitmap.isNull())
        AutoAdjust();
}

void TGraphicView::DefaultsButtonClick()
{
    // Neither the blocked sliders nor setCurrentIndex starts a rendering, so the single call at
    // the end does it with all three values in place. The negative keeps its state.
    SetTrackBars(DefaultBrightness, DefaultContrast);
    DitheringAlgorithm->setCurrentIndex(DefaultAlgorithm);
    UpdateLabels();
    RenderPreview();
}

void TGraphicView::ClearButtonClick()
{
    FLoadedBitmap = QImage();
    FPreview = QImage();
    PreviewImage->clear();
    // Without this, the next LoadState outside a snapshot would bring the cleared picture back
    // from the shared copy.
    SharedCopy() = QImage();
    // PathChange returns at once for an empty path, so emptying the field loads nothing.
    FGraphicFile->SetPath(QString());
    SetTrackBars(DefaultBrightness, DefaultContrast);
    {
        const QSignalBlocker blocker(Inverse);
        Inverse->setChecked(false);
    }
    UpdateLabels();
    UpdatePlaceholder();
}

// Returns the slot number, or -1 after telling the user why, so callers just test for a value
// below 0 and leave. With a maximum of 9, "9" with spaces around it gives 9, while "10" and "x"
// give -1 with different messages.
int TGraphicView::CheckedSlot()
{
    bool ok = false;
    const int slot = IndexEdit->text().trimmed().toInt(&ok);
    if (!ok || slot < 0) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Numer grafiki musi być nieujemną liczbą całkowitą.")));
        return -1;
    }
    if (slot > FDetector->MaxGraphicIndex()) {
        TDialog::ShowInfo(
            Common::Format(Translation::Translate(QStringLiteral("Numer grafiki nie może być większy niż %d.")),
                FDetector->MaxGraphicIndex()));
        return -1;
    }
    return slot;
}

void TGraphicView::ButtonSendClick()
{
    const int slot = CheckedSlot();
    if (slot < 0)
        return;
    namespace Graphic = Protocol::Commands::Graphic;
    const int operation = Operation->currentIndex();
    // The whole list is built before anything is sent. opReportDeleteUpload yields the daily
    // report, the deletion and the upload commands in this order; opDeleteUpload leaves out the
    // report, and opUpload the deletion too.
    QList<QByteArray> commands;
    if (operation >= opReportDeleteUpload && operation <= opUpload) {
        // Stands inside the upload branch because deleting needs no picture.
        if (FPreview.isNull() || FPreview.width() == 0 || FPreview.height() == 0) {
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Najpierw wczytaj grafikę (z pliku lub schowka).")));
            return;
        }
        // Exactly what the preview shows.
        QImage preview = FPreview;
        // Width, height and pixel bytes are taken from the same image, so the encoded header and
        // data agree.
        const QByteArray text
            = Graphic::EncodeGraphicHex(preview.width(), preview.height(), IP::MonochromeToBytes(preview));
        if (operation == opReportDeleteUpload) {
            TDeviceSession& session = Device();
            commands << Protocol::Commands::Reports::BuildDailyReportCommand(false,
                Common::Conversions::EncodeDate(Operations::Views::Graphic::TodayHook()), session.IgnoredParameter(),
                QString(), QString(), session.OutputCodePage(), false);
        }
        if (operation != opUpload)
            commands << Graphic::BuildDeleteCommand(slot);
        commands << Graphic::BuildUploadCommands(slot, text);
    } else if (operation == opDelete) {
        commands << Graphic::BuildDeleteCommand(slot);
    }
    // The bar counts commands: three commands give a range of 0 to 3. qMax avoids the range of 0
    // to 0, which Qt shows as a busy bar.
    ProgressBar->setRange(0, qMax<int>(int(commands.size()), 1));
    ProgressBar->setValue(0);
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // The list is checked as a whole ahead of the first send, so a command that cannot be
        // framed is found before a report is made or the old graphic is deleted.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (int i = 0; i < commands.size(); ++i) {
            session.ExecuteChecked(commands.at(i));
            ProgressBar->setValue(i + 1);
            // repaint draws the new position at once instead of waiting for the event loop to get
            // its turn between commands.
            ProgressBar->repaint();
        }
    });
}

void TGraphicView::ButtonReadClick()
{
    const int slot = CheckedSlot();
    if (slot < 0)
        return;
    const int operation = Operation->currentIndex();
    // Starts as unknown, so the picture is replaced only after a read that reported SlotFilled.
    int result = DG::SlotUnknown;
    QImage bitmap;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        if (operation == opChecksum) {
            QByteArray checksum;
            DG::GetGraphicSlotState(Session(), slot, checksum);
            Checksum->setText(QString::fromLatin1(checksum));
        } else if (operation == opRead) {
            // Progress arrives as steps done out of a total. A total of 0 becomes a maximum of 1,
            // and done is held within the range, so odd counts still give a valid bar.
            result = DG::ReadGraphicSlot(Session(), slot, bitmap, [this](int done, int total) {
                ProgressBar->setMinimum(0);
                if (ProgressBar->maximum() != total)
                    ProgressBar->setMaximum(qMax(total, 1));
                ProgressBar->setValue(qBound(0, done, ProgressBar->maximum()));
                ProgressBar->repaint();
            });
        }
    });
    // A checksum has already been shown inside the call. After a failed run nothing is known about
    // the slot, so the message that it is empty must not appear.
    if (!ran || operation != opRead)
        return;
    if (result == DG::SlotFilled) {
        // The picture read becomes the new source, and RenderPreview applies the present sliders,
        // algorithm and negative to it.
        FLoadedBitmap = bitmap;
        RenderPreview();
    } else {
        TDialog::ShowInfo(Common::Format(
            Translation::Translate(QStringLiteral("Grafika o indeksie %d nie jest zaprogramowana w urządzeniu.")),
            slot));
    }
}

void TGraphicView::LinkLabelLinkClick()
{
    // The address is asked for again at the click and not remembered from the constructor, so the
    // scheme test applies to the value used now.
    const QString address = Operations::Views::Graphic::DesignToolUrl();
    if (!address.isEmpty())
        App::Desktop::OpenUrl(QUrl(address));
}

void TGraphicView::SavePreviewClick()
{
    // What gets saved is the black and white FPreview, not the loaded colours, so without a
    // preview there is nothing to write.
    if (FPreview.isNull() || FPreview.width() == 0 || FPreview.height() == 0)
        return;
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(
            Translation::Translate(QStringLiteral("PNG (*.png)|*.png|Bitmapa (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg")),
            fileName, QStringLiteral("png"), QString(),
            Translation::Translate(QStringLiteral("Do jakiego pliku zapisać grafikę?"))))
        return;
    // The extension of the chosen name decides the format, in either letter case: "a.JPG" becomes
    // a JPEG, and a name with an extension not tested below gets PNG content.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    try {
        Common::WholeFile::Write(fileName, [&](QIODevice& device) {
            if (extension == QLatin1String("bmp"))
                return FPreview.save(&device, "BMP");
            if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
                return FPreview.convertToFormat(QImage::Format_RGB888).save(&device, "JPEG");
            return IP::SavePNGToStream(FPreview, device);
        });
    } catch (const EFileWriteError& e) {
        TDialog::ShowError(e.Message());
    }
}

void TGraphicView::SaveState()
{
    TDedicatedViewBase::SaveState();
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    store.WriteInteger(section, UrzadzenieKey, FDetector->ItemIndex());
    store.WriteInteger(section, BrightnessKey, Brightness->value());
    store.WriteInteger(section, ContrastKey, Contrast->value());
    // What is stored is the loaded picture and not the preview, since LoadState renders it again
    // with the stored settings.
    if (FLoadedBitmap.isNull()) {
        store.WriteBool(section, HasGraphicKey, false);
        // Taking a snapshot of an empty view must not drop the picture that the other views share.
        if (!InSnapshot())
            SharedCopy() = QImage();
        return;
    }
    store.WriteBool(section, HasGraphicKey, true);
    if (InSnapshot()) {
        QByteArray png;
        QBuffer stream(&png);
        // In a snapshot the picture travels inside the state as base64 text, independent of the
        // shared file. If encoding fails, the text is empty while HasGraphic stays true, and
        // LoadState then turns to the shared copy or the file.
        store.WriteString(section, GraphicPNGKey,
            IP::SavePNGToStream(FLoadedBitmap, stream) ? QString::fromLatin1(png.toBase64()) : QString());
    } else {
        SharedCopy() = FLoadedBitmap;
        IP::SavePNG(FLoadedBitmap, PictureFileName());
    }
}

void TGraphicView::LoadState()
{
    // The restored path must not load its file again over the kept picture.
    {
        const QSignalBlocker blocker(FGraphicFile);
        TDedicatedViewBase::LoadState();
    }
    const TViewStateStore& store = StateStore();
    const QString section = StateSection();
    // Each read passes the present value as its default, so a key that is absent changes nothing.
    FDetector->SetItemIndex(store.ReadInteger(section, UrzadzenieKey, FDetector->ItemIndex()));
    SetTrackBars(store.ReadInteger(section, BrightnessKey, Brightness->value()),
        store.ReadInteger(section, ContrastKey, Contrast->value()));
    const bool hasGraphic = store.ReadBool(section, HasGraphicKey, false);
    // Leaves FLoadedBitmap as it was when the file is missing or cannot be read.
    const auto fromFile = [this] {
        QImage picture;
        if (QFileInfo(PictureFileName()).isFile() && IP::LoadPicture(picture, PictureFileName()))
            FLoadedBitmap = picture;
    };
    // A snapshot tries its own picture first, then the shared copy, then the file. Outside a
    // snapshot the shared copy comes before the file, whatever HasGraphic says.
    if (InSnapshot()) {
        if (hasGraphic) {
            QByteArray png = QByteArray::fromBase64(store.ReadString(section, GraphicPNGKey, QString()).toLatin1());
            QBuffer stream(&png);
            QImage picture;
            if (!png.isEmpty() && IP::LoadPictureFromStream(picture, stream))
                FLoadedBitmap = picture;
            else if (!SharedCopy().isNull())
                FLoadedBitmap = SharedCopy();
            else
                fromFile();
        } else {
            // A snapshot taken without a picture has to show none, even if the view holds one at
            // the moment.
            FLoadedBitmap = QImage();
            FPreview = QImage();
            PreviewImage->clear();
            const QSignalBlocker blocker(FGraphicFile);
            FGraphicFile->SetPath(QString());
        }
    } else if (!SharedCopy().isNull()) {
        FLoadedBitmap = SharedCopy();
    } else if (hasGraphic) {
        fromFile();
    }
    // Comes after the sliders are restored, so the preview is drawn with the stored brightness and
    // contrast.
    if (!FLoadedBitmap.isNull())
        RenderPreview();
    // SetTrackBars blocked the signals that would have refreshed the labels.
    UpdateLabels();
    UpdatePlaceholder();
}

// Rows are laid out from the top with fixed offsets, the buttons and the link are placed apart
// from them, and the preview takes the height left between.
void TGraphicView::ArrangeControls()
{
    // In a very narrow view the subtractions below would leave little or negative width, so the
    // previous layout is kept.
    if (width() < 200)
        return;
    const int right = width() - 6;
    const int indexWidth = 110;
    DeviceLabel->setGeometry(6, 24, right - 6, 16);
    FDetector->setGeometry(6, 40, right - 6, 40);

    OperationLabel->setGeometry(6, 84, right - indexWidth - 12, 16);
    Operation->setGeometry(6, 100, right - indexWidth - 12, 24);
    IndexLabel->setGeometry(right - indexWidth, 84, indexWidth, 16);
    IndexEdit->setGeometry(right - indexWidth, 100, indexWidth - 18, 24);
    IndexUpDown->setGeometry(right - 18, 100, 18, 24);

    // The picture buttons are as high as their pictures need; the rows below
    // them move down by what that adds.
    const int buttonHeight = qMax(26, PasteButton->iconSize().height() + 4);
    // The offsets below assume buttons 26 high. Pictures 32 high give a button height of 36 and a
    // shift of 10, so the algorithm label moves from 178 to 188, and the path field goes down by 5
    // to stay centred on its button.
    const int shift = buttonHeight - 26;
    const int pasteWidth = qMax(indexWidth, PasteButton->sizeHint().width());
    GraphicFileLabel->setGeometry(6, 130, right - 6, 16);
    FGraphicFile->setGeometry(6, 146 + shift / 2, right - pasteWidth - 12, 26);
    PasteButton->setGeometry(right - pasteWidth, 146, pasteWidth, buttonHeight);
    ChecksumLabel->setGeometry(6, 130, right - 6, 16);
    Checksum->setGeometry(6, 146, (width() - 18) / 2, 24);

    DitheringAlgorithmLabel->setGeometry(6, 178 + shift, right - 6, 16);
    DitheringAlgorithm->setGeometry(6, 194 + shift, right - 6, 24);

    // Two columns with three gaps of 6: a width of 418 gives 200 each, the left one from 6 to 206
    // and the right one from 212 to 412.
    const int half = (width() - 18) / 2;
    ContrastLabel->setGeometry(6, 224 + shift, half, 16);
    Contrast->setGeometry(6, 240 + shift, half, 26);
    BrightnessLabel->setGeometry(6 + half + 6, 224 + shift, half, 16);
    Brightness->setGeometry(6 + half + 6, 240 + shift, half, 26);

    const int rowTop = 272 + shift;
    const int clearWidth = qMax(96, ClearButton->sizeHint().width());
    const auto besideWidth = [&](QPushButton* button) {
        // Caption, picture and 24 pixels of spacing, but never narrower than ClearButton: a
        // caption of 120 with a picture of 32 gives 176 if that is the larger.
        return qMax(
            clearWidth, button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width() + 4 + 20);
    };
    const int defaultsWidth = besideWidth(FDefaultsButton);
    const int autoWidth = besideWidth(FAutoAdjustButton);
    // The buttons share the row with Inverse when its caption still fits,
    // else they take a row of their own below it.
    const int buttonsLeft = right - clearWidth - 6 - defaultsWidth - 6 - autoWidth;
    // With right at 594 and widths of 96, 170 and 176, buttonsLeft is 140, which leaves 128 for
    // Inverse. A check box that needs 150 sends the buttons one row down.
    const int buttonsTop = buttonsLeft - 12 >= Inverse->sizeHint().width() ? rowTop : rowTop + buttonHeight;
    ClearButton->setGeometry(right - clearWidth, buttonsTop, clearWidth, buttonHeight);
    FDefaultsButton->setGeometry(ClearButton->x() - 6 - defaultsWidth, buttonsTop, defaultsWidth, buttonHeight);
    FAutoAdjustButton->setGeometry(FDefaultsButton->x() - 6 - autoWidth, buttonsTop, autoWidth, buttonHeight);
    // The check box, 18 high, is centred on the height of a button; when the buttons move down it
    // gets the full width.
    Inverse->setGeometry(6, rowTop + (buttonHeight - 18) / 2, buttonsTop == rowTop ? buttonsLeft - 12 : right - 6, 18);

    // Has to run first, because the progress bar, the link and the bottom of the preview are
    // measured from these buttons.
    LayOutButtons({ ButtonSend, ButtonRead });
    ProgressBar->setGeometry(6, ButtonSend->y() + (ButtonSend->height() - 16) / 2, qMax(0, ButtonRead->x() - 12), 16);
    const int linkWidth = LinkLabel->sizeHint().width();
    const int linkTop = ButtonSend->y() - 8 - LinkLabel->sizeHint().height();
    // The link is centred, but a wide one starts at the margin and is cut: in a width of 500, a
    // link of 300 starts at 100, while one of 495 starts at 6 and gets 488.
    LinkLabel->setGeometry(width() - linkWidth < 12 ? 6 : (width() - linkWidth) / 2, linkTop,
        qMin(linkWidth, width() - 12), LinkLabel->sizeHint().height());
    // isVisibleTo tells whether the link would show together with the view. isVisible would be
    // false before the view itself is shown, and the preview would then cover the link.
    const int previewBottom = (LinkLabel->isVisibleTo(this) ? linkTop : ButtonSend->y()) - 8;
    const int previewTop = buttonsTop + buttonHeight + 6;
    // In a low window the bottom can lie above the top; the panel then gets a height of 0 instead
    // of a negative one.
    PreviewPanel->setGeometry(6, previewTop, right - 6, qMax(0, previewBottom - previewTop));
    PreviewImage->setGeometry(PreviewPanel->contentsRect());
    PlaceholderBox->setGeometry(PreviewPanel->contentsRect());
}
