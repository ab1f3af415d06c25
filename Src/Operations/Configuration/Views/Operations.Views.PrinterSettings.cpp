/*
 * Shows the printer's parameters in a searchable grid, lets the user edit and tick them, and
 * exchanges them with the printer or a settings file. Values and ticks live in FValue and FSend,
 * which run parallel to FParams; the grid displays them. Three numberings meet here: the
 * parameter's Index, its position in FParams, and the grid row, which FRowMap turns into a
 * position. An edit passes from an editor laid over the cell through ChangeValue into FValue and
 * sets the tick, and SendButtonClick sends what is ticked. After a change to many values or to the
 * filter, BuildGrid has to run.
 */
#include "Operations.Views.PrinterSettings.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.IniFile.h"
#include "Communication.Logger.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"
#include "UI.CaptionButton.h"
#include "UI.FileDialogs.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"
#include "Wlan.Networks.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

using App::ExceptionGuard::Slot;
namespace Settings = Protocol::Commands::PrinterSettings;

namespace {

// Kept for the program's run, shared by every instance of the view.
struct TReadScope
{
    // False until a view has saved its state outside a snapshot; until then LoadState leaves the
    // controls as they are.
    bool Valid = false;
    int Version = 0;
    QString FromText;
    QString ToText;
};

TReadScope ReadScope;
// Set at the end of DoRead. While it is false, Activate reads the printer by itself.
bool ReadFlag = false;

const QString VersionKey = QStringLiteral("WersjaOdczytu");
const QString FromKey = QStringLiteral("ZakresOd");
const QString ToKey = QStringLiteral("ZakresDo");
// Keys within a parameter's section of the settings file. Files saved earlier can be read as long
// as these stay the same.
const QString CheckedKey = QStringLiteral("CHECKED");
const QString ValueKey = QStringLiteral("VALUE");
const char* const ReadCaption = TRANSLATABLE("Odczyt parametrów");
const char* const FileFilter = TRANSLATABLE("Pliki parametrów drukarki (*.cfg)|*.cfg|Wszystkie pliki (*.*)|*.*");
// A parameter set is a few dozen kilobytes; anything far larger is no such file.
constexpr qint64 MaxCfgFileSize = 1024 * 1024;

// The tick and value columns have the fixed widths 28 and 220; the name column takes the rest.
constexpr int ColumnName = 0;
constexpr int ColumnTick = 1;
constexpr int ColumnValue = 2;
constexpr int SettingsRowHeight = 22;

// A text that is not a number gives the fallback, so the callers pick one that suits them: -1 for
// no item, 0 for no flags.
int IntOr(const QString& text, int fallback)
{
    int value = fallback;
    return Protocol::Commands::Fields::TryParseInt(text, value) ? value : fallback;
}

// Hands the painting to the view, because the look of a cell depends on ticks and parameter kinds
// that the grid's items do not hold.
class TCellDelegate : public QStyledItemDelegate
{
public:
    explicit TCellDelegate(TPrinterSettingsView* view)
        : QStyledItemDelegate(view)
        , FView(view)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FView->DrawCell(painter, option, index);
    }
    // The text as DrawCell draws it, the caption row in bold.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QFont font = FView->Grid->font();
        font.setBold(index.row() == 0);
        const QFontMetrics metrics(font);
        // The 6 matches DrawCell, which leaves 4 free on the left and 2 on the right: a text 100
        // wide needs 106.
        return QSize(metrics.horizontalAdvance(index.data().toString()) + 6, metrics.height());
    }

private:
    TPrinterSettingsView* FView;
};

// The tick column's caption is the box that ticks every listed row: its
// state is the caption cell's check state.
class THeaderTickItem : public QTableWidgetItem
{
public:
    explicit THeaderTickItem(const TPrinterSettingsView& view)
        : FView(view)
    {
    }
    QVariant data(int role) const override
    {
        // Worked out at each request, so no stored state has to follow the ticks. When no
        // parameters are listed, the plain item answers instead.
        if (role == Qt::CheckStateRole && FView.ListsParameters())
            return FView.AllListedTicked() ? Qt::Checked : Qt::Unchecked;
        return QTableWidgetItem::data(role);
    }
    // A copy made by the default clone would be a plain item without the computed check state.
    QTableWidgetItem* clone() const override { return new THeaderTickItem(FView); }

private:
    const TPrinterSettingsView& FView;
};

} // namespace

namespace Operations::Views::PrinterSettings {

// Puts the shared state back to that of a fresh start: LoadState finds no read scope, and the next
// Activate with an open session reads the printer again.
void ResetRunState()
{
    ReadScope = TReadScope();
    ReadFlag = false;
}

bool ReadDone()
{
    return ReadFlag;
}

} // namespace Operations::Views::PrinterSettings

// The three editors are children of the grid's viewport, so Grid has to be initialised before
// them. In return, a cell's rectangle can serve directly as an editor's position.
TPrinterSettingsView::TPrinterSettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Parametry pracy drukarki")))
    , VersionLabel(AddLabel(QStringLiteral("VersionLabel"), QStringLiteral(TRANSLATABLE("Wersja"))))
    , VersionCombo(AddCombo(QStringLiteral("VersionCombo"),
          { QStringLiteral(TRANSLATABLE("Odczyt wszystkich parametrów")),
              QStringLiteral(TRANSLATABLE("Odczyt parametrów z zakresu")) },
          0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , FromEdit(AddEdit(QStringLiteral("FromEdit"), QString()))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , ToEdit(AddEdit(QStringLiteral("ToEdit"), QString()))
    , LoadButton(AddButton(QStringLiteral("LoadButton"), QString(), QStringLiteral("fiscalprinteropen")))
    , SaveButton(AddButton(QStringLiteral("SaveButton"), QString(), QStringLiteral("fiscalprintersave")))
    , SearchLabel(AddLabel(QStringLiteral("SearchLabel"), QStringLiteral(TRANSLATABLE("Szukaj:"))))
    , SearchEdit(AddEdit(QStringLiteral("SearchEdit"), QString()))
    , ClearButton(new QPushButton(QStringLiteral("×"), this))
    , Grid(new TStringGrid(this))
    , ValueEdit(new QLineEdit(Grid->viewport()))
    , ValueCombo(new QComboBox(Grid->viewport()))
    , ValueCheckList(new QListWidget(Grid->viewport()))
    , SendButton(AddButton(QStringLiteral("SendButton"), QStringLiteral(TRANSLATABLE("Wyślij zaznaczone")),
          QStringLiteral("fiscalprinterwrite")))
    , ReadButton(AddButton(QStringLiteral("ReadButton"), QStringLiteral(TRANSLATABLE("Odczytaj z drukarki")),
          QStringLiteral("fiscalprinterread")))
    , FParams(Settings::GetPrinterParams())
{
    resize(560, 480);
    // FValue and FSend get one entry for each parameter, at the same positions as in FParams. This
    // has to be done before the grid is built from them. Until a read or a file load, the values
    // are the table's defaults.
    FValue.resize(FParams.size());
    FSend.fill(false, FParams.size());
    for (int i = 0; i < FParams.size(); ++i)
        FValue[i] = FParams.at(i).DefaultValue;

    LoadButton->setToolTip(Translate(QStringLiteral(TRANSLATABLE("Wczytaj ustawienia z pliku"))));
    SaveButton->setToolTip(Translate(QStringLiteral(TRANSLATABLE("Zapisz ustawienia do pliku"))));
    for (QPushButton* button : { LoadButton, SaveButton }) {
        button->setProperty("AnchorBottom", false);
        button->resize(40, 40);
    }
    SendButton->resize(150, ButtonHeight);
    ReadButton->resize(150, ButtonHeight);
    SearchEdit->setPlaceholderText(Translate(QStringLiteral(TRANSLATABLE("nazwa lub numer parametru"))));
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setEnabled(false);
    ClearButton->resize(24, 22);

    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetColCount(3);
    // Row 0 is the caption row and row 1 the first parameter. Qt's own headers are hidden below,
    // and DrawCell gives the caption row its look.
    Grid->SetRowCount(2);
    Grid->SetFixedRows(1);
    // Editing is done in the three editors laid over the grid, so its own editing is switched off.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Grid->verticalHeader()->setDefaultSectionSize(SettingsRowHeight);
    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->hide();
    Grid->setItemDelegate(new TCellDelegate(this));
    // Qt delivers the mouse presses of a scroll area to its viewport, so that is what eventFilter
    // has to watch.
    Grid->viewport()->installEventFilter(this);
    Grid->setColumnWidth(ColumnTick, 28);
    Grid->setColumnWidth(ColumnValue, 220);
    // (Given its caption look by the grid as the rows are built.)
    Grid->setItem(0, ColumnTick, new THeaderTickItem(*this));

    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueCombo->setObjectName(QStringLiteral("ValueCombo"));
    ValueCheckList->setObjectName(QStringLiteral("ValueCheckList"));
    // Lets eventFilter close the list when it loses the focus.
    ValueCheckList->installEventFilter(this);
    // They stay hidden until OpenEditor lays one of them over a value cell.
    for (QWidget* editor : std::initializer_list<QWidget*> { ValueEdit, ValueCombo, ValueCheckList })
        editor->hide();

    connect(SearchEdit, &QLineEdit::textChanged, this, Slot([this] { SearchEditChange(); }));
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(VersionCombo, &QComboBox::activated, this, Slot([this] { VersionComboChange(); }));
    // Moving to a value cell opens its editor, and moving to another column closes it.
    connect(Grid, &QTableWidget::currentCellChanged, this,
        Slot([this](int row, int column, int, int) { GridSelectCell(row, column); }));
    // An open editor stays where its cell was, so after scrolling it would lie over another
    // parameter's row.
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, Slot([this] {
        HideEditor();
        Grid->viewport()->update();
    }));
    connect(ValueEdit, &QLineEdit::textChanged, this, Slot([this](const QString& text) {
        if (!ValueEdit->isReadOnly())
            ChangeValue(text);
    }));
    // ValueCombo serves two kinds of parameter, so each of its two handlers checks the kind first.
    // For pkWlanSsid the value is the text itself; otherwise it is the index of the chosen item,
    // written as a number.
    connect(ValueCombo, &QComboBox::currentIndexChanged, this, Slot([this](int index) {
        if (FCurrent >= 0 && FParams.at(FCurrent).Kind != pkWlanSsid)
            ChangeValue(QString::number(index));
    }));
    connect(ValueCombo, &QComboBox::currentTextChanged, this, Slot([this](const QString& text) {
        if (FCurrent >= 0 && FParams.at(FCurrent).Kind == pkWlanSsid)
            ChangeValue(text);
    }));
    // A ticked item i adds 1 << i, so items 0 and 2 give 1 + 4 = 5. The loop ends before bit 31,
    // which a positive int cannot hold.
    connect(ValueCheckList, &QListWidget::itemChanged, this, Slot([this] {
        int sum = 0;
        for (int i = 0; i < ValueCheckList->count() && i < 31; ++i)
            if (ValueCheckList->item(i)->checkState() == Qt::Checked)
                sum += 1 << i;
        ChangeValue(QString::number(sum));
    }));
    connect(ReadButton, &QPushButton::clicked, this, Slot([this] { ReadButtonClick(); }));
    connect(SendButton, &QPushButton::clicked, this, Slot([this] { SendButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(LoadButton, &QPushButton::clicked, this, Slot([this] { LoadButtonClick(); }));
    // The name column takes what the other two leave, also when the grid's
    // viewport changes size after the layout.
    OnResized(
        Grid->viewport(), [this] { Grid->setColumnWidth(ColumnName, qMax(120, Grid->viewport()->width() - 249)); });
    // These bring the controls into line with the data: reading everything is chosen at first, so
    // the range edits are disabled, and the grid gets its rows.
    VersionComboChange();
    BuildGrid();
    // Names are translated again when the language changes.
    UI::Language::AddLanguageListener(this, [this] { BuildGrid(); });
}

// Turns a parameter's number into its position in FParams, or -1 if the table does not know it.
// The two can differ, so a number must not be used as a position.
int TPrinterSettingsView::PositionOf(int index) const
{
    for (int i = 0; i < FParams.size(); ++i)
        if (FParams.at(i).Index == index)
            return i;
    return -1;
}

// Row 0 is the caption, so row r shows FRowMap[r - 1]. With FRowMap holding 4 and 9, row 2 gives
// 9, while rows 0 and 3 give -1. The notice row of an empty list gives -1 as well.
int TPrinterSettingsView::PositionAtRow(int row) const
{
    const int data = row - 1;
    return data >= 0 && data < FRowMap.size() ? FRowMap.at(data) : -1;
}

// Decides what may be ticked in the grid and what SendButtonClick takes. Both must use the same
// test, or a parameter could be ticked and yet not sent.
bool TPrinterSettingsView::Sendable(int position) const
{
    const TPrinterParam& param = FParams.at(position);
    return param.Kind != pkUnsupported && !param.Name.isEmpty();
}

// The value as the user reads it; FValue itself keeps the raw text.
QString TPrinterSettingsView::DisplayText(int position) const
{
    const TPrinterParam& param = FParams.at(position);
    const QString& value = FValue.at(position);
    switch (param.Kind) {
    case pkCombo: {
        // The value 1 shows the second item. One that is not a number, or lies beyond the items,
        // is shown raw, so the user can still see it.
        const int item = IntOr(value, -1);
        if (item >= 0 && item < param.Items.size())
            return Translate(param.Items.at(item));
        return value;
    }
    case pkBitmask: {
        // The value 5 has bits 0 and 2 set, so the first and third items are listed. A value that
        // is not a number counts as no flags and gives an empty text.
        const int flags = IntOr(value, 0);
        QStringList chosen;
        for (int i = 0; i < param.Items.size() && i < 31; ++i)
            if (flags & (1 << i))
                chosen << Translate(param.Items.at(i));
        return chosen.join(QStringLiteral(", "));
    }
    default:
        return value;
    }
}

// The value as it goes into a settings file: a combo's item as text, not as a number. A value
// outside the items is written raw instead of being dropped.
QString TPrinterSettingsView::SaveForm(int position) const
{
    const TPrinterParam& param = FParams.at(position);
    if (param.Kind != pkCombo)
        return FValue.at(position);
    const int item = IntOr(FValue.at(position), -1);
    return item >= 0 && item < param.Items.size() ? Settings::ItemTextOf(param, item) : FValue.at(position);
}

// Rebuilds FRowMap from the search text and fills the rows from it. The editor is closed first,
// because the row it belongs to may show another parameter afterwards.
void TPrinterSettingsView::BuildGrid()
{
    HideEditor();
    const QString filter = SearchEdit->text().trimmed().toLower();
    FRowMap.clear();
    for (int i = 0; i < FParams.size(); ++i) {
        const TPrinterParam& param = FParams.at(i);
        // Parameters without a name get no row, though DoRead still stores their values.
        if (param.Name.isEmpty())
            continue;
        // The text is searched for anywhere in the translated name or in the number, so 12 finds
        // the parameters 12, 112 and 120.
        if (filter.isEmpty() || Translate(param.Name).toLower().contains(filter)
            || QString::number(param.Index).contains(filter))
            FRowMap << i;
    }
    // Silences currentCellChanged during the rebuild, so GridSelectCell does not run while the
    // rows are changing.
    const QSignalBlocker blocker(Grid);
    // At least 2, so that one row follows the caption row even when nothing matches; it then
    // carries the notice.
    Grid->SetRowCount(qMax(2, int(FRowMap.size()) + 1));
    for (int row = 0; row < Grid->RowCount(); ++row)
        Grid->setRowHeight(row, SettingsRowHeight);
    Grid->SetCells(ColumnName, 0, Translate(QStringLiteral(TRANSLATABLE("Parametr"))));
    Grid->SetCells(ColumnTick, 0, QString());
    Grid->SetCells(ColumnValue, 0, Translate(QStringLiteral(TRANSLATABLE("Wartość"))));
    if (FRowMap.isEmpty()) {
        Grid->SetCells(ColumnName, 1, Translate(QStringLiteral(TRANSLATABLE("(brak dopasowań)"))));
        Grid->SetCells(ColumnTick, 1, QString());
        Grid->SetCells(ColumnValue, 1, QString());
    } else {
        for (int row = 1; row <= FRowMap.size(); ++row)
            RefreshRow(row);
    }
    Grid->setCurrentCell(1, ColumnName);
    Grid->viewport()->update();
}

// Rewrites one row's texts from FParams and FValue. A row without a parameter is left alone, and
// the tick column gets no text because DrawCell paints its box from FSend.
void TPrinterSettingsView::RefreshRow(int row)
{
    const int position = PositionAtRow(row);
    if (position < 0)
        return;
    const TPrinterParam& param = FParams.at(position);
    Grid->SetCells(ColumnName, row, QStringLiteral("%1: %2").arg(param.Index).arg(Translate(param.Name)));
    Grid->SetCells(ColumnTick, row, QString());
    Grid->SetCells(ColumnValue, row, DisplayText(position));
}

void TPrinterSettingsView::SearchEditChange()
{
    ClearButton->setEnabled(!SearchEdit->text().isEmpty());
    BuildGrid();
}

// Clearing the edit emits textChanged, so SearchEditChange rebuilds the grid and disables the
// button; neither has to be done here.
void TPrinterSettingsView::ClearButtonClick()
{
    SearchEdit->clear();
    SearchEdit->setFocus();
}

// The bounds can be edited only for a range read. Empty ones are then filled with 0 and the number
// of the table's last parameter, while bounds already entered are left as they are.
void TPrinterSettingsView::VersionComboChange()
{
    const bool range = VersionCombo->currentIndex() == 1;
    FromEdit->setEnabled(range);
    ToEdit->setEnabled(range);
    if (!range)
        return;
    if (FromEdit->text().isEmpty())
        FromEdit->setText(QStringLiteral("0"));
    if (ToEdit->text().isEmpty())
        ToEdit->setText(QString::number(FParams.isEmpty() ? 0 : FParams.constLast().Index));
}

// Rows that cannot be sent are passed over, so one unsupported parameter does not keep the
// caption's box unticked. If no listed row can be sent, the result is false, not true.
bool TPrinterSettingsView::AllListedTicked() const
{
    bool any = false;
    for (const int position : FRowMap) {
        if (!Sendable(position))
            continue;
        if (!FSend.at(position))
            return false;
        any = true;
    }
    return any;
}

void TPrinterSettingsView::GridMousePress(int row, int column)
{
    if (column != ColumnTick)
        return;
    if (row == 0) {
        // With two of three listed rows ticked, a press ticks the third as well, and the next one
        // clears all three. Rows hidden by the search keep their ticks.
        const bool tick = !AllListedTicked();
        for (const int position : FRowMap)
            if (Sendable(position))
                FSend[position] = tick;
    } else {
        const int position = PositionAtRow(row);
        if (position < 0 || !Sendable(position))
            return;
        FSend[position] = !FSend.at(position);
    }
    // The ticks are not held in the grid's items, so nothing would be redrawn by itself.
    Grid->viewport()->update();
}

// Runs for moves made by the user and by code. The code here moves to ColumnName, so it does not
// open an editor by accident.
void TPrinterSettingsView::GridSelectCell(int row, int column)
{
    const int position = PositionAtRow(row);
    if (column != ColumnValue || position < 0) {
        HideEditor();
        return;
    }
    OpenEditor(position, row);
}

// FCurrent is cleared before the editors are hidden, so a signal emitted meanwhile finds no
// parameter in ChangeValue. Nothing is lost by closing, as values are stored at each change.
void TPrinterSettingsView::HideEditor()
{
    FCurrent = -1;
    FCurrentRow = -1;
    for (QWidget* editor : std::initializer_list<QWidget*> { ValueEdit, ValueCombo, ValueCheckList })
        editor->hide();
}

// Picks the editor for the parameter's kind, fills it from FValue and lays it over the value cell.
// The editors are shared by all rows, so whatever one parameter sets on them has to be set anew
// for the next.
void TPrinterSettingsView::OpenEditor(int position, int row)
{
    const QRect cell = Grid->visualRect(Grid->model()->index(row, ColumnValue));
    // A cell that has been scrolled out of view gives no place for an editor.
    if (cell.isEmpty() || !Grid->viewport()->rect().intersects(cell)) {
        HideEditor();
        return;
    }
    // Filling an editor emits the same signals as the user's input. FLoading makes ChangeValue
    // ignore them, and the rollback restores it however the method is left.
    const QScopedValueRollback<bool> loading(FLoading, true);
    HideEditor();
    const TPrinterParam& param = FParams.at(position);
    const QString& value = FValue.at(position);
    QWidget* editor = ValueEdit;
    int height = cell.height();
    switch (param.Kind) {
    case pkCombo: {
        editor = ValueCombo;
        ValueCombo->clear();
        ValueCombo->setEditable(false);
        for (const QString& item : param.Items)
            ValueCombo->addItem(Translate(item));
        Operations::Views::FitDropDownCount(ValueCombo);
        const int item = IntOr(value, -1);
        // A value outside the items leaves nothing chosen, so no item is shown that the value does
        // not mean.
        ValueCombo->setCurrentIndex(item >= 0 && item < ValueCombo->count() ? item : -1);
        break;
    }
    case pkBitmask: {
        editor = ValueCheckList;
        ValueCheckList->clear();
        const int flags = IntOr(value, 0);
        for (int i = 0; i < param.Items.size(); ++i) {
            auto* item = new QListWidgetItem(Translate(param.Items.at(i)), ValueCheckList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(i < 31 && (flags & (1 << i)) ? Qt::Checked : Qt::Unchecked);
        }
        const int itemHeight = ValueCheckList->sizeHintForRow(0) > 0 ? ValueCheckList->sizeHintForRow(0) : 18;
        // Room for at most 8 items, with the rest reached by scrolling: ten items of height 18
        // give 8 * 18 + 4 = 148.
        height = int(qMin<qsizetype>(param.Items.size(), 8)) * itemHeight + 4;
        break;
    }
    case pkWlanSsid: {
        editor = ValueCombo;
        ValueCombo->clear();
        // A combo has a line edit only while it is editable, so this must come before lineEdit is
        // used. It also lets the user type a network that was not found.
        ValueCombo->setEditable(true);
        QStringList networks;
        QString diagnostics;
        Wlan::Networks::ListVisibleNetworks(networks, diagnostics);
        Communication::Logger::Log(QStringLiteral("WiFi: ") + diagnostics);
        ValueCombo->addItems(networks);
        ValueCombo->lineEdit()->setPlaceholderText(
            networks.isEmpty() ? Translate(QStringLiteral(TRANSLATABLE("brak sieci — "))) + diagnostics : QString());
        Operations::Views::FitDropDownCount(ValueCombo);
        // Qt selects the first item added to an empty combo. Undoing that and setting the text
        // shows the stored name, even if it is not among the networks found.
        ValueCombo->setCurrentIndex(-1);
        ValueCombo->setEditText(value);
        break;
    }
    case pkUnsupported:
        ValueEdit->setText(value);
        // The other text parameters use the same edit, so the read-only state and the tooltip are
        // set in both branches. Otherwise they would carry over from the last one opened.
        ValueEdit->setReadOnly(true);
        ValueEdit->setToolTip(QString());
        break;
    default:
        ValueEdit->setText(value);
        ValueEdit->setReadOnly(false);
        ValueEdit->setToolTip(param.Hint);
        break;
    }
    editor->setGeometry(cell.left() + 1, cell.top() + 1, cell.width(), height);
    editor->show();
    editor->raise();
    // HideEditor reset both above, so they can be set only after it, once the editor is filled.
    FCurrent = position;
    FCurrentRow = row;
    editor->setFocus();
}

// The way from the editors into FValue. It does nothing while an editor is being filled or when
// none is open.
void TPrinterSettingsView::ChangeValue(const QString& value)
{
    if (FLoading || FCurrent < 0)
        return;
    // A value changed back to what it was stays ticked.
    if (value != FValue.at(FCurrent))
        FSend[FCurrent] = true;
    FValue[FCurrent] = value;
    RefreshRow(FCurrentRow);
    Grid->viewport()->update();
}

// Goes to the listed parameter with the smallest number not below the wanted one. With 3, 7 and 12
// listed, 5 leads to 7, while 13 finds none and gives false. All rows are compared, so the table
// need not be sorted.
bool TPrinterSettingsView::ScrollToParamIndex(int anIndex)
{
    int best = -1;
    for (int data = 0; data < FRowMap.size(); ++data) {
        const int index = FParams.at(FRowMap.at(data)).Index;
        if (index >= anIndex && (best < 0 || index < FParams.at(FRowMap.at(best)).Index))
            best = data;
    }
    if (best < 0)
        return false;
    // The caption row shifts the list by one.
    const int row = best + 1;
    Grid->setCurrentCell(row, ColumnName);
    Grid->scrollTo(Grid->model()->index(row, ColumnName), QAbstractItemView::PositionAtTop);
    return true;
}

// scrollTo is the parameter number to show afterwards, or -1 to stay at the same place in the
// list. Values and ticks change only after the exchange has ended, so a failure during it leaves
// them as they were.
void TPrinterSettingsView::DoRead(const QByteArray& request, int scrollTo)
{
    HideEditor();
    QList<TPrinterSetting> settings;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ReadButton, [&] {
        TDeviceSession& session = Device();
        // The answer carries the passwords and PINs in the clear.
        const TDeviceSession::TSecretScope secrets(session, Settings::MaskSecretSettings);
        // The scope above lasts to the end of this block, so it covers the exchange from the
        // request to the answer.
        const QByteArray answer = session.SendAndReceive(request, true);
        settings = Settings::ParseSettingsAnswer(answer, session.InputCodePage());
    });
    if (!ran)
        return;
    // Unnamed rows take their values too; unknown indexes are dropped.
    for (const TPrinterSetting& setting : settings) {
        const int position = PositionOf(setting.Index);
        if (position < 0)
            continue;
        FValue[position] = setting.Value;
        // The value now matches the printer's, so there is nothing to send until it is changed
        // again.
        FSend[position] = false;
    }
    // Both rows are noted before BuildGrid, which moves the current cell to row 1.
    const int currentRow = Grid->currentRow();
    const int topRow = Grid->rowAt(0);
    BuildGrid();
    // The old place is used when no parameter was asked for, and also when the list holds none at
    // or above the wanted number.
    if (!FRowMap.isEmpty() && !(scrollTo >= 0 && ScrollToParamIndex(scrollTo))) {
        const int last = int(FRowMap.size());
        // The limits keep the row within the list and off the caption: a current row of -1 or 0
        // becomes 1.
        Grid->setCurrentCell(qBound(1, currentRow, last), ColumnName);
        Grid->scrollTo(Grid->model()->index(qBound(1, topRow, last), ColumnName), QAbstractItemView::PositionAtTop);
    }
    // Not reached if the exchange failed, so Activate will still read by itself next time.
    ReadFlag = true;
}

void TPrinterSettingsView::ReadButtonClick()
{
    HideEditor();
    if (VersionCombo->currentIndex() == 1) {
        // A bound that is not a number becomes 0 or the table's last number. The lower bound is
        // also passed as the place to scroll to, so the grid shows the start of the range just
        // read.
        const int from = IntOr(FromEdit->text(), 0);
        const int to = IntOr(ToEdit->text(), FParams.isEmpty() ? 0 : FParams.constLast().Index);
        DoRead(Settings::BuildReadSettingsRangeRequest(from, to), from);
    } else {
        DoRead(Settings::BuildReadAllSettingsRequest(), -1);
    }
}

// Goes through the whole table and not just the listed rows, so ticked parameters that the search
// hides are sent too.
void TPrinterSettingsView::SendButtonClick()
{
    HideEditor();
    QList<TPrinterSetting> settings;
    for (int i = 0; i < FParams.size(); ++i)
        if (FSend.at(i) && Sendable(i))
            settings << TPrinterSetting { FParams.at(i).Index, FValue.at(i) };
    if (settings.isEmpty()) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nie zaznaczono żadnego parametru do wysłania.")));
        return;
    }
    TDeviceSession& session = Device();
    QByteArray command;
    try {
        // Built ahead of the exchange, so that an invalid value is reported before the printer is
        // contacted.
        command = Settings::BuildWriteSettingsCommand(settings, session.OutputCodePage());
    } catch (const EPrinterSettingInvalid& e) {
        // Nothing was sent; the ticks and values stay for the user to mend.
        TDialog::ShowError(e.Message());
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(SendButton, [&] {
        // The command can carry secret values as well, so the mask has to be set before it is
        // executed.
        const TDeviceSession::TSecretScope secrets(session, Settings::MaskSecretSettings);
        session.ExecuteChecked(command);
    });
}

void TPrinterSettingsView::SaveToFile(const QString& fileName) const
{
    // Sections and keys of the file that the view does not write stay.
    TIniFile ini(fileName, TIniEncoding::Windows1250, MaxCfgFileSize);
    ini.SetEncoding(TIniEncoding::Windows1250);
    for (int i = 0; i < FParams.size(); ++i) {
        if (FParams.at(i).Name.isEmpty())
            continue;
        // Each named parameter gets a section called after its number, whether it is ticked or
        // listed at the moment or not.
        const QString section = QString::number(FParams.at(i).Index);
        ini.WriteBool(section, CheckedKey, FSend.at(i));
        ini.WriteString(section, ValueKey, SaveForm(i));
    }
    ini.UpdateFile();
}

// Merges a file into what the view holds: a parameter missing from the file keeps both its value
// and its tick. The values stay in the view until the user sends them.
void TPrinterSettingsView::LoadFromFile(const QString& fileName)
{
    HideEditor();
    const TIniFile ini(fileName, TIniEncoding::Windows1250, MaxCfgFileSize);
    for (int i = 0; i < FParams.size(); ++i) {
        const TPrinterParam& param = FParams.at(i);
        if (param.Name.isEmpty())
            continue;
        const QString section = QString::number(param.Index);
        // A tick in the file does not count for an unsupported parameter, just as it cannot be set
        // in the grid.
        FSend[i] = ini.ReadBool(section, CheckedKey, FSend.at(i)) && param.Kind != pkUnsupported;
        // A missing value keeps the current one, also one outside the options.
        if (!ini.ValueExists(section, ValueKey))
            continue;
        const QString text = ini.ReadString(section, ValueKey, QString());
        // The reverse of SaveForm: for a combo the file holds the item's text, while FValue needs
        // its value.
        FValue[i] = param.Kind == pkCombo ? Settings::ValueOfItemText(param, text) : text;
    }
    BuildGrid();
}

void TPrinterSettingsView::SaveButtonClick()
{
    QString fileName;
    if (UI::FileDialogs::SelectSaveFile(Translate(QString::fromUtf8(FileFilter)), fileName, QStringLiteral("cfg"),
            QString(), Translate(QStringLiteral(TRANSLATABLE("Do jakiego pliku zapisać parametry pracy drukarki?")))))
        SaveToFile(fileName);
}

void TPrinterSettingsView::LoadButtonClick()
{
    QString fileName;
    if (UI::FileDialogs::SelectOpenFile(Translate(QString::fromUtf8(FileFilter)), fileName, QStringLiteral("cfg"),
            QString(), Translate(QStringLiteral(TRANSLATABLE("Z jakiego pliku odczytać parametry pracy drukarki?")))))
        LoadFromFile(fileName);
}

// A snapshot gets its own copy in the state store; otherwise the read scope goes into the variable
// shared by the views. Parameter values and ticks are not part of the state.
void TPrinterSettingsView::SaveState()
{
    if (InSnapshot()) {
        TViewStateStore& store = StateStore();
        store.WriteInteger(StateSection(), VersionKey, VersionCombo->currentIndex());
        store.WriteString(StateSection(), FromKey, FromEdit->text());
        store.WriteString(StateSection(), ToKey, ToEdit->text());
        return;
    }
    ReadScope.Valid = true;
    ReadScope.Version = VersionCombo->currentIndex();
    ReadScope.FromText = FromEdit->text();
    ReadScope.ToText = ToEdit->text();
}

// Reads from the same place SaveState chose. Whatever was not stored keeps the control's present
// content.
void TPrinterSettingsView::LoadState()
{
    int version = VersionCombo->currentIndex();
    if (InSnapshot()) {
        const TViewStateStore& store = StateStore();
        version = store.ReadInteger(StateSection(), VersionKey, version);
        FromEdit->setText(store.ReadString(StateSection(), FromKey, FromEdit->text()));
        ToEdit->setText(store.ReadString(StateSection(), ToKey, ToEdit->text()));
    } else if (ReadScope.Valid) {
        version = ReadScope.Version;
        FromEdit->setText(ReadScope.FromText);
        ToEdit->setText(ReadScope.ToText);
    }
    // The limits turn a stored 5 into 1 and a -1 into 0, so one of the two items is chosen. The
    // handler is called directly because setCurrentIndex does not emit activated, and after the
    // bounds are set because it fills empty ones.
    VersionCombo->setCurrentIndex(qBound(0, version, VersionCombo->count() - 1));
    VersionComboChange();
}

// Only the two exchanges with the printer are switched; editing and the settings files stay
// available without it.
void TPrinterSettingsView::SetActionsEnabled(bool enabled)
{
    ReadButton->setEnabled(enabled);
    SendButton->setEnabled(enabled);
}

void TPrinterSettingsView::Activate()
{
    TDedicatedViewBase::Activate();
    // Reads only with an open session, and not again once a read has succeeded during the run,
    // whichever view made it.
    if (!Session() || !Session()->IsOpen() || ReadFlag)
        return;
    // Paints the view now instead of at a later turn of the event loop, so it is drawn before the
    // message comes up.
    repaint();
    const QString caption = Translate(QString::fromUtf8(ReadCaption));
    TDialog::ShowInfo(caption,
        QStringLiteral(
            TRANSLATABLE("Przed zmianami program musi odczytać\r\nbieżące wartości parametrów pracy drukarki.")));
    try {
        DoRead(Settings::BuildReadAllSettingsRequest(), -1);
    } catch (...) {
        // A failure of whatever type ends here as a warning. ReadFlag is still false, so the next
        // activation tries again.
        TDialog::ShowWarning(caption,
            QStringLiteral(TRANSLATABLE("Nie powiodło się odczytanie parametrów pracy drukarki.\r\nPrzed ustawianiem "
                                        "parametrów należy odczytać ich bieżące wartości.")));
    }
}

// Both events still go on to the base, so a press that changes a tick also selects the row in the
// usual way.
bool TPrinterSettingsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex index = Grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            GridMousePress(index.row(), index.column());
    } else if (watched == ValueCheckList && event->type() == QEvent::FocusOut && ValueCheckList->isVisible()) {
        // Of the three editors this list alone closes when the focus leaves it.
        HideEditor();
        Grid->viewport()->update();
    }
    return TDedicatedViewBase::eventFilter(watched, event);
}

void TPrinterSettingsView::DrawCell(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    const QPalette& palette = Grid->palette();
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    // The caption row is tested first, so it keeps its button colours even if it is selected.
    if (row < Grid->FixedRows()) {
        background = palette.color(QPalette::Button);
        text = palette.color(QPalette::ButtonText);
    } else if (option.state & QStyle::State_Selected) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    }
    // The shading is applied to the colour chosen above, so odd rows differ in the selection too.
    if (row % 2 == 1)
        background = UI::StringGrid::OddRowBackground(background);
    painter->fillRect(option.rect, background);
    if (column == ColumnTick) {
        bool draw = false;
        bool checked = false;
        if (row == 0) {
            draw = !FRowMap.isEmpty();
            checked = AllListedTicked();
        } else {
            const int position = PositionAtRow(row);
            // The notice row and unsupported parameters get no box, which shows that they cannot
            // be ticked.
            draw = position >= 0 && FParams.at(position).Kind != pkUnsupported;
            checked = draw && FSend.at(position);
        }
        if (!draw)
            return;
        QStyleOptionButton box;
        // Centres the box: in a cell 28 by 22 the centre is at 13, 10, so it starts at 6, 3 and
        // leaves 6 free at both sides and 3 above and below.
        box.rect = QRect(option.rect.center().x() - 7, option.rect.center().y() - 7, 16, 16);
        box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        box.palette = palette;
        Grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, Grid);
        return;
    }
    QFont font = Grid->font();
    font.setBold(row == 0);
    // The same painter goes on to other cells, so the font and pen set here must not stay on it.
    painter->save();
    painter->setFont(font);
    painter->setPen(text);
    const QRect area = option.rect.adjusted(4, 0, -2, 0);
    const QString shown = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, area.width());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

void TPrinterSettingsView::ArrangeControls()
{
    // The cells are about to move, and an open editor would not move with them.
    HideEditor();
    LayOutButtons({ SendButton, ReadButton });
    SaveButton->move(width() - Margin - 10 - SaveButton->width(), 20);
    LoadButton->move(SaveButton->x() - 4 - LoadButton->width(), 20);
    VersionLabel->move(Margin, 34);
    // Fitted before its width is read: the controls of this row are chained, each starting where
    // the one before it ends, so translated labels of other lengths need no new numbers.
    VersionLabel->adjustSize();
    VersionCombo->setGeometry(VersionLabel->x() + VersionLabel->width() + 6, 30, 220, VersionCombo->height());
    FromLabel->adjustSize();
    ToLabel->adjustSize();
    FromLabel->move(VersionCombo->x() + VersionCombo->width() + 10, 34);
    FromEdit->setGeometry(FromLabel->x() + FromLabel->width() + 6, 30, 44, FromEdit->height());
    ToLabel->move(FromEdit->x() + FromEdit->width() + 10, 34);
    ToEdit->setGeometry(ToLabel->x() + ToLabel->width() + 6, 30, 44, ToEdit->height());
    const int searchTop = LoadButton->y() + LoadButton->height() + 8;
    SearchLabel->adjustSize();
    SearchLabel->move(Margin, searchTop + 3);
    const int searchLeft = SearchLabel->x() + SearchLabel->width() + 6;
    // The button's width is settled first, then its place at the right edge; the search edit fills
    // what is left between the label and the button.
    ClearButton->resize(std::max(24, UI::CaptionButton::RoomyWidth(*ClearButton)), ClearButton->height());
    ClearButton->move(width() - Margin - ClearButton->width(), searchTop);
    SearchEdit->setGeometry(searchLeft, searchTop, qMax(0, ClearButton->x() - 4 - searchLeft), SearchEdit->height());
    const int gridTop = SearchEdit->y() + SearchEdit->height() + 8;
    // The grid reaches down to the buttons, so LayOutButtons must have placed them already.
    StretchDownTo(Grid, gridTop, SendButton->y());
    Grid->setColumnWidth(ColumnTick, 28);
    Grid->setColumnWidth(ColumnValue, 220);
    // 249 is 28 + 220 for the other two columns and 1 to spare. A viewport 500 wide gives 251; one
    // 300 wide would give 51, so the minimum of 120 applies.
    Grid->setColumnWidth(ColumnName, qMax(120, Grid->viewport()->width() - 249));
}
