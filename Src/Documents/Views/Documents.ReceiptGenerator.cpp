/*
 * Builds the window where a series of receipts is set up and sent to the printer, and links it to
 * its files and the generator run. The widgets hold the settings and goods: Document() copies them
 * into a TGeneratorDocument and SetDocument() writes one back, and loading, saving, resetting,
 * importing and sending pass through this pair. DocSend() takes such a copy, checks it and hands
 * it to Generate() inside the busy runner, where hooks bring warnings, progress and pauses back.
 * FResultsNameFromFile records beside the widgets that the results path came from a loaded
 * document and still needs the user's consent.
 */
#include "Documents.ReceiptGenerator.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Documents.GeneratorFile.h"
#include "Documents.GeneratorRun.h"
#include "Documents.ReceiptFile.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.FileDialogs.h"
#include "UI.Named.h"
#include "UI.StringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

namespace M = Documents::GeneratorModel;

// Row 0 is the header, so item i of a document stands in table row i + 1.
constexpr int TableRows = 1 + TGeneratorDocument::DefaultItemRows;
// Column 0 carries the row number; columns 1 to 3 are the name, PTU and price. Document() and
// SetDocument() address them by these positions, so a new order here has to be followed there.
constexpr const char* TableHeaders[] = { "Lp.", "Nazwa towaru", "PTU", "Cena" };
// The 420 is a starting value, since column 1 is later set to stretch.
constexpr int TableWidths[] = { 40, 420, 60, 120 };

using App::ExceptionGuard::Slot;

using UI::Named;
using UI::NamedCombo;

// The texts may hold Polish letters, hence the UTF-8 decoding. The parent owns the new widget, so
// callers can keep a plain pointer.
QLineEdit* NewEdit(QWidget* parent, const char* name, const char* text)
{
    return Named(new QLineEdit(QString::fromUtf8(text), parent), name);
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* text)
{
    return Named(new QLabel(QString::fromUtf8(text), parent), name);
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const char* text)
{
    return Named(new QCheckBox(QString::fromUtf8(text), parent), name);
}

// The trailing stretch keeps the widgets at the left edge. Hidden widgets take no room in a box
// layout, so fields that UpdateControls() hides leave no gap. The caller has to add the returned
// row to a layout, which then owns it.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch(1);
    return row;
}

} // namespace

// Shared by all windows of this class and empty until someone sets it; Generate() sleeps while it
// is empty.
std::function<void(int seconds)> TReceiptGeneratorDocument::PauseHook;

// Builds the three pages and the table, then connects the signals, and only then calls Reset(),
// which fills the fields and numbers the rows. The random series is seeded with the clock's tick
// count cut to the width of the generator's seed type.
TReceiptGeneratorDocument::TReceiptGeneratorDocument(TDeviceSession& session, QWidget* owner)
    : TDocumentWindow(session, "Generator", "Nowy generator", "Generator - ",
        "Pliki generatora (*.pgr)|*.pgr|Wszystkie pliki (*.*)|*.*", "pgr", owner)
    , FRandom(std::mt19937::result_type(std::chrono::system_clock::now().time_since_epoch().count()))
{
    setObjectName(QStringLiteral("TReceiptGeneratorDocument"));
    setMinimumSize(560, 480);
    resize(660, 600);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // "Paragony"
    auto* receipts = new QWidget(PageControl);
    receipts->setObjectName(QStringLiteral("ReceiptsTS"));
    SectionCO = NamedCombo(receipts, "SectionCO",
        { "Uwzględniaj wszystkie towary z tabeli", "Uwzględniaj towary z zakresu (Od-Do)", "Losuj towary z tabeli" });
    SecBegLb = NewLabel(receipts, "SecBegLb", "Od");
    SecBegEd = NewEdit(receipts, "SecBegEd", "1");
    SecEndLb = NewLabel(receipts, "SecEndLb", "Do");
    SecEndEd = NewEdit(receipts, "SecEndEd", "1");
    ItemsEd = NewEdit(receipts, "ItemsEd", "10");
    BillLinesCO = NamedCombo(receipts, "BillLinesCO", { "Stała ilość linii", "Losowa ilość linii (maks.)" });
    LinesEd = NewEdit(receipts, "LinesEd", "1");
    QuantitiesCO = NamedCombo(receipts, "QuantitiesCO", { "Stałe ilości towarów", "Losowe ilości towarów (maks.)" });
    QuantityEd = NewEdit(receipts, "QuantityEd", "1");
    auto* receiptsLabel = NewLabel(receipts, "ReceiptsLb", "Ilość paragonów");
    ReceiptsEd = NewEdit(receipts, "ReceiptsEd", "1");
    FrequencyCO
        = NamedCombo(receipts, "FrequencyCO", { "Drukuj paragony bez przerwy", "Drukuj paragony w odstępach co" });
    FrequencyEd = NewEdit(receipts, "FrequencyEd", "3");
    FrequencyLb = NewLabel(receipts, "FrequencyLb", "sek.");
    ProgressLb = NewLabel(receipts, "ProgressLb", "Wydrukowano");
    ProgressPb = new QProgressBar(receipts);
    ProgressPb->setObjectName(QStringLiteral("ProgressPb"));
    // The bar counts percent, not receipts; ShowProgress() converts.
    ProgressPb->setRange(0, 100);
    ProgressPb->setValue(0);
    for (QLineEdit* edit : { SecBegEd, SecEndEd, ItemsEd, LinesEd, QuantityEd, ReceiptsEd, FrequencyEd })
        edit->setMaximumWidth(70);
    auto* receiptsLayout = new QGridLayout(receipts);
    receiptsLayout->addWidget(SectionCO, 0, 0);
    // The count field ItemsEd sits between the range fields because the two sets are not shown
    // together: UpdateControls() shows the range for choice 1 and the count for choice 2.
    receiptsLayout->addLayout(Row({ SecBegLb, SecBegEd, ItemsEd, SecEndLb, SecEndEd }), 0, 1);
    receiptsLayout->addWidget(BillLinesCO, 1, 0);
    receiptsLayout->addLayout(Row({ LinesEd }), 1, 1);
    receiptsLayout->addWidget(QuantitiesCO, 2, 0);
    receiptsLayout->addLayout(Row({ QuantityEd }), 2, 1);
    receiptsLayout->addWidget(receiptsLabel, 3, 0);
    receiptsLayout->addLayout(Row({ ReceiptsEd }), 3, 1);
    receiptsLayout->addWidget(FrequencyCO, 4, 0);
    receiptsLayout->addLayout(Row({ FrequencyEd, FrequencyLb }), 4, 1);
    receiptsLayout->addWidget(ProgressLb, 5, 0);
    receiptsLayout->addWidget(ProgressPb, 5, 1);
    receiptsLayout->setColumnStretch(1, 1);
    PageControl->addTab(receipts, QStringLiteral("Paragony"));

    // "Kontrola"
    auto* control = new QWidget(PageControl);
    control->setObjectName(QStringLiteral("ControlTS"));
    auto* dailyLabel = NewLabel(control, "DailyReportLb", "Raport dobowy");
    DailyReportCO
        = NamedCombo(control, "DailyReportCO", { "Nie drukuj", "Drukuj co", "Drukuj losowo, nie rzadziej niż co" });
    ReceiptCountLb = NewLabel(control, "ReceiptCountLb", "Ilość paragonów");
    ReceiptCountEd = NewEdit(control, "ReceiptCountEd", "3");
    ReceiptCountEd->setMaximumWidth(70);
    auto* statuses = new QGroupBox(QStringLiteral("Odbierane statusy"), control);
    statuses->setObjectName(QStringLiteral("StatusGB"));
    CashInfoCB = NewCheck(statuses, "CashInfoCB", "Pełne informacje kasowe");
    ENQStatusCB = NewCheck(statuses, "ENQStatusCB", "ENQ");
    DLEStatusCB = NewCheck(statuses, "DLEStatusCB", "DLE");
    auto* statusLayout = new QHBoxLayout(statuses);
    statusLayout->addWidget(CashInfoCB);
    statusLayout->addWidget(ENQStatusCB);
    statusLayout->addWidget(DLEStatusCB);
    statusLayout->addStretch(1);
    auto* protocolLabel = NewLabel(control, "FstRqProtocolLb", "Odbieraj informacje z drukarki zgodnie z");
    FstRqProtocolCO = NamedCombo(control, "FstRqProtocolCO",
        { "protokołem ORVANTA", "protokołem ORVANTA (7 stawek)", "protokołem ORVANTA zgodny (wersje 1, 2, 3)",
            "protokołem ORVANTA zgodny (7 stawek - wersja 4)" });
    FstRqProtocolCO->setCurrentIndex(3);
    CheckCalculationCB = NewCheck(control, "CheckCalculationCB", "Kontroluj obliczenia");
    auto* controlLayout = new QGridLayout(control);
    controlLayout->addWidget(dailyLabel, 0, 0);
    controlLayout->addWidget(DailyReportCO, 0, 1);
    controlLayout->addLayout(Row({ ReceiptCountLb, ReceiptCountEd }), 0, 2);
    controlLayout->addWidget(statuses, 1, 0, 1, 3);
    controlLayout->addWidget(protocolLabel, 2, 0);
    controlLayout->addWidget(FstRqProtocolCO, 2, 1, 1, 2);
    controlLayout->addWidget(CheckCalculationCB, 3, 0, 1, 3);
    controlLayout->setColumnStretch(2, 1);
    PageControl->addTab(control, QStringLiteral("Kontrola"));

    // "Zaawansowane"
    auto* advanced = new QWidget(PageControl);
    advanced->setObjectName(QStringLiteral("AdvancedTS"));
    auto* namesLabel = NewLabel(advanced, "RandomNamesLb", "Nazwy towarów i stawki PTU");
    RandomNamesCO = NamedCombo(advanced, "RandomNamesCO", { "Pobierane z tabeli", "Losowe" });
    RandomNameMinLengthLb = NewLabel(advanced, "RandomNameMinLengthLb", "Ilość znaków od");
    RandomNameMinLengthEd = NewEdit(advanced, "RandomNameMinLengthEd", "3");
    RandomNameMaxLengthLb = NewLabel(advanced, "RandomNameMaxLengthLb", "do");
    RandomNameMaxLengthEd = NewEdit(advanced, "RandomNameMaxLengthEd", "40");
    RandomNameMinLengthEd->setMaximumWidth(70);
    RandomNameMaxLengthEd->setMaximumWidth(70);
    RandomNameCharactersLb
        = NewLabel(advanced, "RandomNameCharactersLb", "Nazwy towarów mogą zawierać następujące znaki");
    // Reset() reads this field back instead of restoring a default, so the starting characters
    // have to be in place before the constructor calls it.
    RandomNameCharactersED = NewEdit(advanced, "RandomNameCharactersED", TGeneratorSettings::DefaultCharacters);
    auto* results = new QGroupBox(QStringLiteral("Zapis wygenerowanych paragonów do pliku"), advanced);
    results->setObjectName(QStringLiteral("ResultsGB"));
    SaveToFileCB = NewCheck(results, "SaveToFileCB", "Zapisuj do pliku");
    FilenameEd = NewEdit(results, "FilenameEd", "");
    FilenameBtn = new QPushButton(QStringLiteral("..."), results);
    FilenameBtn->setObjectName(QStringLiteral("FilenameBtn"));
    FilenameBtn->setMaximumWidth(30);
    auto* resultsLayout = new QHBoxLayout(results);
    resultsLayout->addWidget(SaveToFileCB);
    resultsLayout->addWidget(FilenameEd, 1);
    resultsLayout->addWidget(FilenameBtn);
    PharmacyChb = NewCheck(advanced, "PharmacyChb", "Wersja apteczna");
    auto* advancedLayout = new QGridLayout(advanced);
    advancedLayout->addWidget(namesLabel, 0, 0);
    advancedLayout->addWidget(RandomNamesCO, 0, 1);
    advancedLayout->addLayout(
        Row({ RandomNameMinLengthLb, RandomNameMinLengthEd, RandomNameMaxLengthLb, RandomNameMaxLengthEd }), 0, 2);
    advancedLayout->addWidget(RandomNameCharactersLb, 1, 0, 1, 3);
    advancedLayout->addWidget(RandomNameCharactersED, 2, 0, 1, 3);
    advancedLayout->addWidget(results, 3, 0, 1, 3);
    advancedLayout->addWidget(PharmacyChb, 4, 0, 1, 3);
    advancedLayout->setColumnStretch(2, 1);
    PageControl->addTab(advanced, QStringLiteral("Zaawansowane"));

    BaseGridSG = new TStringGrid(this);
    BaseGridSG->setObjectName(QStringLiteral("BaseGridSG"));
    BaseGridSG->SetColCount(4);
    BaseGridSG->SetRowCount(TableRows);
    BaseGridSG->SetFixedRows(1);
    BaseGridSG->SetFixedCols(1);
    // Only the header row is written here; the row numbers in column 0 come from SetDocument().
    for (int column = 0; column < 4; ++column) {
        BaseGridSG->SetCells(column, 0, QString::fromUtf8(TableHeaders[column]));
        BaseGridSG->setColumnWidth(column, TableWidths[column]);
    }
    BaseGridSG->verticalHeader()->setDefaultSectionSize(20);
    // The name column takes what the others leave.
    BaseGridSG->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    BaseGridSG->horizontalHeader()->setMinimumSectionSize(40);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PageControl);
    layout->addWidget(BaseGridSG, 1);

    // These are the choices that other fields depend on. SetDocument() also sets them from code,
    // so UpdateControls() may run several times during one load; it does no harm, as it just
    // derives the state again from the widgets.
    for (QComboBox* combo : { SectionCO, FrequencyCO, DailyReportCO, RandomNamesCO })
        connect(combo, &QComboBox::currentIndexChanged, this, Slot([this] { UpdateControls(); }));
    connect(SaveToFileCB, &QCheckBox::toggled, this, Slot([this] { UpdateControls(); }));
    // textEdited fires when the user types but not on setText(). Typing therefore makes the path
    // the user's own, while a path put in by SetDocument() leaves the flag as it is.
    connect(FilenameEd, &QLineEdit::textEdited, this, [this] { FResultsNameFromFile = false; });
    connect(FilenameBtn, &QPushButton::clicked, this, Slot([this] { ChooseResultsFile(); }));

    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The entry with a null caption and an empty command becomes the separator.
    const std::pair<const char*, std::function<void()>> menu[] = {
        { "Generuj i wyślij", [this] { DocSend(); } },
        { "Anuluj transakcję", [this] { CancelTransaction(); } },
        { nullptr, nullptr },
        { "Import z paragonu...", [this] { ImportReceipt(); } },
        { "Sprawdź nazwy", [this] { CheckNames(); } },
    };
    int item = 0;
    for (const auto& [caption, command] : menu) {
        auto* action = new QAction(this);
        // The separator is counted too: the first command is PopupItem1, the separator PopupItem3
        // and the receipt import PopupItem4. Inserting an entry shifts the names after it.
        action->setObjectName(QStringLiteral("PopupItem%1").arg(++item));
        if (caption)
            action->setText(QString::fromUtf8(caption));
        else
            action->setSeparator(true);
        // An empty std::function must not be connected, since calling one throws.
        if (command)
            connect(action, &QAction::triggered, this, Slot(command));
        addAction(action);
    }

    // Needs all the widgets to exist, as it writes the settings and the table through
    // SetDocument() and sets the enabled states through UpdateControls().
    Reset();
    // A new window asks in the fourth dialect; a reset or a loaded file
    // in the first.
    FstRqProtocolCO->setCurrentIndex(3);
    // Comes last, when the pages, the table headers and the menu actions have their captions.
    Translation::UI::TranslateComponent(this);
}

// A plain snapshot of the window. Numbers stay as the text typed, with no check or conversion
// here, so half-filled fields survive saving and loading.
TGeneratorDocument TReceiptGeneratorDocument::Document() const
{
    TGeneratorDocument document;
    TGeneratorSettings& s = document.Settings;
    s.Section = SectionCO->currentIndex();
    s.Items = ItemsEd->text();
    s.Beg = SecBegEd->text();
    s.End = SecEndEd->text();
    s.LinesOption = BillLinesCO->currentIndex();
    s.Lines = LinesEd->text();
    s.QuantitiesOption = QuantitiesCO->currentIndex();
    s.Quantity = QuantityEd->text();
    s.Copies = ReceiptsEd->text();
    s.FrequencyOption = FrequencyCO->currentIndex();
    s.Frequency = FrequencyEd->text();
    s.DailyReportOption = DailyReportCO->currentIndex();
    s.ReceiptCount = ReceiptCountEd->text();
    s.CashInfo = CashInfoCB->isChecked();
    s.ENQ = ENQStatusCB->isChecked();
    s.DLE = DLEStatusCB->isChecked();
    s.Protocol = FstRqProtocolCO->currentIndex();
    s.CheckCalculation = CheckCalculationCB->isChecked();
    s.RandomNames = RandomNamesCO->currentIndex();
    s.RandomNameMinLength = RandomNameMinLengthEd->text();
    s.RandomNameMaxLength = RandomNameMaxLengthEd->text();
    s.RandomNameCharacters = RandomNameCharactersED->text();
    s.SaveToFile = SaveToFileCB->isChecked();
    s.FileName = FilenameEd->text();
    s.Pharmacy = PharmacyChb->isChecked();
    // Blank rows are copied as well, which keeps the position of an item equal to its table row
    // less one. Callers that want filled rows filter them themselves, as DocDatabaseTest() does.
    for (int row = 1; row < BaseGridSG->RowCount(); ++row)
        document.Items << TGeneratorItem { BaseGridSG->Cells(1, row), BaseGridSG->Cells(2, row),
            BaseGridSG->Cells(3, row) };
    return document;
}

// The reverse of Document(). It leaves FResultsNameFromFile alone, so a caller that brings in a
// file name from elsewhere has to set the flag itself, as ReadDocumentFile() does after this call.
void TReceiptGeneratorDocument::SetDocument(const TGeneratorDocument& document)
{
    const TGeneratorSettings& s = document.Settings;
    SectionCO->setCurrentIndex(s.Section);
    ItemsEd->setText(s.Items);
    SecBegEd->setText(s.Beg);
    SecEndEd->setText(s.End);
    BillLinesCO->setCurrentIndex(s.LinesOption);
    LinesEd->setText(s.Lines);
    QuantitiesCO->setCurrentIndex(s.QuantitiesOption);
    QuantityEd->setText(s.Quantity);
    ReceiptsEd->setText(s.Copies);
    FrequencyCO->setCurrentIndex(s.FrequencyOption);
    FrequencyEd->setText(s.Frequency);
    DailyReportCO->setCurrentIndex(s.DailyReportOption);
    ReceiptCountEd->setText(s.ReceiptCount);
    CashInfoCB->setChecked(s.CashInfo);
    ENQStatusCB->setChecked(s.ENQ);
    DLEStatusCB->setChecked(s.DLE);
    FstRqProtocolCO->setCurrentIndex(s.Protocol);
    CheckCalculationCB->setChecked(s.CheckCalculation);
    RandomNamesCO->setCurrentIndex(s.RandomNames);
    RandomNameMinLengthEd->setText(s.RandomNameMinLength);
    RandomNameMaxLengthEd->setText(s.RandomNameMaxLength);
    RandomNameCharactersED->setText(s.RandomNameCharacters);
    SaveToFileCB->setChecked(s.SaveToFile);
    FilenameEd->setText(s.FileName);
    PharmacyChb->setChecked(s.Pharmacy);
    // The table grows with the document but does not drop below the default number of rows, so a
    // short list still leaves room for typing.
    const int rows = int(std::max<qsizetype>(document.Items.size(), TGeneratorDocument::DefaultItemRows));
    BaseGridSG->SetRowCount(1 + rows);
    for (int row = 1; row <= rows; ++row) {
        // value() yields a default-made item past the end of the list, so surplus rows are
        // overwritten and nothing from the previous document stays behind.
        const TGeneratorItem item = document.Items.value(row - 1);
        BaseGridSG->SetCells(0, row, QString::number(row));
        BaseGridSG->SetCells(1, row, item.Name);
        BaseGridSG->SetCells(2, row, item.PTU);
        BaseGridSG->SetCells(3, row, item.Price);
    }
    // The combo boxes and the check box signal only when their value changes, so a document with
    // the same choices would otherwise not refresh the dependent fields.
    UpdateControls();
}

// Goes through SetDocument() with a fresh document, so the defaults are those of
// TGeneratorSettings and are not repeated here.
void TReceiptGeneratorDocument::Reset()
{
    TGeneratorDocument document;
    // Copied from the window first, because SetDocument() would otherwise overwrite the characters
    // the user has set.
    document.Settings.RandomNameCharacters = RandomNameCharactersED->text();
    document.Items.resize(TGeneratorDocument::DefaultItemRows);
    SetDocument(document);
    // The results path has just been replaced by the default, so no loaded document stands behind
    // it any more.
    FResultsNameFromFile = false;
    ProgressPb->setValue(0);
    ProgressLb->setText(Translate("Wydrukowano"));
}

// Derives visibility and enabled state from the present choices alone and changes no values, so it
// may be called at any time and in any order.
void TReceiptGeneratorDocument::UpdateControls()
{
    const int section = SectionCO->currentIndex();
    // Choice 0 takes the whole table and shows neither set of fields, choice 1 shows the range,
    // and choice 2 the number of goods.
    for (QWidget* widget : { static_cast<QWidget*>(SecBegLb), static_cast<QWidget*>(SecBegEd),
             static_cast<QWidget*>(SecEndLb), static_cast<QWidget*>(SecEndEd) })
        widget->setVisible(section == 1);
    ItemsEd->setVisible(section == 2);
    const bool pause = FrequencyCO->currentIndex() == 1;
    FrequencyEd->setEnabled(pause);
    FrequencyLb->setEnabled(pause);
    // Choices 1 and 2 both print a daily report and need the receipt count; choice 0 prints none.
    const bool daily = DailyReportCO->currentIndex() == 1 || DailyReportCO->currentIndex() == 2;
    ReceiptCountEd->setEnabled(daily);
    ReceiptCountLb->setEnabled(daily);
    const bool random = RandomNamesCO->currentIndex() == 1;
    for (QWidget* widget : { static_cast<QWidget*>(RandomNameMinLengthLb), static_cast<QWidget*>(RandomNameMinLengthEd),
             static_cast<QWidget*>(RandomNameMaxLengthLb), static_cast<QWidget*>(RandomNameMaxLengthEd),
             static_cast<QWidget*>(RandomNameCharactersLb), static_cast<QWidget*>(RandomNameCharactersED) })
        widget->setEnabled(random);
    const bool save = SaveToFileCB->isChecked();
    FilenameEd->setEnabled(save);
    FilenameBtn->setEnabled(save);
}

void TReceiptGeneratorDocument::DocNew()
{
    Reset();
    MakeNew();
}

void TReceiptGeneratorDocument::ReadDocumentFile(const QString& fileName)
{
    // Read whole before anything changes: a refused file leaves the window.
    QStringList replaced;
    const TGeneratorDocument document
        = Documents::GeneratorFile::ReadGeneratorFile(fileName, RandomNameCharactersED->text(), &replaced);
    // Also clears the progress display of an earlier run, which SetDocument() does not touch.
    Reset();
    SetDocument(document);
    // Has to follow Reset(), which clears the flag. A path of blanks counts as no path, the same
    // test as in ConfirmResultsFile().
    FResultsNameFromFile = !document.Settings.FileName.trimmed().isEmpty();
    // The document is already in the window by now, so the warning speaks of values the user can
    // see and correct.
    if (!replaced.isEmpty())
        TDialog::ShowWarning(Word(),
            Common::Format(Translate("W pliku %s pola, które powinny być liczbami, zawierały coś innego; przyjęto ich "
                                     "wartości domyślne: %s."),
                fileName, replaced.join(QStringLiteral(", "))));
}

void TReceiptGeneratorDocument::WriteDocumentFile(const QString& fileName)
{
    Documents::GeneratorFile::WriteGeneratorFile(fileName, Document());
}

// The checks run from the connection over the goods to the results path, so the question about the
// file comes up only when the run could otherwise start.
void TReceiptGeneratorDocument::DocSend()
{
    if (!CheckConnected())
        return;
    // The run works on this copy. ShowProgress() lets events through while receipts go out, and
    // edits made then do not reach the series being printed.
    const TGeneratorDocument document = Document();
    if (!M::HasItems(document.Items)) {
        TDialog::ShowInfo(Word(), Translate("Tabela towarów jest pusta."));
        return;
    }
    if (!ConfirmResultsFile(document.Settings))
        return;
    Operations::Views::Busy::RunBusy([this, document] { Generate(document); });
}

// No question is needed when saving is off, when the path is blank, or when the user typed or
// chose the path in this window.
bool TReceiptGeneratorDocument::ConfirmResultsFile(const TGeneratorSettings& settings)
{
    const QString fileName = settings.FileName.trimmed();
    if (!settings.SaveToFile || fileName.isEmpty() || !FResultsNameFromFile)
        return true;
    // A document from elsewhere names the path; nothing is written there
    // before the user says so here, also where no file exists yet.
    const QString path = QDir::cleanPath(QFileInfo(settings.FileName).absoluteFilePath());
    const QString question = QFileInfo::exists(path)
        ? Common::Format(Translate("Plik wyników %s już istnieje. Czy zastąpić go wynikami generowania?"), path)
        : Common::Format(
            Translate("Otwarty dokument każe zapisać wyniki generowania w pliku %s. Czy zapisać je w tym pliku?"),
            path);
    if (!TDialog::Confirmed(question, false))
        return false;
    // The consent turns the path into the user's own, so the next run with it does not ask again.
    // Loading another document that names a path sets the flag anew.
    FResultsNameFromFile = false;
    return true;
}

// Connects the run to this window through hooks. They capture this, so the window has to outlive
// the run.
void TReceiptGeneratorDocument::Generate(const TGeneratorDocument& document)
{
    TGeneratorHooks hooks;
    hooks.Warning = [this](const QString& text) { TDialog::ShowWarning(Word(), text); };
    hooks.Progress = [this](int done, int total) { ShowProgress(done, total); };
    // The hook is looked up at each pause, not once at the start, so setting PauseHook takes
    // effect at the next pause. QThread::sleep() blocks the calling thread for the whole time.
    hooks.Pause = [](int seconds) {
        if (PauseHook)
            PauseHook(seconds);
        else
            QThread::sleep(static_cast<unsigned long>(seconds));
    };
    // The random choices start from FRandom, which SetSeed() can put into a known state.
    Documents::GeneratorRun::Run(Session(), document, FRandom, hooks);
}

void TReceiptGeneratorDocument::ShowProgress(int done, int total)
{
    ProgressLb->setText(Common::Format(Translate("Wydrukowano: %d z %d"), done, total));
    // Dividing in floating point and then rounding gives 33, 67 and 100 for one, two and three of
    // three receipts. The total is the divisor, so it has to be above zero.
    ProgressPb->setValue(int(std::lround(done * 100.0 / total)));
    // Once per receipt: the window stays drawn; the busy runner keeps every
    // other device action out and the window refuses to close.
    QCoreApplication::processEvents();
}

void TReceiptGeneratorDocument::DocDatabaseTest()
{
    if (!CheckConnected())
        return;
    QList<QPair<QString, QString>> items;
    // Names of blanks alone are left out, but a kept name goes out untrimmed, exactly as it stands
    // in the table.
    for (const TGeneratorItem& item : Document().Items)
        if (!item.Name.trimmed().isEmpty())
            items << qMakePair(item.Name, item.PTU);
    Operations::Views::Busy::RunBusy([this, items] { SendDatabaseTest(Session(), items); });
}

void TReceiptGeneratorDocument::ImportReceipt()
{
    QString fileName;
    if (!UI::FileDialogs::SelectOpenFile(Translate("Paragony (*.par)|*.par|Wszystkie pliki (*.*)|*.*"), fileName,
            QStringLiteral("par"), QString(), QString()))
        return;
    // Read before Reset(), so an exception from the reader leaves the table and settings as they
    // were.
    const TReceiptModel receipt = Documents::ReceiptFile::ReadReceiptFile(fileName, TReceiptModel {});
    Reset();
    // Taken after Reset(), so it holds the default settings and blank rows, ready to be filled
    // from the top.
    TGeneratorDocument document = Document();
    // Whichever list is shorter ends the copying; goods beyond the rows of the table are left out.
    for (int i = 0; i < document.Items.size() && i < receipt.Items.size(); ++i) {
        const TDocumentItemRow& row = receipt.Items.at(i);
        // The first row without a name ends the import: from the names A, B, an empty one and C,
        // the first two are taken.
        if (row.Name.isEmpty())
            break;
        document.Items[i] = TGeneratorItem { row.Name, row.PTU, row.Price };
    }
    SetDocument(document);
    setWindowTitle(Translate("Generator - import z ") + QFileInfo(fileName).fileName());
}

// Works on names copied out of Document(), so the table keeps its own order.
void TReceiptGeneratorDocument::CheckNames()
{
    QStringList names;
    for (const TGeneratorItem& item : Document().Items)
        if (!item.Name.isEmpty())
            names << item.Name;
    // Equal names keep their table order.
    std::stable_sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Only the letters "a" .. "z" count as equal in either case.
    const auto asciiUpper = [](const QString& text) {
        QString upper = text;
        // "mleko" and "MLEKO" become the same text here, while "ó" and "Ó" stay different.
        for (QChar& c : upper)
            if (c >= u'a' && c <= u'z')
                c = c.toUpper();
        return upper;
    };
    const QString title = Translate("Sprawdź nazwy");
    for (qsizetype i = 1; i < names.size(); ++i)
        if (asciiUpper(names.at(i - 1)) == asciiUpper(names.at(i))) {
            TDialog::ShowWarning(
                title, Translate("Nazwa „") + names.at(i) + QLatin1Char('"') + Translate(" powtarza się."));
            return;
        }
    TDialog::ShowInfo(title, Translate("Żadna z nazw się nie powtarza."));
}

// The current path is the dialog's starting value, and a cancelled dialog changes nothing.
void TReceiptGeneratorDocument::ChooseResultsFile()
{
    QString fileName = FilenameEd->text();
    if (!UI::FileDialogs::SelectSaveFile(Translate("Wygenerowane paragony (*.pgr)|*.pgr|Wszystkie pliki (*.*)|*.*"),
            fileName, QStringLiteral("pgr"), QString(), QString()))
        return;
    FilenameEd->setText(fileName);
    // setText() does not emit textEdited, so the flag has to be cleared by hand for a path picked
    // here.
    FResultsNameFromFile = false;
}
