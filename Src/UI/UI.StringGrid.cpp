/*
 * Keeps the top fixed rows of a table in view by laying a second view of the same model over its
 * viewport. Setters store counts, give the cells their fixed or plain look, and bring the copy up
 * to date where rows, columns or fixed rows change. Resized headers and changed captions lead back
 * to the fitting of captions, whose own resizes raise the same signals, so a flag stops it from
 * running inside itself. A geometry update refreshes the copy at once but queues the cutting of a
 * part row. The free functions at the end choose colours and paint single cells for delegates.
 */
#include "UI.StringGrid.h"

#include "UI.Language.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace {

// Hands the wheel turns over the frozen rows to the grid, which scrolls.
class TWheelForwarder : public QObject
{
public:
    TWheelForwarder(QWidget* from, QWidget* to)
        : QObject(from)
        , FTo(to)
    {
        // The filter is a child of the widget it watches, so it needs no other owner and goes away
        // with it.
        from->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        // Sent directly, so the grid has scrolled when this returns; answering true then keeps the
        // frozen view from handling the same turn itself.
        QCoreApplication::sendEvent(FTo, event);
        return true;
    }

private:
    QWidget* FTo;
};

} // namespace

TStringGrid::TStringGrid(QWidget* owner)
    : QTableWidget(owner)
    , FFrozenRows(new QTableView(this))
{
    horizontalHeader()->hide();
    verticalHeader()->hide();

    // The frozen rows show the grid's own cells through its model, drawn by
    // its delegates; only their viewport's top part, as high as the fixed
    // rows, is ever shown.
    FFrozenRows->setObjectName(QStringLiteral("FrozenRows"));
    FFrozenRows->setModel(model());
    FFrozenRows->horizontalHeader()->hide();
    FFrozenRows->verticalHeader()->hide();
    // The smallest section sizes are lowered because the header would otherwise hold a row or
    // column at its own minimum, and the copy would no longer line up with a smaller one in the
    // grid.
    FFrozenRows->verticalHeader()->setMinimumSectionSize(1);
    FFrozenRows->horizontalHeader()->setMinimumSectionSize(0);
    FFrozenRows->setFrameShape(QFrame::NoFrame);
    FFrozenRows->setFocusPolicy(Qt::NoFocus);
    // The bars are hidden but still hold a value, which is how the copy follows the grid sideways.
    FFrozenRows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozenRows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozenRows->setSelectionMode(QAbstractItemView::NoSelection);
    FFrozenRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FFrozenRows->hide();
    new TWheelForwarder(FFrozenRows->viewport(), viewport());
    // The copy gets the width first, then the captions are fitted. If that widens the column
    // again, this runs a second time inside the first: the new width is copied and the inner
    // FitCaptions returns at once.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        FFrozenRows->setColumnWidth(column, size);
        FitCaptions();
    });
    // Looking at the top left cell of the changed range is enough: the rest lies below and to the
    // right of it, so when this cell is no heading, none of the others is.
    connect(model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        if (from.row() < FFixedRows || from.column() < FFixedCols)
            FitCaptions();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int) {
        if (row < FFixedRows)
            UpdateFrozenRows();
    });
    connect(
        horizontalScrollBar(), &QScrollBar::valueChanged, FFrozenRows->horizontalScrollBar(), &QScrollBar::setValue);
}

void TStringGrid::SetColCount(int count)
{
    setColumnCount(qMax(0, count));
    // Cells new to the fixed area need their items and shading before the copy is laid out over
    // them.
    ApplyFixedLook();
    UpdateFrozenRows();
}

void TStringGrid::SetRowCount(int count)
{
    setRowCount(qMax(0, count));
    ApplyFixedLook();
    UpdateFrozenRows();
}

void TStringGrid::SetFixedCols(int count)
{
    // The copy holds fixed rows only, and the changed look of the cells reaches it through the
    // shared model, so no update of its layout follows.
    FFixedCols = qMax(0, count);
    ApplyFixedLook();
}

void TStringGrid::SetFixedRows(int count)
{
    FFixedRows = qMax(0, count);
    ApplyFixedLook();
    UpdateFrozenRows();
}

QString TStringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* cell = item(row, col);
    // A cell inside the grid that was never written has no item either and reads as empty.
    return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    // The look is set while the item belongs to no table yet, so the views are told once, by
    // setItem, which also takes ownership.
    ApplyFixedLookTo(cell, row < FFixedRows || col < FFixedCols);
    setItem(row, col, cell);
}

void TStringGrid::SetCellsKeptAsWritten(int col, int row, const QString& text)
{
    SetCells(col, row, text);
    // SetCells has made the item unless the cell lies outside the grid. The mark stays on the item
    // when SetCells later changes its text.
    if (QTableWidgetItem* cell = item(row, col))
        cell->setData(UI::Language::KeptAsWrittenRole, true);
}

void TStringGrid::SetColumnsFitCaptions(bool fit)
{
    // Switching it off leaves widths and heights as they are, since FitCaptions then returns at
    // once.
    FColumnsFitCaptions = fit;
    FitCaptions();
}

void TStringGrid::FitCaptions()
{
    if (!FColumnsFitCaptions || FFittingCaptions)
        return;
    FFittingCaptions = true;
    // Cleared on leaving the function by any way, so that later changes are fitted again.
    const auto done = qScopeGuard([this] { FFittingCaptions = false; });
    // Measured as the columns' delegates draw the captions: wrapped at the
    // given width, or on one line by a delegate that does not wrap.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const auto needed = [&](const QModelIndex& index, int width) {
        option.rect = QRect(0, 0, width, 1 << 16);
        return itemDelegateForIndex(index)->sizeHint(option, index);
    };
    // A section's size includes its grid line, so the line is added to what a text needs and taken
    // off the width a text may use: a text 60 wide makes a column of 61, and its height is then
    // asked for at 60.
    const int line = showGrid() ? 1 : 0;
    const int fixed = qMin(FFixedRows, rowCount());
    const int fixedCols = qMin(FFixedCols, columnCount());
    for (int col = 0; col < columnCount(); ++col) {
        if (isColumnHidden(col))
            continue;
        // Asked at a width of 1, a delegate that wraps breaks between all words and answers with
        // the longest one; at 1 << 16 the whole text fits on one line.
        int width = 0;
        for (int row = 0; row < fixed; ++row)
            if (const QModelIndex index = model()->index(row, col); !index.data().toString().isEmpty())
                width = qMax(width, needed(index, 1).width() + line);
        // The captions of the rows, in a fixed column, each on one line.
        if (col < fixedCols)
            for (int row = fixed; row < rowCount(); ++row)
                if (const QModelIndex index = model()->index(row, col); !index.data().toString().isEmpty())
                    width = qMax(width, needed(index, 1 << 16).width() + line);
        // Columns are only widened here; one that is wider than its captions need keeps its width.
        if (columnWidth(col) < width)
            setColumnWidth(col, width);
    }
    // Heights come after the widths because the wrapping depends on them. Each starts from the
    // default height, so a row that grew shrinks back when its captions need fewer lines.
    for (int row = 0; row < fixed; ++row) {
        int height = verticalHeader()->defaultSectionSize();
        for (int col = 0; col < columnCount(); ++col)
            if (const QModelIndex index = model()->index(row, col);
                !isColumnHidden(col) && !index.data().toString().isEmpty())
                height = qMax(height, needed(index, columnWidth(col) - line).height() + line);
        if (rowHeight(row) != height)
            setRowHeight(row, height);
    }
}

void TStringGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The base class counts a row under the frozen copy as visible, since the copy merely covers
    // the viewport; the loop below corrects that.
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid() || index.row() < FFixedRows || FFrozenRows->isHidden())
        return;
    QScrollBar* bar = verticalScrollBar();
    // Lowering the bar's value moves the row down. By pixels, one step covers the overlap: with 40
    // frozen and the row at 15, the value drops by 25. By items, a step is one row of whatever
    // height, so the position is checked again after each.
    while (bar->value() > bar->minimum() && rowViewportPosition(index.row()) < FFrozenRows->height()) {
        const int step
            = verticalScrollMode() == ScrollPerItem ? 1 : FFrozenRows->height() - rowViewportPosition(index.row());
        bar->setValue(qMax(bar->minimum(), bar->value() - step));
    }
}

void TStringGrid::updateGeometries()
{
    // The base class first settles the viewport, whose geometry the copy takes over.
    QTableWidget::updateGeometries();
    UpdateFrozenRows();
    ShowWholeRows();
}

int TStringGrid::PartRowShown() const
{
    // The row under the last line of pixels, unless it starts at the top.
    const int height = viewport()->height();
    const int row = height > 0 ? rowAt(height - 1) : -1;
    if (row < 0)
        return 0;
    const int top = rowViewportPosition(row);
    // With a viewport 100 high and rows of 30, the last pixel line lies in the row starting at 90,
    // so 10 pixels are answered. A row starting at or above the top edge counts as 0; otherwise
    // one tall row would shrink the grid to nothing.
    return top > 0 && top + rowHeight(row) > height ? height - top : 0;
}

void TStringGrid::ShowWholeRows()
{
    // Once the geometry at work now has settled: the grid's new height
    // changes its scroll bars and viewport, which their watchers must see.
    if (FWholeRowsQueued)
        return;
    // Several geometry updates before the event loop runs share one queued check.
    FWholeRowsQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before resizing, because the resize updates the geometry again and must be
            // able to queue a further check; this ends once no row shows in part.
            FWholeRowsQueued = false;
            if (const int part = PartRowShown(); part > 0)
                resize(width(), height() - part);
        },
        Qt::QueuedConnection);
}

int TStringGrid::FrozenHeight() const
{
    const int fixed = qMin(FFixedRows, rowCount());
    // The top of the first data row is the height of all rows above it. When every row is fixed
    // there is no such row, and the whole length counts.
    return fixed < rowCount() ? verticalHeader()->sectionPosition(fixed) : verticalHeader()->length();
}

void TStringGrid::UpdateFrozenRows()
{
    if (FFixedRows == 0 || rowCount() == 0 || columnCount() == 0) {
        FFrozenRows->hide();
        return;
    }
    FFrozenRows->setShowGrid(showGrid());
    FFrozenRows->setGridStyle(gridStyle());
    FFrozenRows->setHorizontalScrollMode(horizontalScrollMode());
    FFrozenRows->setItemDelegate(itemDelegate());
    for (int col = 0; col < columnCount(); ++col) {
        // A column without a delegate of its own gives null, which also takes a former one away
        // from the copy.
        if (FFrozenRows->itemDelegateForColumn(col) != itemDelegateForColumn(col))
            FFrozenRows->setItemDelegateForColumn(col, itemDelegateForColumn(col));
        FFrozenRows->setColumnHidden(col, isColumnHidden(col));
        FFrozenRows->setColumnWidth(col, columnWidth(col));
    }
    for (int row = 0; row < qMin(FFixedRows, rowCount()); ++row) {
        FFrozenRows->setRowHidden(row, isRowHidden(row));
        FFrozenRows->setRowHeight(row, rowHeight(row));
        // A caption spanning columns spans them in the copy too.
        for (int col = 0; col < columnCount(); ++col)
            if (const int span = columnSpan(row, col); span != FFrozenRows->columnSpan(row, col))
                FFrozenRows->setSpan(row, col, 1, span);
    }
    // The copy is a child of the grid, not of its viewport, so it is placed at the viewport's
    // position in the grid.
    const QRect cells = viewport()->geometry();
    FFrozenRows->setGeometry(cells.left(), cells.top(), cells.width(), qMin(cells.height(), FrozenHeight()));
    // The constructor's connection passes on changes only; a value cut off while the copy's range
    // was smaller is set again here.
    FFrozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    FFrozenRows->show();
    FFrozenRows->raise();
}

void TStringGrid::ApplyFixedLook()
{
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col) {
            const bool fixed = row < FFixedRows || col < FFixedCols;
            QTableWidgetItem* cell = item(row, col);
            if (!cell) {
                // The fixed look is stored in an item, so a heading without one gets it; an empty
                // data cell needs none and is left alone.
                if (!fixed)
                    continue;
                cell = new QTableWidgetItem;
                setItem(row, col, cell);
            }
            ApplyFixedLookTo(cell, fixed);
        }
}

void TStringGrid::ApplyFixedLookTo(QTableWidgetItem* cell, bool fixed)
{
    // Only what changes: each change tells the views, and a grid of
    // hundreds of rows is set cell by cell.
    Qt::ItemFlags flags = cell->flags();
    flags.setFlag(Qt::ItemIsEditable, !fixed);
    flags.setFlag(Qt::ItemIsSelectable, !fixed);
    if (cell->flags() != flags)
        cell->setFlags(flags);
    // An empty brush hands a cell that is no longer fixed back to the view's own background.
    const QBrush background = fixed ? palette().button() : QBrush();
    if (cell->background() != background)
        cell->setBackground(background);
}

namespace UI::StringGrid {

bool IsDarkColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // The weights add up to 100, so a grey keeps its own value: 127 is dark, 128 is not. Pure
    // green gives 150 and is light, pure red gives 76 and is dark.
    return (30 * rgb.red() + 59 * rgb.green() + 11 * rgb.blue()) / 100 < 128;
}

QColor OddRowBackground(const QColor& window)
{
    const int step = IsDarkColor(window) ? 16 : -12;
    // A channel can leave the range though the colour as a whole is dark or light: pure blue is
    // dark, and its 255 + 16 is held at 255.
    const auto channel = [step](int value) { return std::clamp(value + step, 0, 255); };
    const QColor rgb = window.toRgb();
    return QColor(channel(rgb.red()), channel(rgb.green()), channel(rgb.blue()));
}

void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QPalette& palette,
    QFont font, bool heading, bool selected)
{
    QColor background = palette.color(QPalette::Active, QPalette::Base);
    QColor text = palette.color(QPalette::Active, QPalette::Text);
    // A heading wins over the selection, and both win over the tint. The tint goes by the model's
    // row number, fixed rows included, so it does not jump when the grid scrolls.
    if (heading) {
        background = palette.color(QPalette::Active, QPalette::Button);
        text = palette.color(QPalette::Active, QPalette::ButtonText);
    } else if (selected) {
        background = palette.color(QPalette::Active, QPalette::Highlight);
        text = palette.color(QPalette::Active, QPalette::HighlightedText);
    } else if (index.row() % 2 == 1) {
        background = OddRowBackground(background);
    }
    painter->fillRect(option.rect, background);
    const QString cell = index.data(Qt::DisplayRole).toString();
    if (cell.isEmpty())
        return;
    // Set before the text is measured, since bold letters are wider and the ellipsis has to be
    // placed for the font that is drawn.
    font.setBold(heading);
    const QRect area = option.rect.adjusted(4, 0, -2, 0);
    // The view goes on to other cells with the same painter, so font and pen are put back.
    painter->save();
    painter->setFont(font);
    painter->setPen(text);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(font).elidedText(cell, Qt::ElideRight, area.width()));
    painter->restore();
}

} // namespace UI::StringGrid
