#pragma once

#include "Documents.NonFiscalPrintoutsGrid.h"
#include "UI.StringGrid.h"

#include <QStyledItemDelegate>

// The line grid of the non-fiscal printouts view: 19 columns (line number,
// seven arguments, eleven attributes) and 255 rows, the first the captions.
// The attribute cells hold a mark as text ("ţ" set, "¨" clear); they cannot
// be selected or edited, and a press on one of a row with a valid line number
// toggles it. Marks are painted as a check mark and an empty box, only in
// rows with a valid number; the attribute captions are drawn upright.
class TNonFiscalLinesGrid : public TStringGrid
{
    Q_OBJECT
public:
    explicit TNonFiscalLinesGrid(QWidget* owner = nullptr);

    static constexpr int AttributeColumnWidth = 24;
    static constexpr int NumberColumnWidth = 70;
    static constexpr int NarrowArgumentWidth = 40;
    static constexpr int CaptionMargin = 12;
    static constexpr int RowHeight = 22;

    // The captions in the current language.
    void SetCaptions();

    // The caption row as high as the widest attribute caption in bold plus
    // 12; attribute columns 24 wide, the rest shared out as the view asks.
    void ApplyColumnWidths();

    // Rows 1 to 254 as cells, and back (row 0 is left alone).
    Documents::NonFiscalPrintoutsGrid::TPrintoutGrid LineCells() const;
    void SetLineCells(const Documents::NonFiscalPrintoutsGrid::TPrintoutGrid& cells);

    bool RowHasLineNumber(int row) const;
    // Toggles the attribute cell when its row has a valid line number; false
    // when nothing changed.
    bool ToggleAttribute(int column, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// Paints the cells of the line grid.
class TNonFiscalLinesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TNonFiscalLinesDelegate(TNonFiscalLinesGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // What paint draws: an attribute's caption read upwards, the others'
    // split into two lines, a body text with its indent.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int CaptionBottomGap = 4;
    static constexpr int CaptionLineGap = 4;
    static constexpr int TextIndent = 2;

private:
    void PaintCaption(QPainter* painter, const QRect& cell, int column, const QString& text) const;
    static void PaintMark(QPainter* painter, const QRect& cell, bool set, const QColor& ink);

    TNonFiscalLinesGrid* FGrid;
};
