/*
 * Lays one combo box over column 0 of a grid and edits the chosen item of one row at a time. Cell
 * changes and presses lead to ShowFor, which notes the row in FRow and places the box; a choice
 * goes through Choose into FItems and the cell, and ItemChosen follows. FComboExit links the two
 * watched widgets: it is set when the box loses the focus and used up when the grid gains it, so
 * that leaving the box does not open it again.
 */
#include "UI.GridCellCombo.h"

#include "UI.StringGrid.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>

TGridCellCombo::TGridCellCombo(TStringGrid* grid, QComboBox* combo)
    : QObject(combo)
    , FGrid(grid)
    , FCombo(combo)
{
    FCombo->hide();
    FCombo->installEventFilter(this);
    FGrid->installEventFilter(this);
    connect(FGrid, &QTableWidget::currentCellChanged, this,
        [this](int row, int column, int, int) { ShowFor(row, column); });
    // Pressing the cell that is already current changes no current cell, so this signal is what
    // brings a hidden list back.
    connect(FGrid, &QTableWidget::cellPressed, this, [this](int row, int column) { ShowFor(row, column); });
    connect(FGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Hide(); });
    connect(FGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Hide(); });
    connect(FCombo, &QComboBox::activated, this, [this](int index) { Choose(index); });
}

int TGridCellCombo::ItemIndex(int row) const
{
    return row >= 0 && row < FItems.size() ? FItems.at(row) : 0;
}

void TGridCellCombo::SetItemIndex(int row, int index)
{
    if (!IsDataRow(row))
        return;
    // Grows to the grid's full row count in one step, filling with 0: in a grid of five rows, a
    // first index for row 3 creates five entries.
    if (FItems.size() <= row)
        FItems.resize(FGrid->RowCount(), 0);
    FItems[row] = index;
    FGrid->SetCells(0, row, ItemText(index));
}

void TGridCellCombo::RewriteCells()
{
    if (!FGrid)
        return;
    for (int row = FGrid->FixedRows(); row < FGrid->RowCount(); ++row)
        FGrid->SetCells(0, row, ItemText(ItemIndex(row)));
}

void TGridCellCombo::ResetItems()
{
    FItems.fill(0);
}

void TGridCellCombo::ShowFor(int row, int column)
{
    if (column != 0 || !IsDataRow(row)) {
        Hide();
        return;
    }
    FRow = row;
    const int index = FSelectsByText ? FCombo->findText(FGrid->Cells(0, row), Qt::MatchExactly | Qt::MatchCaseSensitive)
                                     : ItemIndex(row);
    // A text that was not found gives -1 and falls back to item 0. Setting the index from code
    // does not emit activated, so showing the list never counts as a choice.
    FCombo->setCurrentIndex(index >= 0 && index < FCombo->count() ? index : 0);
    const QRect cell = FGrid->visualRect(FGrid->model()->index(row, 0));
    QWidget* host = FCombo->parentWidget();
    // The cell's rectangle is in the grid viewport's coordinates while the box is placed in those
    // of its own parent, so the position is converted by way of the screen.
    const QPoint topLeft = host ? host->mapFromGlobal(FGrid->viewport()->mapToGlobal(cell.topLeft())) : cell.topLeft();
    FCombo->setGeometry(QRect(topLeft, cell.size()));
    FCombo->raise();
    FCombo->show();
    FCombo->setFocus();
    FComboExit = false;
}

void TGridCellCombo::Hide()
{
    // Row -1 is no data row, so Choose ignores a choice that arrives after this.
    FRow = -1;
    FCombo->hide();
}

bool TGridCellCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (!FGrid || !FCombo)
        return QObject::eventFilter(watched, event);
    if (watched == FCombo) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool closed = !FCombo->view() || !FCombo->view()->isVisible();
            // An open list needs Enter and Escape itself. From the closed box, setFocus makes the
            // box lose the focus, which sets FComboExit, and the grid's focus event then takes
            // EnterGrid to column 1.
            if (closed && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
                FGrid->setFocus();
                // Opening the popup also takes the focus from the box, but with the popup reason,
                // and that is not leaving it.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            FComboExit = true;
        }
    } else if (watched == FGrid && event->type() == QEvent::FocusIn) {
        EnterGrid();
    }
    return QObject::eventFilter(watched, event);
}

bool TGridCellCombo::IsDataRow(int row) const
{
    return FGrid && row >= FGrid->FixedRows() && row < FGrid->RowCount();
}

QString TGridCellCombo::ItemText(int index) const
{
    return index >= 0 && index < FCombo->count() ? FCombo->itemText(index) : QString();
}

void TGridCellCombo::Choose(int index)
{
    // Only the list shown over a cell edits; a hidden view's list counts as
    // shown when it would be.
    if (FCombo->isHidden() || !IsDataRow(FRow))
        return;
    // Copied because writing the cell can set off handlers that show or hide the list and so
    // change FRow before the signal is sent.
    const int row = FRow;
    SetItemIndex(row, index);
    Q_EMIT ItemChosen(row, index);
}

void TGridCellCombo::EnterGrid()
{
    if (FComboExit) {
        FComboExit = false;
        // The move to column 1 reaches ShowFor through currentCellChanged and hides the list; a
        // grid with a single column stays where it is.
        if (FGrid->currentColumn() == 0 && FGrid->ColCount() > 1)
            FGrid->setCurrentCell(FGrid->currentRow(), 1);
        return;
    }
    ShowFor(FGrid->currentRow(), FGrid->currentColumn());
}
