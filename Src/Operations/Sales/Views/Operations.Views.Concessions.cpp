/*
 * Edits a table of concessions and exchanges it with files and the printer, with the grid as the
 * store of the data. The amount column holds one of two marker characters: a delegate paints it as
 * a check box, an event filter turns presses into ToggleAmount, and a signal handler moves the
 * current cell past it. Code that fills or clears the grid in bulk runs NormaliseAmounts
 * afterwards, so that each data row holds a marker. Sending gathers the rows through Rows();
 * reading asks for the list of indexes, then for each concession in turn.
 */
#include "Operations.Views.Concessions.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Encoding.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.StringGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>

namespace Tickets = Protocol::Commands::Tickets;
using App::ExceptionGuard::Slot;

const QChar TConcessionsView::AmountMark = QChar(0x0163);
const QChar TConcessionsView::PercentMark = QChar(0x00A8);

namespace {

const char* const ConcessionsFileFilter = TRANSLATABLE("Pliki danych ulg (*.ulgi)|*.ulgi|Wszystkie pliki (*.*)|*.*");

// The amount column as a check box, centred, ticked for an amount; none in
// a row without an index. The column opens no editor.
class TAmountDelegate : public QStyledItemDelegate
{
public:
    // A view does not take ownership of a column delegate, so the grid is made its parent and
    // deletes it.
    TAmountDelegate(TStringGrid* grid)
        : QStyledItemDelegate(grid)
        , FGrid(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The headings are ordinary cells of the same column, so they are left to the standard
        // painting.
        if (index.row() < FGrid->FixedRows()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The base class is not called for data cells, as it would draw the marker character as
        // text. Filling with the base colour also means that a selection does not show here.
        painter->fillRect(option.rect, option.palette.base());
        if (FGrid->Cells(0, index.row()).isEmpty())
            return;
        QStyleOptionButton box;
        const QStyle* style = FGrid->style();
        // Only the size of this rectangle is used. The position is the cell's centre minus half
        // the size: a 16 by 16 indicator in a cell centred at (100, 10) starts at (92, 2).
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, FGrid);
        box.rect
            = QRect(option.rect.center() - QPoint(indicator.width() / 2, indicator.height() / 2), indicator.size());
        // Anything other than AmountMark is drawn unticked, which matches how Rows() reads the
        // cell.
        box.state = QStyle::State_Enabled
            | (FGrid->Cells(index.column(), index.row()) == TConcessionsView::AmountMark ? QStyle::State_On
                                                                                         : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, FGrid);
    }

    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

private:
    TStringGrid* FGrid;
};

// A press on the amount column toggles it and selects nothing.
class TAmountPresses : public QObject
{
public:
    TAmountPresses(TConcessionsView* view)
        : QObject(view->Concessions->viewport())
        , FView(view)
    {
        // An item view receives its mouse events through the viewport, so the filter sits there
        // and not on the grid. The viewport is also its parent and deletes it.
        view->Concessions->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The second of two quick presses arrives as a double click; without that type, every
        // other click of a fast series would not toggle.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        const auto* press = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport, which is what indexAt expects.
        const QModelIndex index = FView->Concessions->indexAt(press->position().toPoint());
        if (!index.isValid() || index.column() != TConcessionsView::AmountColumn)
            return QObject::eventFilter(watched, event);
        // Other mouse buttons and the heading toggle nothing, yet their presses are swallowed
        // below as well. The toggle runs under the exception guard because exceptions must not
        // pass through Qt's event handling.
        if (press->button() == Qt::LeftButton && index.row() >= FView->Concessions->FixedRows())
            App::ExceptionGuard::Run([&] { FView->ToggleAmount(index.row()); });
        return true;
    }

private:
    TConcessionsView* FView;
};

} // namespace

TConcessionsView::TConcessionsView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Programowanie i odczyt ulg")))
    , ClearButton(AddButton(QStringLiteral("ClearButton"), QString(), QStringLiteral("fiscalprinternew")))
    , OpenButton(AddButton(QStringLiteral("OpenButton"), QString(), QStringLiteral("fiscalprinteropen")))
    , SaveButton(AddButton(QStringLiteral("SaveButton"), QString(), QStringLiteral("fiscalprintersave")))
    , Concessions(AddGrid(QStringLiteral("Concessions"), DataRowCount + 1, ColumnCount, 64))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), QString::fromUtf8(TRANSLATABLE("Odbierz")),
          QStringLiteral("fiscalprinterread")))
{
    // The order fixes what each column means; Rows() and ButtonReadClick use the same positions.
    const char* headings[ColumnCount] = { TRANSLATABLE("Indeks"), TRANSLATABLE("Grupa"), TRANSLATABLE("Wartość"),
        TRANSLATABLE("Kwotowa"), TRANSLATABLE("Nazwa") };
    for (int column = 0; column < ColumnCount; ++column)
        Concessions->SetCells(column, 0, QString::fromUtf8(headings[column]));
    ClearButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Wyczyść listę ulg")));
    OpenButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Wczytaj dane ulg z pliku")));
    SaveButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Zapisz dane ulg do pliku")));
    Concessions->setItemDelegateForColumn(AmountColumn, new TAmountDelegate(Concessions));
    new TAmountPresses(this);
    // The keyboard never stops on the amount column either.
    connect(Concessions, &QTableWidget::currentCellChanged, this,
        Slot([this](int row, int column, int, int previousColumn) {
            // Coming from column 4 the cell moves on to 2, and from column 2 to 4, so the arrow
            // keys pass over the column in both directions. The move raises this signal again, but
            // with another column, so it ends there.
            if (column == AmountColumn)
                Concessions->setCurrentCell(row, previousColumn > AmountColumn ? AmountColumn - 1 : AmountColumn + 1);
        }));
    // A new index shows or hides its row's box.
    connect(Concessions, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // A change in column 0 repaints only its own cell, while the box that depends on it is in
        // another one, so that cell is updated by hand.
        if (column == 0)
            Concessions->viewport()->update(Concessions->visualRect(Concessions->model()->index(row, AmountColumn)));
    });
    OnResized(Concessions->viewport(), [this] { FitColumns(); });
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(OpenButton, &QPushButton::clicked, this, Slot([this] { OpenButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // Gives each data row a marker from the start, before any state or file is loaded.
    NormaliseAmounts();
}

void TConcessionsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TConcessionsView::SaveState()
{
    // Must precede the saves, which would otherwise lose what they wrote.
    EraseSavedState();
    TSalesView::SaveState();
    SaveGridState(Concessions, QStringLiteral("G"));
}

void TConcessionsView::LoadState()
{
    TSalesView::LoadState();
    LoadGridState(Concessions, QStringLiteral("G"));
    // Loaded cells may hold something other than a marker in the amount column; those become
    // percentages.
    NormaliseAmounts();
}

void TConcessionsView::ToggleAmount(int row)
{
    // The event filter already leaves out the headings, but the method is public, so rows outside
    // the data are ignored here too.
    if (row < Concessions->FixedRows() || row >= Concessions->RowCount())
        return;
    Concessions->SetCells(AmountColumn, row,
        Concessions->Cells(AmountColumn, row) == AmountMark ? QString(PercentMark) : QString(AmountMark));
}

void TConcessionsView::NormaliseAmounts()
{
    // Cells that hold AmountMark are left alone, so repeated calls do not undo a choice.
    for (int row = Concessions->FixedRows(); row < Concessions->RowCount(); ++row)
        if (Concessions->Cells(AmountColumn, row) != AmountMark)
            Concessions->SetCells(AmountColumn, row, QString(PercentMark));
}

QList<TConcessionRow> TConcessionsView::Rows() const
{
    QList<TConcessionRow> rows;
    for (int row = Concessions->FixedRows(); row < Concessions->RowCount(); ++row) {
        const auto cell = [&](int column) { return Concessions->Cells(column, row); };
        // The index alone decides whether a row counts. The marker becomes a flag here, so a row
        // with PercentMark is handed on with false in the fourth field.
        if (!cell(0).isEmpty())
            rows << TConcessionRow { cell(0), cell(1), cell(2), cell(AmountColumn) == AmountMark, cell(4) };
    }
    return rows;
}

void TConcessionsView::ClearButtonClick()
{
    ClearGrid(Concessions);
    // Needed after each clearing, since a data row must not be left without a marker.
    NormaliseAmounts();
}

void TConcessionsView::OpenButtonClick()
{
    QString fileName;
    if (UI::FileDialogs::SelectOpenFile(Translate(QString::fromUtf8(ConcessionsFileFilter)), fileName,
            QStringLiteral("ulgi"), QString(),
            Translate(QString::fromUtf8(TRANSLATABLE("Z jakiego pliku odczytać dane ulg?")))))
        LoadFromFile(fileName);
}

void TConcessionsView::SaveButtonClick()
{
    QString fileName;
    if (UI::FileDialogs::SelectSaveFile(Translate(QString::fromUtf8(ConcessionsFileFilter)), fileName,
            QStringLiteral("ulgi"), QString(),
            Translate(QString::fromUtf8(TRANSLATABLE("Do jakiego pliku zapisać dane ulg?")))))
        SaveToFile(fileName);
}

// The amount column always holds a character: it alone makes no row used.
void TConcessionsView::SaveToFile(const QString& fileName) const
{
    // These are the columns that decide whether a row is used, all but AmountColumn; with it, all
    // 200 data rows would count.
    ExportGridToFile(Concessions, fileName, { 0, 1, 2, 4 });
}

void TConcessionsView::LoadFromFile(const QString& fileName)
{
    ImportGridFromFile(Concessions, fileName);
    NormaliseAmounts();
}

void TConcessionsView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        const QList<QByteArray> commands = Tickets::BuildConcessionsCommands(Rows(), session.OutputCodePage());
        // All commands are checked before the first one is sent, so a command that fails the check
        // stops the whole table and not just its own part. An exception inside the loop ends it
        // after the commands already sent.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TConcessionsView::ButtonReadClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [this] {
        TDeviceSession& session = Device();
        // One full exchange, from request to decoded text, shared by the index list and the data
        // of each concession.
        const auto read = [&](const QByteArray& request) {
            return Protocol::Encoding::DecodeFromPrinter(
                session.SendAndReceive(request, true, true), session.InputCodePage());
        };
        const QList<int> indexes = Tickets::ParseConcessionIndexes(read(Tickets::ConcessionIndexesRequest));
        // The list of indexes has been received and parsed by now, so a failure there leaves the
        // old table in place. From here on the grid fills row by row, and an exception in a later
        // request leaves the rows read so far.
        ClearGrid(Concessions);
        NormaliseAmounts();
        int row = Concessions->FixedRows();
        for (const int index : indexes) {
            const TConcessionRow concession
                = Tickets::ParseConcessionData(read(Tickets::BuildConcessionDataRequest(index)));
            // Concessions beyond the last row are left out and end the reading.
            if (row >= Concessions->RowCount())
                break;
            Concessions->SetCells(0, row, concession.Index);
            Concessions->SetCells(1, row, concession.Group);
            Concessions->SetCells(2, row, concession.Value);
            // The reverse of Rows(): the flag is turned back into a marker.
            Concessions->SetCells(AmountColumn, row, QString(concession.IsAmount ? AmountMark : PercentMark));
            Concessions->SetCells(4, row, concession.Name);
            ++row;
        }
    });
}

void TConcessionsView::FitColumns()
{
    // The first four columns get an eighth each and the name gets the rest: 800 pixels give 4
    // times 100 and 800 - 400 - 5 = 395, with 20 as the least.
    const int eighth = Concessions->viewport()->width() / 8;
    for (int column = 0; column < AmountColumn + 1; ++column)
        Concessions->setColumnWidth(column, eighth);
    Concessions->setColumnWidth(4, qMax(20, Concessions->viewport()->width() - 4 * eighth - 5));
}

void TConcessionsView::ArrangeControls()
{
    LayOutButtons({ ButtonRead, ButtonSend, SaveButton, OpenButton, ClearButton });
    // Needs the final position of ButtonSend, so it follows the layout of the buttons.
    StretchDownTo(Concessions, 22, ButtonSend->y());
    FitColumns();
}
