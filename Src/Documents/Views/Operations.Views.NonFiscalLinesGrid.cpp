/*
 * Shows and edits the lines of a printout as a text table whose attribute columns hold one of two
 * mark strings. The grid keeps the cells, while its delegate paints them, turning marks into drawn
 * boxes and leaving them out in rows without a valid line number. Presses on attribute cells are
 * caught before the table's own handling and toggle the mark; a changed number repaints the body
 * so that the row's marks appear or vanish. Whole sets of rows go in and out through LineCells and
 * SetLineCells. The column widths and the height of the caption row follow from the captions and
 * the viewport, so they are worked out again when either changes.
 */
#include "Operations.Views.NonFiscalLinesGrid.h"

#include "Translation.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include <algorithm>
#include <array>

using namespace Documents::NonFiscalPrintoutsGrid;

namespace {

// The position in this list is the attribute's offset from FirstAttributeColumn, so the order has
// to match the meaning of the columns; a swap would put captions over the wrong marks.
const std::array<const char*, AttributeCount> AttributeCaptions = {
    TRANSLATABLE("Duża"),
    TRANSLATABLE("Nagłówkowa"),
    TRANSLATABLE("Cienka"),
    TRANSLATABLE("Do środka"),
    TRANSLATABLE("2x wyższa"),
    TRANSLATABLE("2x szersza"),
    TRANSLATABLE("Negatyw"),
    TRANSLATABLE("4x wyższa"),
    TRANSLATABLE("4x szersza"),
    TRANSLATABLE("Mała"),
    TRANSLATABLE("Do prawej"),
};

QFont Bold(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace

TNonFiscalLinesGrid::TNonFiscalLinesGrid(QWidget* owner)
    : TStringGrid(owner)
{
    SetColCount(ColumnCount);
    SetRowCount(Documents::NonFiscalPrintoutsGrid::RowCount);
    SetFixedRows(FirstLineRow);
    // A style's own minimum section size could be larger than the 24-pixel attribute columns or
    // the 22-pixel rows and would override them.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    // Every body cell exists from the start, so no later write makes one.
    for (int row = FirstLineRow; row <= LastLineRow; ++row) {
        for (int column = 0; column < FirstAttributeColumn; ++column)
            setItem(row, column, new QTableWidgetItem);
        for (int column = FirstAttributeColumn; column < ColumnCount; ++column) {
            auto* cell = new QTableWidgetItem(ClearMarkText());
            // Without the editable flag the edit triggers set below cannot open an editor over a
            // mark, and without the selectable one it never gets the selection colour.
            cell->setFlags(Qt::ItemIsEnabled);
            setItem(row, column, cell);
        }
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The table does not take ownership of a delegate; the grid frees this one because it is
    // passed as its parent.
    setItemDelegate(new TNonFiscalLinesDelegate(this));
    // A number typed or cleared shows or hides the row's marks.
    connect(this, &QTableWidget::cellChanged, this, [this](int, int column) {
        // The table by itself repaints only the cell that changed, but the marks that depend on
        // the number stand in other columns.
        if (column == NumberColumn)
            viewport()->update();
    });
    SetCaptions();
}

void TNonFiscalLinesGrid::SetCaptions()
{
    SetCells(NumberColumn, 0, Translate(QStringLiteral("Numer linii")));
    for (int a = 0; a < ArgumentCount; ++a)
        SetCells(FirstArgumentColumn + a, 0, Translate(QStringLiteral("Tekst nr ")) + QString::number(a + 1));
    for (int i = 0; i < AttributeCount; ++i)
        SetCells(FirstAttributeColumn + i, 0, Translate(QString::fromUtf8(AttributeCaptions[i])));
    // Translated captions differ in length, and the height of the caption row depends on the
    // longest attribute caption.
    ApplyColumnWidths();
}

void TNonFiscalLinesGrid::ApplyColumnWidths()
{
    const QFontMetrics metrics(Bold(font()));
    int widest = 0;
    for (int column = FirstAttributeColumn; column < ColumnCount; ++column)
        widest = std::max(widest, metrics.horizontalAdvance(Cells(column, 0)));
    // The attribute captions are drawn upright, so their text width becomes the row height: a
    // widest caption of 70 pixels gives a row of 82.
    setRowHeight(0, widest + CaptionMargin);

    for (int column = FirstAttributeColumn; column < ColumnCount; ++column)
        setColumnWidth(column, AttributeColumnWidth);
    const int gridLineWidth = showGrid() ? 1 : 0;
    // What is left for the number and argument columns. A viewport of 800 with grid lines leaves
    // 800 - 19 - 264 = 517.
    const int avail = viewport()->width() - ColumnCount * gridLineWidth - AttributeCount * AttributeColumnWidth;
    // 350 is the number column's 70 plus seven arguments of 40, so below it the arguments would
    // get narrower than 40. They then stay at 40 and the table scrolls sideways.
    if (avail < 350) {
        setColumnWidth(NumberColumn, NumberColumnWidth);
        for (int a = 0; a < ArgumentCount; ++a)
            setColumnWidth(FirstArgumentColumn + a, NarrowArgumentWidth);
    } else {
        // With 517 available the arguments share 447: each gets 63, and the remainder of 6 goes to
        // the number column, which becomes 76, so no strip stays empty at the right.
        const int share = avail - NumberColumnWidth;
        for (int a = 0; a < ArgumentCount; ++a)
            setColumnWidth(FirstArgumentColumn + a, share / ArgumentCount);
        setColumnWidth(NumberColumn, NumberColumnWidth + share % ArgumentCount);
    }
}

TPrintoutGrid TNonFiscalLinesGrid::LineCells() const
{
    TPrintoutGrid cells;
    for (int row = FirstLineRow; row <= LastLineRow; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            cells.SetCell(column, row, Cells(column, row));
    return cells;
}

void TNonFiscalLinesGrid::SetLineCells(const TPrintoutGrid& cells)
{
    {
        // Keeps the cellChanged handler from running for each number written. The repaint it would
        // have asked for is made once, after the loop.
        const QSignalBlocker blocker(this);
        for (int row = FirstLineRow; row <= LastLineRow; ++row)
            for (int column = 0; column < ColumnCount; ++column)
                SetCells(column, row, cells.Cell(column, row));
    }
    viewport()->update();
}

bool TNonFiscalLinesGrid::RowHasLineNumber(int row) const
{
    return row >= FirstLineRow && IsLineNumber(Cells(NumberColumn, row));
}

bool TNonFiscalLinesGrid::ToggleAttribute(int column, int row)
{
    if (column < FirstAttributeColumn || column >= ColumnCount || !RowHasLineNumber(row))
        return false;
    // Any text other than the set mark counts as clear, so an unexpected text in the cell becomes
    // set at the first toggle.
    SetCells(column, row, Cells(column, row) == SetMarkText() ? ClearMarkText() : SetMarkText());
    return true;
}

void TNonFiscalLinesGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base class is left out for presses on marks, so the current cell and an open selection
    // do not move there. Only the left button toggles; the others are swallowed.
    if (index.isValid() && index.column() >= FirstAttributeColumn && index.row() >= FirstLineRow) {
        if (event->button() == Qt::LeftButton)
            ToggleAttribute(index.column(), index.row());
        event->accept();
        return;
    }
    TStringGrid::mousePressEvent(event);
}

void TNonFiscalLinesGrid::resizeEvent(QResizeEvent* event)
{
    TStringGrid::resizeEvent(event);
    ApplyColumnWidths();
}

TNonFiscalLinesDelegate::TNonFiscalLinesDelegate(TNonFiscalLinesGrid* grid)
    : QStyledItemDelegate(grid)
    , FGrid(grid)
{
}

void TNonFiscalLinesDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const QPalette& palette = FGrid->palette();
    const bool fixed = index.row() < FGrid->FixedRows();
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    // Long texts and upright captions may be larger than their cell; the clip keeps them off the
    // neighbours.
    painter->setClipRect(cell);
    painter->fillRect(cell, fixed ? palette.button() : palette.base());
    QColor ink = palette.color(fixed ? QPalette::ButtonText : QPalette::Text);
    if (fixed) {
        PaintCaption(painter, cell, index.column(), text);
    } else if (text == SetMarkText() || text == ClearMarkText()) {
        // In a row without a valid number the cell keeps its plain background, though the mark
        // stays stored and shows again once a number is typed.
        if (FGrid->RowHasLineNumber(index.row()))
            PaintMark(painter, cell, text == SetMarkText(), ink);
    } else {
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(cell, palette.highlight());
            ink = palette.color(QPalette::HighlightedText);
        }
        painter->setPen(ink);
        painter->setFont(FGrid->font());
        painter->drawText(
            cell.adjusted(TextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->restore();
}

QSize TNonFiscalLinesDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (index.row() >= FGrid->FixedRows()) {
        const QFontMetrics metrics(FGrid->font());
        return QSize(TextIndent + metrics.horizontalAdvance(text), metrics.height());
    }
    const QFontMetrics metrics(Bold(FGrid->font()));
    // Width and height change places for the upright captions: a text 60 pixels long asks for a
    // height of 64.
    if (index.column() >= FirstAttributeColumn)
        return QSize(metrics.height(), metrics.horizontalAdvance(text) + CaptionBottomGap);
    // Split at the first space only, as in PaintCaption: "Tekst nr 3" gives "Tekst" over "nr 3". A
    // caption without a space goes whole into the lower line.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString upper = space < 0 ? QString() : text.left(space);
    const QString lower = space < 0 ? text : text.mid(space + 1);
    return QSize(qMax(metrics.horizontalAdvance(upper), metrics.horizontalAdvance(lower)),
        upper.isEmpty() ? metrics.height() : 2 * metrics.height() + CaptionLineGap);
}

void TNonFiscalLinesDelegate::PaintCaption(QPainter* painter, const QRect& cell, int column, const QString& text) const
{
    const QFont bold = Bold(FGrid->font());
    const QFontMetrics metrics(bold);
    painter->setFont(bold);
    painter->setPen(FGrid->palette().color(QPalette::ButtonText));
    // Top plus height, because QRect::bottom() lies one pixel higher.
    const int bottom = cell.top() + cell.height();
    if (column >= FirstAttributeColumn) {
        // Read upwards, its baseline across the middle of the column.
        const double centre = cell.left() + cell.width() / 2.0;
        // After the turn the ascent points left and the descent right, so the baseline is moved
        // right by half their difference. With ascent 12 and descent 4 it stands 4 right of the
        // centre and the glyphs reach 8 to either side. The save and restore in paint undo the
        // turn.
        painter->translate(centre + (metrics.ascent() - metrics.descent()) / 2.0, bottom - CaptionBottomGap);
        painter->rotate(-90);
        painter->drawText(QPointF(0, 0), text);
        return;
    }
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString upper = space < 0 ? QString() : text.left(space);
    const QString lower = space < 0 ? text : text.mid(space + 1);
    const int lineHeight = metrics.height();
    const QRect lowerLine(cell.left(), bottom - lineHeight, cell.width(), lineHeight);
    const QRect upperLine = lowerLine.translated(0, -(lineHeight + CaptionLineGap));
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(lowerLine, flags, lower);
    painter->drawText(upperLine, flags, upper);
}

void TNonFiscalLinesDelegate::PaintMark(QPainter* painter, const QRect& cell, bool set, const QColor& ink)
{
    constexpr int side = 12;
    const QRectF box(cell.left() + (cell.width() - side) / 2.0, cell.top() + (cell.height() - side) / 2.0, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 1));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel pen on pixel centres, so the antialiased edges stay
    // sharp when the box starts on a whole pixel.
    painter->drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    if (!set)
        return;
    // Within the 12-pixel box the tick runs from (2.5, 6) down to about (5, 9) and up to (9.5,
    // 2.5).
    QPainterPath tick;
    tick.moveTo(box.left() + 2.5, box.top() + side * 0.5);
    tick.lineTo(box.left() + side * 0.42, box.bottom() - 3);
    tick.lineTo(box.right() - 2.5, box.top() + 2.5);
    painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(tick);
}
