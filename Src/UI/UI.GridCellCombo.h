#pragma once

#include "UI.StringGrid.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QVector>

// The drop-down list laid over the selected cell of a grid's first column,
// by which a sale grid's kind column (payment form, deposit kind) is edited.
// Each data row keeps the index of its chosen item; the item's text stands
// in the cell.
//
// Selecting a data cell of column 0 (mouse, keyboard or entering the grid)
// places the list over the cell with the row's item selected, shows it and
// gives it the focus; selecting any other cell hides it. Choosing an item
// keeps its index for the row and writes its text into the cell. Enter or
// Esc in the closed list go back to the grid; once the list has been left,
// the grid's next focus with column 0 current moves on to column 1 instead
// of opening the list again. Scrolling the grid hides the list.
//
// The list is the view's own named combo box (a child of the view, not of
// the grid), so the view's state keeps it like any other.
class TGridCellCombo : public QObject
{
    Q_OBJECT
public:
    TGridCellCombo(TStringGrid* grid, QComboBox* combo);

    TStringGrid* Grid() const { return FGrid; }
    QComboBox* Combo() const { return FCombo; }

    // The stored item index of the grid row; 0 for a row never given one.
    int ItemIndex(int row) const;
    // Stores the index for a data row and writes the item's text into its
    // column 0 (empty for an index outside the list).
    void SetItemIndex(int row, int index);
    // Every data row's column 0 again from its stored item, after the item
    // texts have changed.
    void RewriteCells();
    // Every data row back to item 0, cells untouched.
    void ResetItems();

    // When set, the list shown over a cell selects the item whose text the
    // cell holds (item 0 when none does) instead of the row's stored item.
    void SetSelectsByText(bool value) { FSelectsByText = value; }

    // Shows the list over the cell when it is a data cell of column 0,
    // else hides it.
    void ShowFor(int row, int column);
    void Hide();

Q_SIGNALS:
    // The user chose an item for the row.
    void ItemChosen(int row, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsDataRow(int row) const;
    QString ItemText(int index) const;
    void Choose(int index);
    void EnterGrid();

    QPointer<TStringGrid> FGrid;
    QPointer<QComboBox> FCombo;
    QVector<int> FItems; // by grid row
    int FRow = -1; // the row the shown list edits
    bool FComboExit = false;
    bool FSelectsByText = false;
};
