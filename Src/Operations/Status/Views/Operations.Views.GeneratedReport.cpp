/*
 * Builds the form for asking the printer for a report, reads the answer and shows, copies or saves
 * it. The change handlers keep the lists, the range fields and the data area consistent with each
 * other, and BuildRequest turns them into a request. ButtonReadClick clears the last result, reads
 * under the busy guard and passes the chunk to ShowResult, which decodes it and picks a display by
 * the chunk's data type. PNG data, received or rendered, goes through ShowPNGStream into FMaster
 * and FMasterBytes, and TintPicture derives the screen copy from them. Whether JSONEditor is
 * hidden decides what copy, save and the wheel act on.
 */
#include "Operations.Views.GeneratedReport.h"

#include "App.Desktop.h"
#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Common.JsonFormat.h"
#include "Common.TextFile.h"
#include "Common.WholeFile.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.JSONEditor.h"
#include "Operations.Views.RenderingLibrary.h"
#include "Operations.Views.ReportFiles.h"
#include "Operations.Views.ReportPicture.h"
#include "StyleSync.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.Language.h"
#include "UI.Named.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int Margin = 8;
constexpr int LabelHeight = 15;
constexpr int EditHeight = 23;
constexpr int ButtonWidth = 96;
constexpr int ButtonHeight = 40;
constexpr int RangeColumnWidth = 160;
constexpr int ProgressTop = 176;
constexpr int DataTop = 190;
// Room kept under the data for the read button: 40 pixels of button, 5 below it and 4 above make
// 49, so 52 suffices until a picture makes the button taller.
constexpr int DataBottomGap = 52;

// These are positions in ReportTypes below, so inserting or moving an entry there means changing
// them too.
constexpr int EventsReport = 6;
constexpr int FullRecordsReport = 7;
constexpr int SummaryRecordsReport = 8;
// Position of the JSON entry in DataFormats. ReportTypeChange removes and appends that entry,
// which works because it is the last one.
constexpr int JSONFormat = 2;

// The position of an entry is what BuildRequest sends as ReportTypeIndex, so the order is part of
// the request and not just of the display.
const char* const ReportTypes[] = {
    TRANSLATABLE("Pełny fiskalny"),
    TRANSLATABLE("Podsumowanie sprzedaży"),
    TRANSLATABLE("Miesięczny"),
    TRANSLATABLE("Miesięczne podsumowanie sprzedaży"),
    TRANSLATABLE("Rozliczeniowy pełny"),
    TRANSLATABLE("Rozliczeniowy podsumowanie"),
    TRANSLATABLE("Zdarzeń"),
    TRANSLATABLE("Zapisów w pamięci fiskalnej pełny"),
    TRANSLATABLE("Zapisów w pamięci fiskalnej podsumowanie"),
};

// The order matters here as well: the chosen position goes into the request as EventTypeIndex.
const char* const EventTypes[] = {
    TRANSLATABLE("Wszystkie"),
    TRANSLATABLE("Zerowanie bazy schodka"),
    TRANSLATABLE("Zerowanie RAM"),
    TRANSLATABLE("Zerowanie RAM (bez bazy PLU)"),
    TRANSLATABLE("Stawki VAT"),
    TRANSLATABLE("Zmiana waluty"),
    TRANSLATABLE("Fiskalizacja"),
    TRANSLATABLE("Zamknięcie trybu fiskalnego"),
    TRANSLATABLE("Zmiana daty/czasu"),
    TRANSLATABLE("Adres repozytorium"),
    TRANSLATABLE("Interwencja serwisowa"),
    TRANSLATABLE("Zmiana pamięci chronionej"),
    TRANSLATABLE("Adres źródła aktualizacji"),
    TRANSLATABLE("Klucz publiczny kasy"),
    TRANSLATABLE("Zmiana aplikacji"),
    TRANSLATABLE("Przegląd techniczny"),
    TRANSLATABLE("Adres punktu sprzedaży"),
    TRANSLATABLE("Błąd pamięci chronionej"),
    TRANSLATABLE("Awaria zasilania"),
    TRANSLATABLE("Blokada sprzedaży"),
    TRANSLATABLE("Błąd aktualizacji aplikacji"),
    TRANSLATABLE("Błąd licznika wydruków"),
    TRANSLATABLE("Fiskalizacja (wersja 2)"),
};

// Entry i stands for bit i in RecordTypeFlags, both in the request and in the saved state.
// Reordering would change the meaning of states already stored.
const char* const RecordTypes[] = {
    TRANSLATABLE("Paragony"),
    TRANSLATABLE("Faktury"),
    TRANSLATABLE("Raporty dobowe"),
    TRANSLATABLE("Zmiany stawek VAT"),
};

const char* const DataFormats[] = {
    TRANSLATABLE("Wizualizacja w formacie PNG"),
    TRANSLATABLE("Wizualizacja w postaci danych tekstowych"),
    TRANSLATABLE("Dane w formacie JSON"),
};

// The check marks are stored under this key as one integer, written and read by this class itself
// next to the base class's state.
const QString RecordTypesKey = QStringLiteral("RodzajeZapisow");

using UI::Named;

QLabel* Label(QWidget* parent, const char* name, const char* caption)
{
    // The captions hold Polish letters, so they are decoded as UTF-8. The width of 200 is a start
    // value that ArrangeControls changes for some labels.
    auto* label = Named(new QLabel(QString::fromUtf8(caption), parent), name);
    label->resize(200, LabelHeight);
    return label;
}

// N is deduced from the array, so a table can grow without a separate count. The first item added
// becomes the current one, before the constructor has connected a handler.
template <size_t N> QComboBox* List(QWidget* parent, const char* name, const char* const (&items)[N])
{
    auto* combo = Named(new QComboBox(parent), name);
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

QLineEdit* Edit(QWidget* parent, const char* name, const char* text)
{
    auto* edit = Named(new QLineEdit(QString::fromLatin1(text), parent), name);
    edit->resize(RangeColumnWidth, EditHeight);
    return edit;
}

TDateTimeSelector* DateSelector(QWidget* parent, const char* name, const QDate& date)
{
    auto* selector = Named(new TDateTimeSelector(parent), name);
    selector->SetDataType(DateTimeSelector::dtDate);
    // The selector takes an encoded date-time number and not a QDate, hence the conversion.
    selector->SetDateTime(Common::Conversions::EncodeDate(date));
    return selector;
}

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

TGeneratedReportView::TTint TGeneratedReportView::TintHook = StyleSync::TintImage;

// Members are built in the order of their declaration in the header. Image takes ScrollBox as its
// parent, and the two actions are added to PopupMenu, so those must stay declared ahead of them.
TGeneratedReportView::TGeneratedReportView(QWidget* owner)
    : TOperationView(owner)
    , Title(Label(this, "Title", TRANSLATABLE("Odczyt wygenerowanego raportu fiskalnego")))
    , ReportTypeLabel(Label(this, "ReportTypeLabel", TRANSLATABLE("Rodzaj raportu")))
    , ReportType(List(this, "ReportType", ReportTypes))
    , MaxDataSizeLabel1(Label(this, "MaxDataSizeLabel1", TRANSLATABLE("Rozmiar danych w pakiecie")))
    , MaxDataSize(Edit(this, "MaxDataSize", "4"))
    , MaxDataSizeLabel2(Label(this, "MaxDataSizeLabel2", TRANSLATABLE("(od 1kb do 32kb)")))
    , RangeTypeLabel(Label(this, "RangeTypeLabel", TRANSLATABLE("Zakres określony")))
    , RangeType(List(
          this, "RangeType", { TRANSLATABLE("Datami raportów dobowych"), TRANSLATABLE("Numerami raportów dobowych") }))
    , FromLabel(Label(this, "FromLabel", TRANSLATABLE("Od")))
    , FromDate(DateSelector(this, "FromDate", QDate::currentDate().addDays(-365)))
    , FromNumber(Edit(this, "FromNumber", "0"))
    , ToLabel(Label(this, "ToLabel", TRANSLATABLE("Do")))
    , ToDate(DateSelector(this, "ToDate", QDate::currentDate()))
    , ToNumber(Edit(this, "ToNumber", "10000"))
    , EventOrRecordTypeLabel(Label(this, "EventOrRecordTypeLabel", TRANSLATABLE("Rodzaj odczytywanych zapisów")))
    , EventType(List(this, "EventType", EventTypes))
    , RecordTypesButton(Named(new QPushButton(this), "RecordTypesButton"))
    , RecordTypesList(Named(new QListWidget(this), "RecordTypesList"))
    , DataFormatLabel(Label(this, "DataFormatLabel", TRANSLATABLE("Rodzaj odczytywanych danych")))
    , DataFormat(List(this, "DataFormat", DataFormats))
    , ProgressBar(Named(new QProgressBar(this), "ProgressBar"))
    , ScrollBox(Named(new QScrollArea(this), "ScrollBox"))
    , Image(Named(new TReportPicture(ScrollBox), "Image"))
    , JSONEditor(Named(new TJSONEditor(this), "JSONEditor"))
    , PopupMenu(Named(new QMenu(this), "PopupMenu"))
    , CopyToClipboardItem(PopupMenu->addAction(QStringLiteral(TRANSLATABLE("Skopiuj do schowka"))))
    , SaveToFileItem(PopupMenu->addAction(QStringLiteral(TRANSLATABLE("Zapisz do pliku..."))))
    , ButtonRead(Named(new QPushButton(QStringLiteral(TRANSLATABLE("Odbierz")), this), "ButtonRead"))
{
    resize(640, 480);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    // Set before the signals are connected, so no handler runs on a half-built form. The handlers
    // are called by hand at the end of the constructor.
    ReportType->setCurrentIndex(SummaryRecordsReport);
    Operations::Views::FitDropDownCount(ReportType);
    Operations::Views::FitDropDownCount(EventType);
    for (const char* item : RecordTypes) {
        auto* row = new QListWidgetItem(QString::fromUtf8(item), RecordTypesList);
        // Leaving out ItemIsSelectable means a row can be checked but not selected.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    RecordTypesList->hide();
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ScrollBox->setWidget(Image);
    // The scroll area must not stretch the picture to its own size, or a long report could not be
    // scrolled.
    ScrollBox->setWidgetResizable(false);
    // One menu serves three widgets. The viewport is included so that a click beside a small
    // picture opens it too.
    for (QWidget* target : std::initializer_list<QWidget*> { Image, ScrollBox->viewport(), JSONEditor }) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
            [this, target](const QPoint& at) { PopupMenu->popup(target->mapToGlobal(at)); });
    }
    JSONEditor->hide();
    ButtonRead->resize(ButtonWidth, ButtonHeight);
    AssignButtonImage(ButtonRead, QStringLiteral("fiscalprinterread"));

    using App::ExceptionGuard::Slot;
    connect(ReportType, &QComboBox::currentIndexChanged, this, Slot([this] { ReportTypeChange(); }));
    connect(RangeType, &QComboBox::currentIndexChanged, this, Slot([this] { RangeTypeChange(); }));
    connect(EventType, &QComboBox::currentIndexChanged, this, Slot([this] { RangeTypeChange(); }));
    connect(DataFormat, &QComboBox::currentIndexChanged, this, Slot([this] { DataFormatChange(); }));
    connect(RecordTypesButton, &QPushButton::clicked, this, Slot([this] { RecordTypesButtonClick(); }));
    connect(RecordTypesList, &QListWidget::itemChanged, this, Slot([this] { UpdateRecordTypesCaption(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(CopyToClipboardItem, &QAction::triggered, this, Slot([this] { CopyToClipboardClick(); }));
    connect(SaveToFileItem, &QAction::triggered, this, Slot([this] { SaveToFileClick(); }));

    // The caption holds numbers, so the dictionary cannot turn it over.
    UI::Language::AddLanguageListener(this, [this] { UpdateRecordTypesCaption(); });
    // The first caption, as nothing has changed in the list yet to trigger one. The calls after it
    // bring colours, visibility and positions to the state of the controls as filled above.
    UpdateRecordTypesCaption();
    SyncStyle();
    ReportTypeChange();
    RangeTypeChange();
    ArrangeControls();
}

TGeneratedReportView::~TGeneratedReportView() = default;

// ---------------------------------------------------------------------------
// Form

void TGeneratedReportView::ReportTypeChange()
{
    // The format is read before the list is changed, because removing the current item would move
    // the choice.
    const int type = ReportType->currentIndex();
    const int format = DataFormat->currentIndex();
    // Keeps DataFormatChange from running while items are added or removed; it is called once at
    // the end instead.
    const QSignalBlocker blocker(DataFormat);
    if (type == EventsReport || type == FullRecordsReport || type == SummaryRecordsReport) {
        const bool events = type == EventsReport;
        EventOrRecordTypeLabel->setEnabled(true);
        EventType->setVisible(events);
        EventType->setEnabled(true);
        RecordTypesButton->setVisible(!events);
        RecordTypesButton->setEnabled(!events);
        if (events)
            RecordTypesList->hide();
        // JSON is not offered for these three reports. The count is tested first, so a second call
        // in a row removes nothing more.
        if (DataFormat->count() > JSONFormat)
            DataFormat->removeItem(JSONFormat);
    } else {
        // For the other reports the event list stays in view but greyed, holding the place it
        // shares with the record types button.
        EventOrRecordTypeLabel->setEnabled(false);
        EventType->setVisible(true);
        EventType->setEnabled(false);
        RecordTypesButton->hide();
        RecordTypesList->hide();
        if (DataFormat->count() < 3)
            DataFormat->addItem(QString::fromUtf8(DataFormats[JSONFormat]));
    }
    // Keeps the earlier choice where it still exists. With JSON (2) chosen and the entry gone, two
    // items remain and min(2, 1) selects the text visualization. An index of -1, no choice,
    // becomes 0.
    DataFormat->setCurrentIndex(format < 0 ? 0 : std::min(format, DataFormat->count() - 1));
    DataFormatChange();
}

void TGeneratedReportView::RangeTypeChange()
{
    // The date selectors and number edits occupy the same rectangles, so exactly one pair may be
    // visible. Their values are kept while hidden.
    const bool byDate = RangeType->currentIndex() == 0;
    for (TDateTimeSelector* selector : { FromDate, ToDate }) {
        selector->setVisible(byDate);
        selector->setEnabled(byDate);
    }
    for (QLineEdit* edit : { FromNumber, ToNumber }) {
        edit->setVisible(!byDate);
        edit->setEnabled(!byDate);
    }
}

void TGeneratedReportView::DataFormatChange()
{
    // The editor and the scroll area share one rectangle. This switch also redirects copy, save
    // and the wheel, even before new data is read.
    const bool json = DataFormat->currentIndex() == JSONFormat;
    JSONEditor->setVisible(json);
    ScrollBox->setVisible(!json);
    if (json)
        JSONEditor->raise();
}

void TGeneratedReportView::RecordTypesButtonClick()
{
    // Tests the list's own hidden flag and not its visibility on screen, so the toggle also works
    // while the form itself is not shown.
    if (!RecordTypesList->isHidden()) {
        RecordTypesList->hide();
        return;
    }
    // An empty list gives a row hint of -1, which is raised to 1. With four rows of 18 pixels the
    // list becomes 4 * 18 + 8 = 80 pixels high.
    const int rowHeight = std::max(RecordTypesList->sizeHintForRow(0), 1);
    RecordTypesList->setGeometry(RecordTypesButton->x(), RecordTypesButton->y() + RecordTypesButton->height(),
        RecordTypesButton->width(), RecordTypesList->count() * rowHeight + 8);
    RecordTypesList->show();
    // The list drops over the progress bar and the data area, so it has to lie above them.
    RecordTypesList->raise();
}

void TGeneratedReportView::UpdateRecordTypesCaption()
{
    int checked = 0;
    for (int i = 0; i < RecordTypesList->count(); ++i)
        if (RecordTypesList->item(i)->checkState() == Qt::Checked)
            ++checked;
    // The pattern is translated before the numbers are put in, giving for example 2 of 4 when two
    // rows are checked.
    RecordTypesButton->setText(
        Common::Format(Translate(QStringLiteral("Zaznaczone: %d z %d  ▾")), checked, int(RecordTypesList->count())));
}

int TGeneratedReportView::RecordTypeFlags() const
{
    // With the first and third rows checked, bits 0 and 2 are set and the result is 1 + 4 = 5.
    // Nothing checked gives 0.
    int flags = 0;
    for (int i = 0; i < RecordTypesList->count(); ++i)
        if (RecordTypesList->item(i)->checkState() == Qt::Checked)
            flags |= 1 << i;
    return flags;
}

void TGeneratedReportView::SetRecordTypeFlags(int flags)
{
    {
        // Without the blocker every changed row would rebuild the caption through itemChanged. It
        // is rebuilt once after the block instead. Bits beyond the last row are ignored.
        const QSignalBlocker blocker(RecordTypesList);
        for (int i = 0; i < RecordTypesList->count(); ++i)
            RecordTypesList->item(i)->setCheckState((flags & (1 << i)) != 0 ? Qt::Checked : Qt::Unchecked);
    }
    UpdateRecordTypesCaption();
}

void TGeneratedReportView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

// Lists travel as positions and numbers as trimmed text, with no range check here. Both the dates
// and the numbers are filled in, hidden or not, and RangeTypeIndex tells which pair counts.
TGeneratedReportRequest TGeneratedReportView::BuildRequest() const
{
    TGeneratedReportRequest request;
    request.ReportTypeIndex = ReportType->currentIndex();
    request.EventTypeIndex = EventType->currentIndex();
    request.RecordTypeFlags = RecordTypeFlags();
    request.MaxDataSize = MaxDataSize->text().trimmed();
    request.Mode = grmInit;
    request.DataFormatIndex = DataFormat->currentIndex();
    request.RangeTypeIndex = RangeType->currentIndex();
    request.FromDate = FromDate->DateTime();
    request.ToDate = ToDate->DateTime();
    request.FromNumber = FromNumber->text().trimmed();
    request.ToNumber = ToNumber->text().trimmed();
    return request;
}

// ---------------------------------------------------------------------------
// State

void TGeneratedReportView::SaveState()
{
    // Erasing has to come first, or it would remove what the two writes below store.
    EraseSavedState();
    TOperationView::SaveState();
    StateStore().WriteInteger(StateSection(), RecordTypesKey, RecordTypeFlags());
}

void TGeneratedReportView::AfterLoadState()
{
    TOperationView::AfterLoadState();
    // Without a stored value the flags are 0 and no record type is checked.
    SetRecordTypeFlags(StateStore().ReadInteger(StateSection(), RecordTypesKey, 0));
    // The loaded choices must be matched by what is visible, so the handlers run again. This also
    // drops a loaded JSON choice if the loaded report type does not offer it.
    ReportTypeChange();
    RangeTypeChange();
}

// ---------------------------------------------------------------------------
// Reading and showing

void TGeneratedReportView::Progress(int position, int total)
{
    if (total > 0) {
        // The maximum follows the total of the read in progress. The clamp matters because
        // QProgressBar ignores a value outside its range.
        ProgressBar->setMaximum(total);
        ProgressBar->setValue(std::clamp(position, 0, total));
    } else {
        // Still preparing: the bar walks round.
        const int step = std::max(1, ProgressBar->maximum() / 20);
        // With a maximum of 100 the step is 5, so the bar starts again from its minimum after
        // twenty steps. A maximum below 20 would give a step of 0, hence the lower limit of 1.
        const int next = ProgressBar->value() + step;
        ProgressBar->setValue(next > ProgressBar->maximum() ? ProgressBar->minimum() : next);
    }
    // Paints at once, since the reading code may not return to the event loop between two reports
    // of progress.
    ProgressBar->repaint();
}

void TGeneratedReportView::ButtonReadClick()
{
    RecordTypesList->hide();
    // The old result goes before the read starts, so an aborted or failed read leaves the data
    // area empty and not showing an earlier report.
    ClearMaster();
    JSONEditor->clear();
    // The last read may have left its own total as the maximum.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    // Declared outside the lambda because it is shown after the busy state has ended.
    TGeneratedReportChunk chunk;
    bool ran = false;
    try {
        // A false result means there is no chunk to show. An abort is reported below as
        // information; exceptions of other types leave this method, so ShowResult is not reached
        // with a half-read chunk.
        ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            if (!Session())
                throw EDeviceSession(Translate(QStringLiteral("Brak połączenia z drukarką.")));
            chunk = Session()->ReadGeneratedReport(
                BuildRequest(), [this](int position, int total) { Progress(position, total); });
        });
    } catch (const ECommunicationAborted&) {
        ProgressBar->setValue(0);
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Odczyt przerwany przez użytkownika.")));
        return;
    }
    if (!ran)
        return;
    ShowResult(chunk);
}

void TGeneratedReportView::ShowResult(const TGeneratedReportChunk& chunk)
{
    // The two states for a report still in progress, grsData and grsProcessing, show nothing.
    switch (chunk.State) {
    case grsEndOfData: {
        ProgressBar->setValue(ProgressBar->maximum());
        // A read can end normally and still bring no data; the user then gets the same message as
        // for grsNoData.
        if (chunk.Data.isEmpty()) {
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Brak danych w podanym zakresie.")));
            return;
        }
        const QByteArray data = Protocol::Commands::GeneratedReport::DecodeBase64Padded(chunk.Data);
        // The type reported in the chunk decides, not the current choice in DataFormat. An unknown
        // type shows nothing.
        switch (chunk.DataType) {
        case 0:
            ShowPNGStream(data);
            break;
        case 1:
            RenderTextVisualization(data);
            break;
        case 2:
            ShowJSON(data);
            break;
        default:
            break;
        }
        break;
    }
    case grsNoData:
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Brak danych w podanym zakresie.")));
        break;
    case grsPreviousPending:
        TDialog::ShowWarning(
            QStringLiteral(TRANSLATABLE("Poprzednie generowanie raportu musi się najpierw zakończyć.")));
        break;
    case grsError:
        TDialog::ShowError(QStringLiteral(TRANSLATABLE("Drukarka zgłosiła błąd odczytu raportu.")));
        break;
    case grsData:
    case grsProcessing:
        break;
    }
}

void TGeneratedReportView::ShowPNGStream(const QByteArray& png)
{
    // Gives the image reader a device over the bytes in memory; it must be open for reading before
    // read is called.
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // A failed read gives a null picture and throws nothing, so the test below covers broken data
    // as well as size.
    const QImage picture = reader.read();
    // A picture too large to read or to colour for the screen goes to the
    // desktop's viewer instead.
    if (picture.isNull() || !SetMaster(picture, png)) {
        // SetMaster stores the picture before it finds that tinting failed. Clearing it keeps copy
        // and save from acting on a picture that is not shown.
        ClearMaster();
        ShowExternally(png);
    }
}

void TGeneratedReportView::ShowExternally(const QByteArray& png)
{
    namespace Files = Operations::Views::ReportFiles;
    const QString folder = DocumentsFolder();
    QDir().mkpath(folder);
    // An earlier report of the same name, or one made meanwhile, is kept: the
    // next name that is free when the file is created is taken.
    const QString fileName = Files::WriteNewFile(
        folder, QString::fromLatin1(ExternalPictureBase), QString::fromLatin1(ExternalPictureExtension), png);
    // Opened before the message is shown, as the message already tells the user that opening was
    // tried.
    App::Desktop::OpenFile(fileName);
    TDialog::ShowInfo(Translate(QStringLiteral("Obraz raportu nie może zostać wyświetlony przez program (przekracza "
                                               "maksymalne wymiary).\r\n\r\nZapisano go do pliku "))
        + QDir::toNativeSeparators(fileName)
        + Translate(QStringLiteral(" i podjęto próbę otwarcia w zewnętrznej przeglądarce.")));
}

void TGeneratedReportView::RenderTextVisualization(const QByteArray& data)
{
    namespace Library = Operations::Views::RenderingLibrary;
    if (data.isEmpty())
        return;
    // The rendered PNG comes back through the callback and takes the same path as a received one,
    // including the external viewer for a picture that is too large.
    const Library::TRenderOutcome outcome
        = Library::RenderPNG(data, RecordSize, [this](const QByteArray& png) { ShowPNGStream(png); });
    if (outcome == Library::TRenderOutcome::LibraryMissing)
        TDialog::ShowWarning(Common::Format(Translate(QStringLiteral("Brak biblioteki %s.")), Library::LibraryPath()));
}

void TGeneratedReportView::ShowJSON(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    // Fills the editor but does not show it; its visibility belongs to DataFormatChange.
    JSONEditor->setPlainText(Common::JsonFormat::FormatOrKeep(Common::TextFile::DecodeUtf8OrWindows1250(data)));
}

// ---------------------------------------------------------------------------
// Picture

bool TGeneratedReportView::SetMaster(const QImage& picture, const QByteArray& bytes)
{
    // The picture is kept for tinting again and for the clipboard, the bytes for saving the PNG
    // unchanged. Both must always be set and cleared together.
    FMaster = picture;
    FMasterBytes = bytes;
    TintPicture();
    return !Image->Image().isNull();
}

void TGeneratedReportView::ClearMaster()
{
    FMaster = QImage();
    FMasterBytes.clear();
    Image->SetImage(QImage());
}

QImage TGeneratedReportView::ShownPicture() const
{
    return Image->Image();
}

void TGeneratedReportView::TintPicture()
{
    // The colours come from the editor, even while it is hidden, so that picture and JSON look
    // alike. The hook is also called with a null master, as from the constructor, and must cope
    // with that.
    const QPalette colours = JSONEditor->palette();
    Image->SetImage(TintHook(FMaster, colours.color(QPalette::Base), colours.color(QPalette::Text)));
}

void TGeneratedReportView::SyncStyle()
{
    if (FSyncing)
        return;
    // Changing colours can raise another palette or style event, and changeEvent would call this
    // method again. The flag ends that loop.
    FSyncing = true;
    StyleSync::SyncEditor(JSONEditor, JSONEditor->Highlighter(), palette());
    // Comes after the editor has its new palette, because TintPicture reads the colours from
    // there.
    TintPicture();
    FSyncing = false;
}

void TGeneratedReportView::changeEvent(QEvent* event)
{
    TOperationView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        SyncStyle();
}

// ---------------------------------------------------------------------------
// Copy and save

void TGeneratedReportView::CopyToClipboardClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    if (!JSONEditor->isHidden()) {
        // Copying works on the selection, so the whole text is selected and then released. The
        // user's own selection is lost and the cursor ends up at the end of the text.
        JSONEditor->selectAll();
        JSONEditor->copy();
        QTextCursor cursor = JSONEditor->textCursor();
        cursor.clearSelection();
        JSONEditor->setTextCursor(cursor);
    } else if (!FMaster.isNull()) {
        // The untinted master is copied, so the clipboard does not depend on the visual style.
        clipboard->setImage(FMaster);
    }
}

void TGeneratedReportView::SaveToFileClick()
{
    QString fileName;
    if (!JSONEditor->isHidden()) {
        if (!UI::FileDialogs::SelectSaveFile(
                Translate(QStringLiteral("Pliki JSON (*.json)|*.json|Wszystkie pliki (*.*)|*.*")), fileName,
                QStringLiteral("json"), QString(), Translate(QStringLiteral("Do jakiego pliku zapisać dane JSON?"))))
            return;
    } else if (!FMaster.isNull()) {
        if (!UI::FileDialogs::SelectSaveFile(
                Translate(QStringLiteral(
                    "Portable Network Graphics (*.png)|*.png|Bitmapy (*.bmp)|*.bmp|Wszystkie pliki (*.*)|*.*")),
                fileName, QStringLiteral("png"), QString(),
                Translate(QStringLiteral("Do jakiego pliku zapisać obraz?"))))
            return;
    } else {
        // Neither JSON nor a picture is shown, so no dialog appears and no file is written.
        return;
    }
    SaveToFile(fileName);
}

void TGeneratedReportView::SaveToFile(const QString& fileName)
{
    namespace Files = Operations::Views::ReportFiles;
    if (!JSONEditor->isHidden()) {
        // The editor's lines, each ended by CR LF, in UTF-8 as JSON is.
        QString text = JSONEditor->toPlainText();
        // toPlainText separates lines with LF alone. The last line gets its ending separately
        // below, while an empty text stays an empty file.
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        if (!text.isEmpty())
            text += QLatin1String("\r\n");
        Common::WholeFile::Write(fileName, text.toUtf8());
    } else if (!FMaster.isNull()) {
        // The name's ending decides the format, not the filter picked in the dialog. Any other
        // ending gets the PNG bytes as they came, without encoding them again.
        if (fileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
            Files::WriteImage(fileName, FMaster, "bmp");
        else
            Common::WholeFile::Write(fileName, FMasterBytes);
    }
}

// ---------------------------------------------------------------------------
// Layout

void TGeneratedReportView::resizeEvent(QResizeEvent* event)
{
    TOperationView::resizeEvent(event);
    ArrangeControls();
}

void TGeneratedReportView::ArrangeControls()
{
    // Works from the right edge inwards where controls hang on the right, so the lists on the left
    // take up the remaining width. The max calls keep a narrow form from giving negative sizes.
    const int w = width();
    const int h = height();
    Title->setGeometry(4, 2, std::max(0, w - 8), 17);

    // Report type and packet size.
    MaxDataSizeLabel2->adjustSize();
    MaxDataSizeLabel2->move(w - Margin - MaxDataSizeLabel2->width(), 44);
    MaxDataSize->setGeometry(MaxDataSizeLabel2->x() - 6 - 48, 40, 48, EditHeight);
    // At the edit's left, unless its text would then run past the margin.
    MaxDataSizeLabel1->adjustSize();
    MaxDataSizeLabel1->move(std::min(MaxDataSize->x(), w - Margin - MaxDataSizeLabel1->width()), 24);
    ReportTypeLabel->move(Margin, 24);
    ReportType->setGeometry(Margin, 40, std::max(60, MaxDataSize->x() - 2 * Margin), EditHeight);

    // Range.
    const int fromLeft = w - 336;
    // At a width of 640 the From column covers 304 to 464 and the To column 472 to 632, leaving 8
    // pixels between them and at the right edge.
    const int toLeft = w - 168;
    RangeTypeLabel->move(Margin, 72);
    FromLabel->setGeometry(fromLeft, 72, RangeColumnWidth, FromLabel->height());
    ToLabel->setGeometry(toLeft, 72, RangeColumnWidth, ToLabel->height());
    RangeType->setGeometry(Margin, 88, std::max(60, fromLeft - Margin - Margin), EditHeight);
    for (QWidget* control : std::initializer_list<QWidget*> { FromDate, FromNumber })
        control->setGeometry(fromLeft, 88, RangeColumnWidth, EditHeight);
    for (QWidget* control : std::initializer_list<QWidget*> { ToDate, ToNumber })
        control->setGeometry(toLeft, 88, RangeColumnWidth, EditHeight);

    // Event or record types and the data format side by side.
    EventOrRecordTypeLabel->move(Margin, 120);
    DataFormatLabel->move(Margin, 120);
    EventType->setGeometry(Margin, 136, EventType->width(), EditHeight);
    DataFormat->setGeometry(Margin, 136, DataFormat->width(), EditHeight);
    // Both lists were put at the left margin with their own widths; this call spreads them and
    // their labels over the row.
    SpreadControlsIn(w, { EventType, DataFormat }, { EventOrRecordTypeLabel, DataFormatLabel }, Margin);
    // Must follow the spreading, since the button takes over the final place of the event list.
    RecordTypesButton->setGeometry(EventType->geometry());
    // An open list would stay where the button used to be, so it is closed and gets its place anew
    // when next opened.
    RecordTypesList->hide();

    ProgressBar->setGeometry(Margin, ProgressTop, std::max(0, w - 2 * Margin), 8);
    // The data ends above the read button, however high its picture made it.
    ButtonRead->move(w - ButtonRead->width() - 5, h - ButtonRead->height() - 5);
    // At a height of 480 a button of 40 starts at 435, so the limits are 428 and 431 and the data
    // ends at 428. With a button of 60 the second limit, 411, wins.
    const int dataBottom = std::min(h - DataBottomGap, ButtonRead->y() - 4);
    const QRect data(Margin, DataTop, std::max(0, w - 2 * Margin), std::max(0, dataBottom - DataTop));
    ScrollBox->setGeometry(data);
    JSONEditor->setGeometry(data);
}

void TGeneratedReportView::wheelEvent(QWheelEvent* event)
{
    TOperationView::wheelEvent(event);
    if (event->isAccepted() || !JSONEditor->isHidden())
        return;
    QScrollBar* bar = ScrollBox->verticalScrollBar();
    // One wheel notch is 120 units and moves the picture 48 pixels; turning towards the user gives
    // a negative delta and so scrolls down. The scroll bar limits the value to its range.
    bar->setValue(bar->value() - event->angleDelta().y() * 48 / 120);
    event->accept();
}
