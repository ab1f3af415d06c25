/*
 * Fetches one document through the device session and spreads the answer over the JWS, JPK and
 * picture pages. A click on the read button clears the old result, turns the fields into a
 * request, downloads with a progress callback and passes the outcome to ShowResult. The decoded
 * picture is kept untinted in FMaster; the screen shows a tinted copy, while copying and saving
 * use the master. A change of palette or style tints again from that master, so colours never pile
 * up.
 */
#include "Operations.Views.EDocument.h"

#include "App.Desktop.h"
#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.JSONEditor.h"
#include "Operations.Views.ReportFiles.h"
#include "Operations.Views.ReportPicture.h"
#include "Protocol.Commands.GeneratedReport.h"
#include "StyleSync.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.Named.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int EDocButtonWidth = 96;
constexpr int EDocButtonHeight = 40;
constexpr int EDocEditHeight = 23;

using UI::Named;

QComboBox* EDocList(QWidget* parent, const char* name, const QStringList& items, int index)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    Operations::Views::FitDropDownCount(combo);
    return combo;
}

// A page filled by one control.
QWidget* EDocPage(QTabWidget* pages, const char* name, const char* caption)
{
    auto* page = Named(new QWidget(pages), name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pages->addTab(page, QString::fromUtf8(caption));
    return page;
}

// Returns the control so that it can be placed and stored in one member initialiser. The page must
// already have its layout, which EDocPage gives it.
template <typename T> T* Filling(QWidget* page, T* control)
{
    page->layout()->addWidget(control);
    return control;
}

// The file name with its extension (the part after the last point of the
// name, if any) replaced.
QString ChangeExtension(const QString& fileName, const QString& extension)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    // The point counts only after the last slash, so a dotted folder name is left alone:
    // "/a.b/scan" has its point at 2 and its slash at 5 or less far right than the name, and
    // simply gets the extension appended. With neither sign both positions are -1 and the
    // extension is appended too.
    return (point > slash ? fileName.left(point) : fileName) + extension;
}

} // namespace

// The initialisers rely on the order of declaration in the class: PageControl comes before its
// pages, each page before the control that fills it, and ScrollBox before Image. Moving a member
// in the header can hand a child a parent that is not yet built.
TEDocumentView::TEDocumentView(QWidget* owner)
    : TOperationView(owner)
    , Title(Named(new QLabel(QStringLiteral(TRANSLATABLE("Odczyt e-dokumentu")), this), "Title"))
    , NumberType(
          EDocList(this, "NumberType", { QStringLiteral("JPK ID"), QStringLiteral(TRANSLATABLE("Wydruk nr")) }, 1))
    , Number(Named(new QLineEdit(QStringLiteral("1"), this), "Number"))
    , Contents(EDocList(this, "Contents",
          { QStringLiteral("JWS"), QStringLiteral(TRANSLATABLE("Wizualizacja")),
              QStringLiteral(TRANSLATABLE("Wizualizacja bez grafik")),
              QStringLiteral(TRANSLATABLE("JWS + Wizualizacja")),
              QStringLiteral(TRANSLATABLE("JWS + Wizualizacja bez grafik")) },
          3))
    , MaxDataSizeLabel(Named(
          new QLabel(
              QStringLiteral(TRANSLATABLE("Maksymalny rozmiar danych odsyłanych w jednym pakiecie [kb] (od 1 do 32)")),
              this),
          "MaxDataSizeLabel"))
    , MaxDataSize(Named(new QLineEdit(QStringLiteral("4"), this), "MaxDataSize"))
    , ProgressBar(Named(new QProgressBar(this), "ProgressBar"))
    , PageControl(Named(new QTabWidget(this), "PageControl"))
    , JWSTab(EDocPage(PageControl, "JWSTab", "JWS"))
    , JPKTab(EDocPage(PageControl, "JPKTab", "JPK"))
    , VisualizationTab(EDocPage(PageControl, "VisualizationTab", TRANSLATABLE("Wizualizacja")))
    , JWS(Filling(JWSTab, Named(new QPlainTextEdit(JWSTab), "JWS")))
    , FJPK(Filling(JPKTab, Named(new TJSONEditor(JPKTab), "FJPK")))
    , ScrollBox(Filling(VisualizationTab, Named(new QScrollArea(VisualizationTab), "ScrollBox")))
    , Image(Named(new TReportPicture(ScrollBox), "Image"))
    , PopupMenu(Named(new QMenu(this), "PopupMenu"))
    , CopyToClipboardItem(PopupMenu->addAction(QStringLiteral(TRANSLATABLE("Skopiuj do schowka"))))
    , SaveToFileItem(PopupMenu->addAction(QStringLiteral(TRANSLATABLE("Zapisz do pliku..."))))
    , ReadTimeoutLabel(
          Named(new QLabel(QStringLiteral(TRANSLATABLE("Timeout odczytu [ms]")), this), "ReadTimeoutLabel"))
    , ReadTimeout(Named(new QLineEdit(this), "ReadTimeout"))
    , ButtonRead(Named(new QPushButton(QStringLiteral(TRANSLATABLE("Odbierz")), this), "ButtonRead"))
{
    resize(640, 480);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    PageControl->setCurrentWidget(JWSTab);
    JWS->setReadOnly(true);
    JWS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area takes the picture over as its child. With resizing off the picture keeps its
    // own size and is scrolled instead of being stretched to the page.
    ScrollBox->setWidget(Image);
    ScrollBox->setWidgetResizable(false);
    // Under this policy the widget emits a signal instead of opening a menu itself; the position
    // comes in the picture's coordinates and is mapped to the screen.
    Image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu->popup(Image->mapToGlobal(at)); });
    ButtonRead->resize(EDocButtonWidth, EDocButtonHeight);
    AssignButtonImage(ButtonRead, QStringLiteral("fiscalprinterread"));

    using App::ExceptionGuard::Slot;
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(CopyToClipboardItem, &QAction::triggered, this, Slot([this] { CopyToClipboardClick(); }));
    connect(SaveToFileItem, &QAction::triggered, this, Slot([this] { SaveToFileClick(); }));
    // Comes last because it uses the JSON editor and the picture, which must both exist. FMaster
    // is still a null image here.
    SyncStyle();
}

TEDocumentView::~TEDocumentView() = default;

void TEDocumentView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

TEDocumentRequest TEDocumentView::BuildRequest() const
{
    // The number and the packet size go on as trimmed text, unchecked by this view; the lists are
    // passed as positions, so their item order is part of the request.
    TEDocumentRequest request;
    request.Mode = edmInit;
    request.MaxDataSize = MaxDataSize->text().trimmed();
    request.NumberTypeIndex = NumberType->currentIndex();
    request.Number = Number->text().trimmed();
    request.ContentsIndex = Contents->currentIndex();
    return request;
}

int TEDocumentView::ReadTimeoutMs() const
{
    bool ok = false;
    // A number beyond the range of int, such as 3000000000, fails the conversion as well and gives
    // 0.
    const int value = ReadTimeout->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TEDocumentView::Progress(int position, int total)
{
    // A total of zero or less leaves the bar as it is. The maximum is set first because
    // QProgressBar ignores a value outside its range; the clamp then makes position 12 of 10 show
    // as 10.
    if (total > 0) {
        ProgressBar->setMaximum(total);
        ProgressBar->setValue(std::clamp(position, 0, total));
    }
    // Paints at once instead of waiting for the event loop to deliver a paint event.
    ProgressBar->repaint();
}

void TEDocumentView::ButtonReadClick()
{
    // Everything old goes before the read starts, so after a failed read no earlier document can
    // be taken for the new one.
    JWS->clear();
    FJPK->clear();
    FMaster = QImage();
    Image->SetImage(QImage());
    // The last download may have left its own total as the maximum, so the range is put back as
    // well as the value.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    const TEDocumentRequest request = BuildRequest();
    TEDocumentDownload download;
    // The download is filled in by reference, and it is shown only if the wrapper reports that the
    // work ran. A missing session is raised as an exception inside the wrapper, like an error of
    // the read itself.
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        if (!Session())
            throw EDeviceSession(Translate(QStringLiteral("Brak połączenia z drukarką.")));
        download = Session()->ReadEDocument(
            request, ReadTimeoutMs(), [this](int position, int total) { Progress(position, total); });
    });
    if (ran)
        ShowResult(download);
}

void TEDocumentView::ShowResult(const TEDocumentDownload& download)
{
    switch (download.State) {
    case edsEndOfData:
        // Fills the bar even if the last progress report stopped short of the total.
        ProgressBar->setValue(ProgressBar->maximum());
        if (!download.JWS.isEmpty())
            ShowJWS(download.JWS);
        // Each Show method brings its own page to the front, so with both parts present the
        // picture page, shown last, is the one the user sees.
        if (!download.PNGBase64.isEmpty())
            ShowVisualization(download.PNGBase64);
        if (download.JWS.isEmpty() && download.PNGBase64.isEmpty())
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Brak danych.")));
        break;
    case edsNoData:
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Brak danych.")));
        break;
    case edsInvalidParameters:
        TDialog::ShowWarning(QStringLiteral(TRANSLATABLE("Niepoprawne parametry.")));
        break;
    case edsPreviousPending:
        TDialog::ShowWarning(
            QStringLiteral(TRANSLATABLE("Poprzednie generowanie danych nie zostało jeszcze zakończone.")));
        break;
    case edsError:
        TDialog::ShowError(QStringLiteral(TRANSLATABLE("Wystąpił błąd.")));
        break;
    case edsInvalidData:
        TDialog::ShowError(QStringLiteral(TRANSLATABLE("Odebrano niepoprawne dane.")));
        break;
    // These states bring no message, and the pages stay as they are.
    case edsData:
    case edsProcessing:
        break;
    }
}

void TEDocumentView::ShowJWS(const QByteArray& jws)
{
    // Latin-1 maps each byte to one character, which suits a compact JWS, made up of ASCII
    // characters only.
    JWS->setPlainText(QString::fromLatin1(jws));
    PageControl->setCurrentWidget(JPKTab);
    FJPK->setPlainText(Protocol::Commands::EDocumentRead::JPKText(jws));
}

void TEDocumentView::ShowVisualization(const QByteArray& pngBase64)
{
    PageControl->setCurrentWidget(VisualizationTab);
    const QByteArray png = Protocol::Commands::GeneratedReport::DecodeBase64Padded(pngBase64);
    // With nothing decoded the picture page is in front but its content is not touched.
    if (png.isEmpty())
        return;
    QImage picture;
    // Data that Qt cannot read as a PNG, or that has no area, is not dropped: the bytes go to an
    // external viewer, and the empty master turns off copying and saving.
    if (!picture.loadFromData(png, "PNG") || picture.width() <= 0 || picture.height() <= 0) {
        FMaster = QImage();
        Image->SetImage(QImage());
        ShowExternally(png);
        return;
    }
    // The master must be set before tinting, which reads it.
    FMaster = picture;
    TintVisualization();
}

void TEDocumentView::ShowExternally(const QByteArray& png)
{
    namespace Files = Operations::Views::ReportFiles;
    // A folder of the user's own, never a fixed name in the shared one.
    const QString fileName = Files::WriteNewFile(Files::PrivateTemporaryFolder(),
        QString::fromLatin1(ExternalPictureBase)
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")),
        QStringLiteral(".png"), png);
    // Uses the name that WriteNewFile returned, not the one proposed to it.
    App::Desktop::OpenFile(fileName);
    TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Wizualizacja została wyświetlona w zewnętrznym programie.")));
}

void TEDocumentView::TintVisualization()
{
    // The colours come from the JSON editor, so the picture gets the same background and text
    // colours as that page.
    const QPalette colours = FJPK->palette();
    Image->SetImage(StyleSync::TintImage(FMaster, colours.color(QPalette::Base), colours.color(QPalette::Text)));
}

bool TEDocumentView::HasPicture() const
{
    // A null image has a width and height of 0, so this also covers the time before the first read
    // and after a failed one.
    return FMaster.width() > 0 && FMaster.height() > 0;
}

void TEDocumentView::CopyToClipboardClick()
{
    // The menu opens over an empty picture too, so the check is made here.
    if (!HasPicture())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(FMaster);
}

void TEDocumentView::SaveToFileClick()
{
    if (!HasPicture())
        return;
    // The time is written with hyphens and a comma, since Windows allows no colon in a file name,
    // for example "Printout 2025-03-01 14-05-09,123".
    QString fileName = QStringLiteral("Printout ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss,zzz"));
    // Counts from 1 in the order of the filter string below, which must match the tables in
    // SaveToFile. The dialog may change both the name and the index.
    int typeIndex = 1;
    if (UI::FileDialogs::SelectSaveFileTyped(
            QStringLiteral("Portable Network Graphics File (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|Bitmaps "
                           "(*.bmp)|*.bmp"),
            fileName, typeIndex, QString(), QString(), QString()))
        SaveToFile(fileName, typeIndex);
}

QString TEDocumentView::SaveToFile(const QString& fileName, int typeIndex)
{
    namespace Files = Operations::Views::ReportFiles;
    if (!HasPicture())
        return {};
    static const char* const Extensions[] = { ".png", ".jpg", ".bmp" };
    static const char* const Formats[] = { "png", "jpg", "bmp" };
    QString name = fileName;
    // The chosen type wins over the typed extension: "scan.jpg" with type 3 becomes "scan.bmp". An
    // index outside 1 to 3 leaves the name as given.
    if (typeIndex >= 1 && typeIndex <= 3)
        name = ChangeExtension(fileName, QString::fromLatin1(Extensions[typeIndex - 1]));
    // Both sides are compared in upper case, so ".Png" is accepted. Without a suffix this is a
    // lone point, which matches nothing.
    const QString extension = QLatin1Char('.') + QFileInfo(name).suffix().toUpper();
    for (int i = 0; i < 3; ++i)
        if (extension == QString::fromLatin1(Extensions[i]).toUpper()) {
            Files::WriteImage(name, FMaster, Formats[i]);
            return name;
        }
    // Reached only for an extension outside the table, such as ".gif" with type 0; no file is
    // written.
    return {};
}

void TEDocumentView::SyncStyle()
{
    // Drops a nested call, so a palette or style event raised during the update cannot start
    // another round.
    if (FSyncing)
        return;
    FSyncing = true;
    // The editor goes first, because the picture takes its colours from the editor's palette.
    StyleSync::SyncEditor(FJPK, FJPK->Highlighter(), palette());
    TintVisualization();
    FSyncing = false;
}

void TEDocumentView::changeEvent(QEvent* event)
{
    TOperationView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        SyncStyle();
}

void TEDocumentView::resizeEvent(QResizeEvent* event)
{
    TOperationView::resizeEvent(event);
    const int w = width();
    const int h = height();
    Title->setGeometry(4, 2, std::max(0, w - 8), 17);
    // Only the top and height are set here; x and width are passed back unchanged, and
    // SpreadControls then spaces the row.
    for (QWidget* control : std::initializer_list<QWidget*> { NumberType, Number, Contents })
        control->setGeometry(control->x(), 24, control->width(), EDocEditHeight);
    SpreadControls({ NumberType, Number, Contents }, {}, 4);
    MaxDataSize->setGeometry(w - 8 - 48, 54, 48, EDocEditHeight);
    MaxDataSizeLabel->adjustSize();
    // The label ends 6 pixels before its field; on a narrow form it stops at 8 and does not leave
    // the left edge.
    MaxDataSizeLabel->move(std::max(8, MaxDataSize->x() - 6 - MaxDataSizeLabel->width()), 58);
    ProgressBar->setGeometry(8, 88, std::max(0, w - 16), 8);
    // The pages end above the read button, however high its picture made it.
    const int pagesBottom = std::min(h - 52, h - ButtonRead->height() - 5 - 4);
    PageControl->setGeometry(8, 100, std::max(0, w - 16), std::max(0, pagesBottom - 100));
    ReadTimeoutLabel->adjustSize();
    ReadTimeoutLabel->move(8, h - 31 + 3);
    // Follows the label, whose width was just fitted to its translated text.
    ReadTimeout->setGeometry(ReadTimeoutLabel->x() + ReadTimeoutLabel->width() + 6, h - 31, 80, EDocEditHeight);
    ButtonRead->move(w - ButtonRead->width() - 5, h - ButtonRead->height() - 5);
}
