#pragma once

#include <QColor>
#include <QFont>
#include <QTableWidget>

class QPainter;
class QPalette;
class QStyleOptionViewItem;
class QTableView;

// A grid of texts with the index rules the views' state and files rely on:
// cells are addressed by absolute column and row, and the fixed rows and
// columns at the top and left are real cells (headings), shown shaded and
// not editable. The fixed rows stay in view when the rows scroll: a frozen
// copy of them lies over the top of the cells. A grid whose rows do not all
// show ends below the last row it shows whole.
class TStringGrid : public QTableWidget
{
    Q_OBJECT
    // As properties, so that translation and older recordings find the
    // headings of any grid by the same names.
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
public:
    explicit TStringGrid(QWidget* owner = nullptr);

    // The class name that settings keys and recordings carry.
    static QString ClassName() { return QStringLiteral("TStringGrid"); }

    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int count);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int count);

    // Empty for a cell outside the grid; writing outside it does nothing.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // A caption that is a value rather than a word of the program ("PTU"
    // where a table names it so): the language switch leaves it as written.
    void SetCellsKeptAsWritten(int col, int row, const QString& text);

    // When set, the captions of the fixed rows are never cut: a caption
    // wider than its column wraps onto more lines (the fixed row grows), and
    // a column narrower than the longest word of its captions is widened;
    // a fixed column is widened to the longest caption of its rows, on one
    // line; also when a width is set or a caption changes (translated, say).
    void SetColumnsFitCaptions(bool fit);

    // The frozen fixed rows; hidden while the grid has none.
    QTableView* FrozenRows() const { return FFrozenRows; }

    // A data row that the frozen rows would hide is scrolled down below them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;

private:
    void ApplyFixedLook();
    void ApplyFixedLookTo(QTableWidgetItem* cell, bool fixed);
    void FitCaptions();
    void UpdateFrozenRows();
    int FrozenHeight() const;
    // The pixels of a row the grid shows in part at its bottom edge, 0 when
    // every row it shows, or all of them, show whole.
    int PartRowShown() const;
    // Where its rows do not all show, the grid ends below the last row it
    // shows whole, whatever height its window gives it.
    void ShowWholeRows();

    QTableView* FFrozenRows;

    int FFixedCols = 0;
    int FFixedRows = 0;
    bool FColumnsFitCaptions = false;
    bool FFittingCaptions = false;
    bool FWholeRowsQueued = false;
};

namespace UI::StringGrid {

// (30 R + 59 G + 11 B) div 100 below 128.
bool IsDarkColor(const QColor& color);

// An odd data row's background: each channel of the window colour raised
// by 16 when it is dark, else lowered by 12, within 0..255.
QColor OddRowBackground(const QColor& window);

// Paints a cell that a grid's delegate draws itself, in the active colours
// of the palette: a heading like a button in bold, a selected cell
// highlighted, an odd data row tinted, any other on the base colour. The
// text stands in one line, cut with an ellipsis where it does not fit; an
// "&" is drawn as it is, no accelerator.
void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QPalette& palette,
    QFont font, bool heading, bool selected);

} // namespace UI::StringGrid
