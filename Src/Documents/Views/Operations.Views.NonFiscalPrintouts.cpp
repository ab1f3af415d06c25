/*
 * Collects a non-fiscal printout on three tabs, sends it to the printer as packets and keeps it in
 * files and in the view's stored state. The printout type and the header variant can each be
 * picked from a list or typed as a number; the two ways are kept in step, and FUpdating stops one
 * control from answering a change made by the other. Sending works from a TNonFiscalPrintout read
 * from the controls, files and the XML export from a TPrintoutsFileContent, and both take the
 * lines from the grid's cells. Choosing a type resets the header, so the type has to be set before
 * the header wherever both are restored.
 */
#include "Operations.Views.NonFiscalPrintouts.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.EdgeBlanks.h"
#include "Common.Format.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Documents.NonFiscalPrintoutsGrid.h"
#include "Documents.NonFiscalPrintoutsXml.h"
#include "Documents.Views.FileError.h"
#include "Documents.Views.Sending.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.NonFiscalLinesGrid.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.FileDialogs.h"
#include "UI.Language.h"
#include "UI.Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Documents::NonFiscalPrintoutsGrid;
using Documents::NonFiscalPrintoutsFile::TPrintoutsFileContent;
// The view has a control named Protocol, so the namespaces go by these.
namespace NonFiscal = ::Protocol::Commands::NonFiscalPrintouts;
namespace PrinterInfo = ::Protocol::Commands::PrinterInfo;
namespace FrameCheck = ::Protocol::FrameCheck;

using Documents::Views::FileError::ShowFileError;

namespace {

constexpr int Margin = 8;
constexpr int ButtonWidth = 96;
constexpr int WideButtonWidth = 128;
constexpr int ButtonHeight = 40;
constexpr int ButtonGap = 4;
constexpr int LabelHeight = 15;
constexpr int EditHeight = 23;
constexpr int LineWidth = 40; // characters of a printed line unless the printer says otherwise

// The view's own flag for the time it changes the id edits and lists.
class TUpdating
{
public:
    explicit TUpdating(bool& flag)
        : FFlag(flag)
        , FOld(flag)
    {
        FFlag = true;
    }
    // The earlier value is put back and not simply false, so that an inner guard does not end the
    // protection of an outer one.
    ~TUpdating() { FFlag = FOld; }
    TUpdating(const TUpdating&) = delete;
    TUpdating& operator=(const TUpdating&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

using UI::Named;

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const char* image)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    button->resize(ButtonWidth, ButtonHeight);
    TOperationView::AssignButtonImage(button, QString::fromLatin1(image));
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QLabel(caption, parent), name);
}

// Kept untranslated and translated when a dialog opens, so that a change of language takes effect
// without rebuilding it.
const QString DwnFilter
    = QStringLiteral(TRANSLATABLE("Pliki dodatkowych wydruków niefiskalnych (*.dwn)|*.dwn|Wszystkie pliki (*.*)|*.*"));
const QString XmlFilter = QStringLiteral(TRANSLATABLE("Pliki XML (*.xml)|*.xml|Wszystkie pliki (*.*)|*.*"));

// The Documents folder is proposed only until a file has been used; after that the remembered file
// name, passed to the dialog beside this value, carries the earlier path.
QString DefaultFolder(const QString& lastFile)
{
    return lastFile.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : QString();
}

} // namespace

// Pages has to exist before the tabs and each tab before its controls, because the earlier one is
// passed as the parent. Members are initialised in the order of their declaration in the class, so
// that order must keep to this too.
TNonFiscalPrintoutsView::TNonFiscalPrintoutsView(QWidget* owner)
    : TOperationView(owner)
    , Title(Label(this, "Title", QStringLiteral(TRANSLATABLE("Wydruki niefiskalne"))))
    , SendHeader(Named(new QCheckBox(QStringLiteral(TRANSLATABLE("Wyślij rozpoczęcie")), this), "SendHeader"))
    , SendLines(Named(new QCheckBox(QStringLiteral(TRANSLATABLE("Wyślij linie")), this), "SendLines"))
    , SendFooter(Named(new QCheckBox(QStringLiteral(TRANSLATABLE("Wyślij zakończenie")), this), "SendFooter"))
    , Pages(Named(new QTabWidget(this), "Pages"))
    , TabHeader(Named(new QWidget(Pages), "TabHeader"))
    , TabLines(Named(new QWidget(Pages), "TabLines"))
    , TabFooter(Named(new QWidget(Pages), "TabFooter"))
    , PrintoutIdLabel(Label(TabHeader, "PrintoutIdLabel", QStringLiteral(TRANSLATABLE("Wydruk (ID)"))))
    , PrintoutId(Named(new QLineEdit(TabHeader), "PrintoutId"))
    , PrintoutLabel(Label(TabHeader, "PrintoutLabel", QStringLiteral(TRANSLATABLE("Rodzaj wydruku"))))
    , Printout(Named(new QListWidget(TabHeader), "Printout"))
    , HeaderIdLabel(Label(TabHeader, "HeaderIdLabel", QStringLiteral(TRANSLATABLE("Nagłówek (ID)"))))
    , HeaderId(Named(new QLineEdit(TabHeader), "HeaderId"))
    , HeaderLabel(Label(TabHeader, "HeaderLabel", QStringLiteral(TRANSLATABLE("Wariant nagłówka"))))
    , Header(Named(new QListView(TabHeader), "Header"))
    , OptionsLabel(Label(TabHeader, "OptionsLabel", QStringLiteral(TRANSLATABLE("Opcje"))))
    , Options(Named(new QListWidget(TabHeader), "Options"))
    , ProtocolLabel(Label(TabHeader, "ProtocolLabel", QStringLiteral(TRANSLATABLE("Protokół do wysyłki e-dokumentu"))))
    , Protocol(Named(new QComboBox(TabHeader), "Protocol"))
    , UseTransactionId(
          Named(new QCheckBox(QStringLiteral(TRANSLATABLE("KID (e-dokument)")), TabHeader), "UseTransactionId"))
    , TransactionId(Named(new QLineEdit(TabHeader), "TransactionId"))
    , Lines(Named(new TNonFiscalLinesGrid(TabLines), "Lines"))
    , SystemNumberLabel(Label(TabFooter, "SystemNumberLabel", QStringLiteral(TRANSLATABLE("Numer systemowy"))))
    , SystemNumber(Named(new QLineEdit(TabFooter), "SystemNumber"))
    , AdditionalLine1Label(Label(TabFooter, "AdditionalLine1Label", QStringLiteral(TRANSLATABLE("Linia dodatkowa 1"))))
    , AdditionalLine1(Named(new QLineEdit(TabFooter), "AdditionalLine1"))
    , AdditionalLine2Label(Label(TabFooter, "AdditionalLine2Label", QStringLiteral(TRANSLATABLE("Linia dodatkowa 2"))))
    , AdditionalLine2(Named(new QLineEdit(TabFooter), "AdditionalLine2"))
    , AdditionalLine3Label(Label(TabFooter, "AdditionalLine3Label", QStringLiteral(TRANSLATABLE("Linia dodatkowa 3"))))
    , AdditionalLine3(Named(new QLineEdit(TabFooter), "AdditionalLine3"))
    , IndependentFooter(Named(
          new QCheckBox(QStringLiteral(TRANSLATABLE("Wyślij zakończenie wydruku jako niezależny rozkaz")), TabFooter),
          "IndependentFooter"))
    , ClearGridButton(
          Button(this, "ClearGridButton", QStringLiteral(TRANSLATABLE("Wyczyść linie")), "fiscalprinterdelete"))
    , LoadButton(Button(this, "LoadButton", QStringLiteral(TRANSLATABLE("Otwórz")), "fiscalprinteropen"))
    , SaveButton(Button(this, "SaveButton", QStringLiteral(TRANSLATABLE("Zapisz")), "fiscalprintersave"))
    , XmlButton(Button(this, "XmlButton", QStringLiteral(TRANSLATABLE("Zapisz jako XML")), "fiscalprinterprotocolxml"))
    , ButtonSend(Button(this, "ButtonSend", QStringLiteral(TRANSLATABLE("Wyślij")), "fiscalprinterwrite"))
    , FTypes(NonFiscal::PrintoutTypes())
    , FHeaderTexts(new QStringListModel(this))
{
    resize(640, 480);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    for (QCheckBox* check : { SendHeader, SendLines, SendFooter })
        check->setChecked(true);
    XmlButton->resize(WideButtonWidth, ButtonHeight);

    Pages->addTab(TabHeader, QStringLiteral(TRANSLATABLE("Rozpoczęcie wydruku")));
    Pages->addTab(TabLines, QStringLiteral(TRANSLATABLE("Linie wydruku")));
    Pages->addTab(TabFooter, QStringLiteral(TRANSLATABLE("Zakończenie wydruku")));

    // Filled before the signals are connected; the first type is then chosen by SelectPrintoutRow
    // at the end of the constructor.
    FillPrintoutItems();
    Header->setModel(FHeaderTexts);
    Header->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order is part of the logic: PrintoutFromForm reads items 0 to 3 by number, and the file
    // and state code stores them by the same index.
    for (const char* option :
        { TRANSLATABLE("Pozostaw margines na wpięcie"), TRANSLATABLE("Zapisz dokument bez drukowania"),
            TRANSLATABLE("Nie drukuj nagłówka wydruków"), TRANSLATABLE("Bez pionowych napisów NIEFISKALNY") }) {
        auto* item = new QListWidgetItem(QString::fromUtf8(option), Options);
        // Not selectable, so a click on a row changes nothing but its check mark.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    Protocol->setEditable(false);
    // The position of the chosen entry goes into the printout as ProtocolIndex, so the entries
    // must not be reordered.
    Protocol->addItems({ QStringLiteral(TRANSLATABLE("Taki jak ustawiony w konfiguracji")), QStringLiteral("ORVANTA"),
        QStringLiteral(TRANSLATABLE("MF (HUB e-paragonowy)")) });
    Protocol->setCurrentIndex(0);
    Operations::Views::FitDropDownCount(Protocol);

    auto* linesLayout = new QVBoxLayout(TabLines);
    linesLayout->setContentsMargins(4, 4, 4, 4);
    linesLayout->addWidget(Lines);
    auto* footerLayout = new QVBoxLayout(TabFooter);
    footerLayout->setContentsMargins(Margin, Margin, Margin, Margin);
    for (QWidget* control : std::initializer_list<QWidget*> { SystemNumberLabel, SystemNumber, AdditionalLine1Label,
             AdditionalLine1, AdditionalLine2Label, AdditionalLine2, AdditionalLine3Label, AdditionalLine3 })
        footerLayout->addWidget(control);
    footerLayout->addSpacing(Margin);
    footerLayout->addWidget(IndependentFooter);
    footerLayout->addStretch();
    // The header tab has no layout of its own; its resize events are caught here so that
    // LayoutHeaderTab can place the controls.
    TabHeader->installEventFilter(this);

    using App::ExceptionGuard::Slot;
    // The flag is tested here because SelectPrintoutRow, which sets the row itself, does not test
    // it; without this its own setCurrentRow would start it again.
    connect(Printout, &QListWidget::currentRowChanged, this, Slot([this] {
        if (!FUpdating)
            SelectPrintoutRow(Printout->currentRow());
    }));
    connect(PrintoutId, &QLineEdit::textChanged, this, Slot([this] { PrintoutIdChanged(); }));
    // Connected only after setModel, because setting a model gives the view a new selection model
    // and a connection to the earlier one would be lost.
    connect(Header->selectionModel(), &QItemSelectionModel::currentChanged, this,
        Slot([this] { HeaderRowChanged(HeaderRow()); }));
    connect(HeaderId, &QLineEdit::textChanged, this, Slot([this] { HeaderIdChanged(); }));
    connect(UseTransactionId, &QCheckBox::toggled, this, Slot([this] { ApplyTransactionIdEnabling(); }));
    connect(Pages, &QTabWidget::currentChanged, this, Slot([this] { UpdateClearButton(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ClearGridButton, &QPushButton::clicked, this, Slot([this] { ClearGridButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(LoadButton, &QPushButton::clicked, this, Slot([this] { LoadButtonClick(); }));
    connect(XmlButton, &QPushButton::clicked, this, Slot([this] { XmlButtonClick(); }));
    UI::Language::AddLanguageListener(this, [this] { LanguageChanged(); });

    // Brings the id edits and the header list into line with the first type, so the form starts
    // with a valid choice. The calls after it set the states that otherwise change only on a
    // signal.
    SelectPrintoutRow(0);
    ApplyTransactionIdEnabling();
    UpdateClearButton();
    LayoutHeaderTab();
}

TNonFiscalPrintoutsView::~TNonFiscalPrintoutsView() = default;

// ---------------------------------------------------------------------------
// Printout and header selection

void TNonFiscalPrintoutsView::FillPrintoutItems()
{
    // Clearing and refilling would report row changes, and each would run SelectPrintoutRow and
    // reset the header. With the signals blocked the chosen row comes back and the ids stay as
    // they were.
    const QSignalBlocker blocker(Printout);
    const int row = Printout->currentRow();
    Printout->clear();
    for (const TNonFiscalPrintoutType& type : FTypes)
        Printout->addItem(Common::Format(QStringLiteral("%d - %s"), type.Id, Translate(type.Name)));
    // On the first call the list was empty and the row is -1, so nothing is selected yet.
    if (row >= 0)
        Printout->setCurrentRow(row);
}

void TNonFiscalPrintoutsView::SelectPrintoutRow(int row)
{
    // A cleared list reports row -1; the ids and headers then stay as they are.
    if (row < 0 || row >= FTypes.size())
        return;
    // From here on the row, id and header changes made below raise signals whose handlers return
    // at once, so the steps run once and in this order.
    const TUpdating updating(FUpdating);
    Printout->setCurrentRow(row);
    Printout->scrollToItem(Printout->currentItem());
    PrintoutId->setText(QString::number(FTypes[row].Id));
    // Replacing the texts resets the list and drops its current row, so a row has to be chosen
    // afterwards.
    FHeaderTexts->setStringList(FTypes[row].Headers);
    if (HeaderCount() > 0)
        SetHeaderRow(0);
    // Written here because HeaderRowChanged is silenced by the flag. A type without headers still
    // gets "0", where HeaderRow would give -1.
    HeaderId->setText(HeaderCount() == 0 ? QStringLiteral("0") : QString::number(HeaderRow()));
}

void TNonFiscalPrintoutsView::PrintoutIdChanged()
{
    if (FUpdating)
        return;
    // Text that is not a whole number becomes -1 and is then looked up like any other id.
    qint32 id = -1;
    if (!IsWholeNumber(PrintoutId->text().trimmed(), &id))
        id = -1;
    // Runs at each keystroke, so typing 200 looks up 2, 20 and 200 in turn. An id that is not in
    // the list leaves the selected row and headers alone, and the typed text stays in the edit.
    for (int row = 0; row < FTypes.size(); ++row)
        if (FTypes[row].Id == id) {
            SelectPrintoutRow(row);
            return;
        }
}

void TNonFiscalPrintoutsView::HeaderRowChanged(int row)
{
    // A row below 0 means only that the list lost its current item; the typed id must not be
    // overwritten by that.
    if (FUpdating || row < 0)
        return;
    const TUpdating updating(FUpdating);
    HeaderId->setText(HeaderCount() == 0 ? QStringLiteral("0") : QString::number(row));
}

void TNonFiscalPrintoutsView::HeaderIdChanged()
{
    if (FUpdating)
        return;
    qint32 row = -1;
    // The header id is the row number, so with three headers 0, 1 and 2 move the selection. Other
    // input leaves the list as it was but stays in the edit, and it is this text that is sent and
    // saved.
    if (IsWholeNumber(HeaderId->text().trimmed(), &row) && row >= 0 && row < HeaderCount()) {
        const TUpdating updating(FUpdating);
        SetHeaderRow(row);
    }
}

int TNonFiscalPrintoutsView::HeaderCount() const
{
    return FHeaderTexts->rowCount();
}

int TNonFiscalPrintoutsView::HeaderRow() const
{
    // The list may have no current item, as after its texts were replaced or for a type without
    // headers; callers get -1 then.
    const QModelIndex current = Header->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TNonFiscalPrintoutsView::SetHeaderRow(int row)
{
    Header->setCurrentIndex(FHeaderTexts->index(row));
}

// ---------------------------------------------------------------------------
// Form

void TNonFiscalPrintoutsView::ApplyTransactionIdEnabling()
{
    // Only the edit's availability changes. Its text is kept, so switching the check box off and
    // on again loses nothing.
    TransactionId->setEnabled(UseTransactionId->isChecked());
}

void TNonFiscalPrintoutsView::UpdateClearButton()
{
    // The button clears the grid's lines, so it can be pressed only while they are in view.
    ClearGridButton->setEnabled(Pages->currentWidget() == TabLines);
}

void TNonFiscalPrintoutsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

TNonFiscalPrintout TNonFiscalPrintoutsView::PrintoutFromForm() const
{
    TNonFiscalPrintout printout;
    // Both ids come from the edits and not from the lists, so a number the lists do not know is
    // passed on as typed.
    printout.PrintoutId = PrintoutId->text();
    printout.HeaderId = HeaderId->text();
    printout.OptionMargin = Options->item(0)->checkState() == Qt::Checked;
    printout.OptionCopyOnly = Options->item(1)->checkState() == Qt::Checked;
    printout.OptionNoHeader = Options->item(2)->checkState() == Qt::Checked;
    printout.OptionNoStripes = Options->item(3)->checkState() == Qt::Checked;
    printout.ProtocolIndex = Protocol->currentIndex();
    // The text is copied whether or not the box is checked; the flag beside it tells if it is to
    // be used.
    printout.UseTransactionId = UseTransactionId->isChecked();
    printout.TransactionId = TransactionId->text();
    printout.SendHeader = SendHeader->isChecked();
    printout.SendLines = SendLines->isChecked();
    printout.SendFooter = SendFooter->isChecked();
    printout.IndependentFooter = IndependentFooter->isChecked();
    printout.SystemNumber = SystemNumber->text();
    printout.AdditionalLine1 = AdditionalLine1->text();
    printout.AdditionalLine2 = AdditionalLine2->text();
    printout.AdditionalLine3 = AdditionalLine3->text();
    printout.Lines = GridLines(Lines->LineCells());
    return printout;
}

TPrintoutsFileContent TNonFiscalPrintoutsView::FileContent() const
{
    TPrintoutsFileContent content;
    content.SendHeader = SendHeader->isChecked();
    content.SendLines = SendLines->isChecked();
    content.SendFooter = SendFooter->isChecked();
    // The list rows are put in beside the ids, but ApplyFileContent works from the ids alone and
    // finds the rows from them.
    content.PrintoutIndex = Printout->currentRow();
    content.PrintoutId = PrintoutId->text();
    content.HeaderIndex = HeaderRow();
    content.HeaderId = HeaderId->text();
    for (int i = 0; i < int(content.Options.size()); ++i)
        content.Options[i] = Options->item(i)->checkState() == Qt::Checked;
    content.Grid = Lines->LineCells();
    content.SystemNumber = SystemNumber->text();
    content.AdditionalLines = { AdditionalLine1->text(), AdditionalLine2->text(), AdditionalLine3->text() };
    content.IndependentFooter = IndependentFooter->isChecked();
    return content;
}

void TNonFiscalPrintoutsView::ApplyFileContent(const TPrintoutsFileContent& content)
{
    SendHeader->setChecked(content.SendHeader);
    SendLines->setChecked(content.SendLines);
    SendFooter->setChecked(content.SendFooter);
    // Handled as typed, so the type's row and headers come first.
    PrintoutId->setText(content.PrintoutId);
    // Called outright because setText raises no signal when the text is unchanged, and the header
    // must start from the type's first one in that case too. After a real change it runs a second
    // time with the same result.
    PrintoutIdChanged();
    // Has to follow the type, since choosing a type writes its own header id over whatever stood
    // here.
    HeaderId->setText(content.HeaderId);
    HeaderIdChanged();
    for (int i = 0; i < int(content.Options.size()); ++i)
        Options->item(i)->setCheckState(content.Options[i] ? Qt::Checked : Qt::Unchecked);
    Lines->SetLineCells(content.Grid);
    SystemNumber->setText(content.SystemNumber);
    AdditionalLine1->setText(content.AdditionalLines[0]);
    AdditionalLine2->setText(content.AdditionalLines[1]);
    AdditionalLine3->setText(content.AdditionalLines[2]);
    IndependentFooter->setChecked(content.IndependentFooter);
    // The file content assigns nothing to the e-document controls; they keep their values and the
    // edit's state is only matched to the check box.
    ApplyTransactionIdEnabling();
}

// ---------------------------------------------------------------------------
// Actions

void TNonFiscalPrintoutsView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        if (!Session())
            throw EDeviceSession(Translate(QStringLiteral("Brak połączenia z drukarką.")));
        TDeviceSession& session = *Session();
        // The form is read once, so the packets checked and the packets sent come from the same
        // data even if the user types during the query to the printer.
        const TNonFiscalPrintout printout = PrintoutFromForm();
        const int codePage = session.OutputCodePage();
        // A packet that cannot be framed is refused before anything goes
        // out, the header-device query included; the width only moves
        // spaces.
        FrameCheck::CheckAllFramable(NonFiscal::BuildNonFiscalPackets(printout, codePage, LineWidth));
        int lineWidth = LineWidth;
        THeaderDeviceProfile profile = hdpKESTRO64;
        // The printer is asked only when some line depends on the width. If there is no such line
        // or the device is not recognised, the 40 characters stand.
        if (NeedsLineWidth(printout.Lines) && session.DetectOnlineHeaderDevice(profile))
            lineWidth = PrinterInfo::ProfileLineCharCount(profile);
        // Built a second time because the width may differ from the one used for the check: text
        // laid out for 40 characters would be misplaced on a wider or narrower paper.
        Documents::Views::Sending::SendPackets(
            session, NonFiscal::BuildNonFiscalPackets(printout, codePage, lineWidth));
    });
}

void TNonFiscalPrintoutsView::ClearGridButtonClick()
{
    if (!Operations::Views::ConfirmOperation(QStringLiteral(TRANSLATABLE("Czy wyczyścić wszystkie dane linii?"))))
        return;
    // Only the grid is replaced; the header, the footer and their options stay, as does the
    // caption row.
    TPrintoutGrid cells;
    ClearLines(cells);
    Lines->SetLineCells(cells);
}

void TNonFiscalPrintoutsView::SaveButtonClick()
{
    // The dialog works on a copy, so a cancelled choice leaves the remembered name alone.
    QString fileName = FFileName;
    if (UI::FileDialogs::SelectSaveFile(Translate(DwnFilter), fileName, QStringLiteral("dwn"), DefaultFolder(FFileName),
            Translate(QStringLiteral("Gdzie zapisać dane?"))))
        SaveToFile(fileName);
}

void TNonFiscalPrintoutsView::LoadButtonClick()
{
    QString fileName = FFileName;
    if (UI::FileDialogs::SelectOpenFile(Translate(DwnFilter), fileName, QStringLiteral("dwn"), DefaultFolder(FFileName),
            Translate(QStringLiteral("Skąd odczytać dane?"))))
        LoadFromFile(fileName);
}

void TNonFiscalPrintoutsView::XmlButtonClick()
{
    // The export remembers a file of its own, so writing XML does not change where the next
    // ordinary save or open starts.
    QString fileName = FXmlFileName;
    if (UI::FileDialogs::SelectSaveFile(Translate(XmlFilter), fileName, QStringLiteral("xml"),
            DefaultFolder(FXmlFileName), Translate(QStringLiteral("Zapisz do pliku XML"))))
        ExportXml(fileName);
}

void TNonFiscalPrintoutsView::SaveToFile(const QString& fileName)
{
    try {
        Documents::NonFiscalPrintoutsFile::WritePrintoutsFile(fileName, FileContent());
        // Remembered only after the write succeeded; a failed save leaves the earlier name for the
        // next dialog.
        FFileName = fileName;
    } catch (const std::exception& e) {
        ShowFileError(TRANSLATABLE("Nie udało się zapisać pliku:"), e);
    }
}

void TNonFiscalPrintoutsView::LoadFromFile(const QString& fileName)
{
    // Read whole before anything changes: a file that cannot be read leaves
    // the view as it was.
    TPrintoutsFileContent content;
    try {
        content = Documents::NonFiscalPrintoutsFile::ReadPrintoutsFile(fileName, FileContent());
    } catch (const std::exception& e) {
        ShowFileError(TRANSLATABLE("Nie udało się odczytać pliku:"), e);
        return;
    }
    // Reached only after a complete read, so the remembered name and the form change together.
    FFileName = fileName;
    ApplyFileContent(content);
}

void TNonFiscalPrintoutsView::ExportXml(const QString& fileName)
{
    try {
        Documents::NonFiscalPrintoutsXml::WritePrintoutXml(fileName, FileContent());
        FXmlFileName = fileName;
    } catch (const std::exception& e) {
        ShowFileError(TRANSLATABLE("Nie udało się zapisać pliku XML:"), e);
    }
}

// ---------------------------------------------------------------------------
// State

namespace {

QString LineKey(int line, const QString& suffix)
{
    // LineKey(3, "A2") gives "G_3_A2". The number counts the saved lines from 0 and is not the
    // grid row.
    return QStringLiteral("G_") + QString::number(line) + QLatin1Char('_') + suffix;
}

} // namespace

void TNonFiscalPrintoutsView::SaveState()
{
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    // A snapshot starts from an empty store; the settings file holds the
    // lines of the last save, which must not outlive a shorter printout.
    if (!InSnapshot())
        Configuration::Config().Ini().EraseSection(section);
    // Must come after the erase, which would otherwise remove from the same section what the base
    // class has just saved.
    TOperationView::SaveState();
    for (int i = 0; i < Options->count(); ++i)
        store.WriteBool(section, QStringLiteral("Option%1").arg(i), Options->item(i)->checkState() == Qt::Checked);
    const TPrintoutGrid cells = Lines->LineCells();
    int count = 0;
    // Lines are stored without gaps: if rows 1, 4 and 9 hold lines, they get the numbers 0, 1 and
    // 2 and come back in rows 1, 2 and 3.
    for (int row = FirstLineRow; row <= LastLineRow; ++row) {
        if (!IsLineRow(cells, row))
            continue;
        store.WriteString(section, LineKey(count, QStringLiteral("N")), cells.Cell(NumberColumn, row).trimmed());
        for (int a = 0; a < ArgumentCount; ++a) {
            // Empty arguments are not written, because reading falls back to an empty text. The
            // others are escaped here and unescaped in AfterLoadState, so the two calls have to
            // stay a pair.
            const QString argument = cells.Cell(FirstArgumentColumn + a, row);
            if (!argument.isEmpty())
                store.WriteString(section, LineKey(count, QStringLiteral("A%1").arg(a + 1)),
                    Common::EdgeBlanks::EscapeValue(argument));
        }
        // Only set marks are stored; a missing key reads as false and leaves the mark clear. This
        // relies on no keys of an earlier save being left in the section.
        for (int i = 0; i < AttributeCount; ++i)
            if (AttributeSet(cells, row, i))
                store.WriteBool(section, LineKey(count, QStringLiteral("F%1").arg(i)), true);
        ++count;
    }
    // The count sets how many lines AfterLoadState reads, so it is the number of lines kept and
    // not the number of the last row.
    store.WriteInteger(section, QStringLiteral("G_Count"), count);
}

void TNonFiscalPrintoutsView::AfterLoadState()
{
    const TViewStateStore& store = StateStore();
    const QString section = StateSection();
    for (int i = 0; i < Options->count(); ++i) {
        QListWidgetItem* item = Options->item(i);
        // The present state is the default, so an option without a stored value keeps the one it
        // has.
        const bool checked
            = store.ReadBool(section, QStringLiteral("Option%1").arg(i), item->checkState() == Qt::Checked);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // Starts from cleared lines, since the store holds only set marks and the rows past the count
    // have no keys at all.
    TPrintoutGrid cells;
    ClearLines(cells);
    // As many lines as the grid holds, whatever the count says.
    const int count = std::clamp(store.ReadInteger(section, QStringLiteral("G_Count"), 0), 0, LineRowCount);
    for (int line = 0; line < count; ++line) {
        const int row = FirstLineRow + line;
        cells.SetCell(NumberColumn, row, store.ReadString(section, LineKey(line, QStringLiteral("N")), QString()));
        for (int a = 0; a < ArgumentCount; ++a)
            cells.SetCell(FirstArgumentColumn + a, row,
                Common::EdgeBlanks::UnescapeValue(
                    store.ReadString(section, LineKey(line, QStringLiteral("A%1").arg(a + 1)), QString())));
        for (int i = 0; i < AttributeCount; ++i)
            if (store.ReadBool(section, LineKey(line, QStringLiteral("F%1").arg(i)), false))
                cells.SetCell(FirstAttributeColumn + i, row, SetMarkText());
    }
    Lines->SetLineCells(cells);
    // A check box restored to the value it already had sends no toggled signal, so the edit's
    // state is set outright.
    ApplyTransactionIdEnabling();
    Lines->ApplyColumnWidths();
}

// ---------------------------------------------------------------------------
// Layout and language

void TNonFiscalPrintoutsView::resizeEvent(QResizeEvent* event)
{
    TOperationView::resizeEvent(event);
    const int w = width();
    const int h = height();
    Title->setGeometry(Margin, 4, std::max(0, w - 2 * Margin), 17);
    // The check boxes follow one another at the width their captions need, so a longer translation
    // pushes the next one right and does not cover it.
    int left = Margin;
    for (QCheckBox* check : { SendHeader, SendLines, SendFooter }) {
        const int checkWidth = check->sizeHint().width();
        check->setGeometry(left, 24, checkWidth, 20);
        left += checkWidth + 16;
    }
    // Placed first because the row of buttons and the height of the tabs are both measured from
    // its top edge.
    ButtonSend->move(w - Margin - ButtonSend->width(), h - Margin - ButtonSend->height());
    left = Margin;
    for (QPushButton* button : { ClearGridButton, LoadButton, SaveButton, XmlButton }) {
        // The designed width, or what a longer caption beside its picture
        // needs.
        const int designed = button == XmlButton ? WideButtonWidth : ButtonWidth;
        // A caption that needs 110 pixels widens its button to 110, one that needs 80 keeps the
        // designed 96. The hint is asked for at each resize, so a new caption is taken into
        // account then.
        button->resize(std::max(designed, button->sizeHint().width()), ButtonHeight);
        button->move(left, ButtonSend->y());
        left += button->width() + ButtonGap;
    }
    const int pagesTop = 48;
    // The tabs take what is left between the check boxes and the buttons. In a view of 640 x 480
    // the send button stands at y 432, so the tabs get 624 x 376. The limit of 0 keeps a very
    // small view from giving negative sizes.
    Pages->setGeometry(Margin, pagesTop, std::max(0, w - 2 * Margin), std::max(0, ButtonSend->y() - Margin - pagesTop));
}

bool TNonFiscalPrintoutsView::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only watched and goes on to the base class, so the tab still handles its own
    // resize.
    if (watched == TabHeader && event->type() == QEvent::Resize)
        LayoutHeaderTab();
    return TOperationView::eventFilter(watched, event);
}

// The header list, its label, the header id and its label stand on the
// tab's bottom; the printout list takes the height left above them.
void TNonFiscalPrintoutsView::LayoutHeaderTab()
{
    const int w = TabHeader->width();
    const int h = TabHeader->height();
    // Half the tab, or wider as the printouts' longest name needs where the
    // options' list keeps what its own items need.
    const auto listNeeds = [](const QListWidget* list) {
        // The widest item plus the frame on both sides and room for the scroll bar, so that a name
        // is not cut when the bar appears.
        return list->sizeHintForColumn(0) + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    };
    // For a tab 600 wide, half is 288. If the printouts need 350 and the options 200, the options
    // leave 376 and the column becomes 350; if the printouts needed 400, it would stop at 376. It
    // does not go below 160.
    const int columnWidth
        = std::max({ 160, (w - 3 * Margin) / 2, std::min(listNeeds(Printout), w - 3 * Margin - listNeeds(Options)) });
    const int left = Margin;
    PrintoutIdLabel->setGeometry(left, Margin, columnWidth, LabelHeight);
    PrintoutId->setGeometry(left, 26, 100, EditHeight);
    PrintoutLabel->setGeometry(left, 55, columnWidth, LabelHeight);
    // A quarter of the tab's height within limits: 200 gives 60, 400 gives 100 and 800 gives 140.
    const int headerHeight = std::clamp(h / 4, 60, 140);
    // From here the positions go upwards, each from the control below it. In a tab 400 high the
    // list starts at 296, its label at 278, the id at 252 and the id's label at 234.
    Header->setGeometry(left, h - 4 - headerHeight, columnWidth, headerHeight);
    HeaderLabel->setGeometry(left, Header->y() - 18, columnWidth, LabelHeight);
    HeaderId->setGeometry(left, HeaderLabel->y() - 3 - EditHeight, 100, EditHeight);
    HeaderIdLabel->setGeometry(left, HeaderId->y() - 18, columnWidth, LabelHeight);
    const int printoutTop = 73;
    // The printout list fills the gap between its fixed top and the header id's label: 234 - 8 -
    // 73 = 153 in a tab 400 high, and 0 when there is no room.
    Printout->setGeometry(left, printoutTop, columnWidth, std::max(0, HeaderIdLabel->y() - Margin - printoutTop));

    const int right = left + columnWidth + Margin;
    const int rightWidth = std::max(120, w - right - Margin);
    OptionsLabel->setGeometry(right, Margin, rightWidth, LabelHeight);
    // Four rows for the four options added in the constructor, plus 6 pixels; another option would
    // need this number raised to be seen without scrolling.
    Options->setGeometry(right, 26, rightWidth, 4 * Options->sizeHintForRow(0) + 6);
    // The controls below hang on the bottom edge of the one above, so a larger font in the options
    // list moves them all down.
    ProtocolLabel->setGeometry(right, Options->geometry().bottom() + Margin, rightWidth, LabelHeight);
    Protocol->setGeometry(right, ProtocolLabel->y() + 18, rightWidth, EditHeight);
    UseTransactionId->setGeometry(right, Protocol->geometry().bottom() + Margin + 2, rightWidth, 20);
    TransactionId->setGeometry(right, UseTransactionId->geometry().bottom() + 4, std::min(rightWidth, 250), EditHeight);
}

void TNonFiscalPrintoutsView::LanguageChanged()
{
    // The list items hold the number and the translated name as one finished text, so they have to
    // be built again; the chosen row and the ids are kept.
    FillPrintoutItems();
    // The grid's captions are put together from translated pieces too, and setting them also works
    // out the column widths anew.
    Lines->SetCaptions();
}
