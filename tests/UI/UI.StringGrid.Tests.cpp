// The kit's grid keeps its fixed rows in view when its rows scroll, drawn as
// the grid draws them, never leaves the current cell behind them, and shows
// whole rows.
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>

using namespace UI::StringGrid;

namespace {

constexpr int RowHeight = 22;

// A grid of 40 rows and 6 columns, shown, with captions in its fixed rows
// and the row number in every data cell.
std::unique_ptr<TStringGrid> ShownGrid(int fixedRows)
{
    auto grid = std::make_unique<TStringGrid>();
    grid->SetColCount(6);
    grid->SetRowCount(40);
    grid->SetFixedRows(fixedRows);
    for (int row = 0; row < grid->RowCount(); ++row) {
        grid->setRowHeight(row, RowHeight);
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetCells(col, row,
                row < fixedRows ? QStringLiteral("Nagłówek %1.%2").arg(row).arg(col) : QString::number(row * 10 + col));
        grid->setColumnWidth(0, 90);
    }
    grid->resize(300, 200);
    grid->show();
    QApplication::processEvents();
    return grid;
}

// The picture of a band of the grid's cells, from the top of its cells.
QImage Band(TStringGrid& grid, int top, int height)
{
    const QRect cells = grid.viewport()->geometry();
    return grid.grab(QRect(cells.left(), cells.top() + top, cells.width(), height)).toImage();
}

TEST(StringGrid, FixedRowsStayInViewWhenTheRowsScroll)
{
    for (const int fixedRows : { 1, 2 }) {
        SCOPED_TRACE(fixedRows);
        const auto grid = ShownGrid(fixedRows);
        const int frozen = fixedRows * RowHeight;
        const QImage captions = Band(*grid, 0, frozen);
        const QImage firstRows = Band(*grid, frozen, RowHeight);

        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QApplication::processEvents();
        ASSERT_GT(grid->verticalScrollBar()->value(), 0);
        EXPECT_EQ(Band(*grid, 0, frozen), captions) << "the fixed rows scrolled away";
        EXPECT_NE(Band(*grid, frozen, RowHeight), firstRows) << "the data rows did not scroll";
        // A data cell under the frozen rows is not what the user sees there.
        QTableView* frozenRows = grid->FrozenRows();
        ASSERT_TRUE(frozenRows->isVisible());
        EXPECT_EQ(frozenRows->geometry(),
            QRect(grid->viewport()->geometry().topLeft(), QSize(grid->viewport()->width(), frozen)));
        EXPECT_EQ(grid->childAt(grid->viewport()->geometry().topLeft() + QPoint(5, 5)), frozenRows->viewport());

        // A caption spanning columns spans them in the frozen rows too, from
        // the grid's next layout on.
        grid->setSpan(0, 1, 1, 2);
        grid->resize(grid->width() + 1, grid->height());
        QApplication::processEvents();
        EXPECT_EQ(frozenRows->columnSpan(0, 1), 2);
        EXPECT_EQ(frozenRows->visualRect(frozenRows->model()->index(0, 1)).width(),
            grid->visualRect(grid->model()->index(0, 1)).width());

        // Scrolled sideways, the captions stay over their columns.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
        for (int col = 0; col < grid->ColCount(); ++col)
            EXPECT_EQ(frozenRows->columnViewportPosition(col), grid->columnViewportPosition(col)) << col;
    }
}

// Where its rows do not all show, the grid ends below the last row it shows
// whole, whatever height it is given and also when rows come later; a grid
// that shows all its rows keeps its height.
TEST(StringGrid, AGridWhoseRowsDoNotAllShowEndsBelowItsLastWholeRow)
{
    const auto grid = ShownGrid(1);
    const auto wholeRows = [&grid] { return grid->viewport()->height() % RowHeight == 0; };
    for (const int height : { 200, 157, 301 }) {
        SCOPED_TRACE(height);
        grid->resize(300, height);
        QApplication::processEvents();
        EXPECT_TRUE(wholeRows()) << grid->viewport()->height();
        EXPECT_LE(grid->height(), height);
        EXPECT_GT(grid->height(), height - RowHeight);
    }
    grid->SetRowCount(3);
    grid->resize(300, 157);
    QApplication::processEvents();
    EXPECT_EQ(grid->height(), 157);
    grid->SetRowCount(40);
    for (int row = 0; row < grid->RowCount(); ++row)
        grid->setRowHeight(row, RowHeight);
    QApplication::processEvents();
    EXPECT_TRUE(wholeRows()) << grid->viewport()->height();
}

TEST(StringGrid, TheCurrentCellIsNeverLeftBehindTheFixedRows)
{
    for (const auto mode : { QAbstractItemView::ScrollPerItem, QAbstractItemView::ScrollPerPixel }) {
        SCOPED_TRACE(mode);
        const auto grid = ShownGrid(2);
        grid->setVerticalScrollMode(mode);
        grid->setCurrentCell(39, 1);
        QApplication::processEvents();
        ASSERT_GT(grid->verticalScrollBar()->value(), 0);
        // Moving up row by row, every row comes into view below the captions.
        for (int row = 38; row >= 2; --row) {
            grid->setCurrentCell(row, 1);
            EXPECT_GE(grid->rowViewportPosition(row), grid->FrozenRows()->height()) << row;
            EXPECT_LE(grid->rowViewportPosition(row) + RowHeight, grid->viewport()->height()) << row;
        }
        EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    }
}

// Paints the fixed rows' cells in a colour of their own.
class TRedCaptions : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() == 0)
            painter->fillRect(option.rect, Qt::red);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }
};

TEST(StringGrid, FrozenRowsAreDrawnByTheGridsOwnDelegateAndFollowItsColumns)
{
    const auto grid = ShownGrid(1);
    grid->setItemDelegate(new TRedCaptions(grid.get()));
    grid->setColumnHidden(1, true);
    grid->setColumnWidth(2, 150);
    grid->verticalScrollBar()->setValue(10);
    QApplication::processEvents();
    const QImage captions = Band(*grid, 0, RowHeight);
    EXPECT_EQ(captions.pixelColor(captions.width() / 2, RowHeight / 2), QColor(Qt::red));
    QTableView* frozenRows = grid->FrozenRows();
    EXPECT_TRUE(frozenRows->isColumnHidden(1));
    EXPECT_EQ(frozenRows->columnWidth(2), 150);

    // Without fixed rows there is nothing to freeze.
    grid->SetFixedRows(0);
    EXPECT_TRUE(frozenRows->isHidden());
}

TEST(StringGrid, ColumnsThatFitTheirCaptionsNeverCutThem)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);
    grid.SetFixedRows(1);
    grid.SetCells(0, 0, QStringLiteral("Ilość"));
    grid.SetCells(1, 0, QStringLiteral("Wartość limitu"));
    for (int col = 0; col < 3; ++col)
        grid.setColumnWidth(col, 30);
    EXPECT_EQ(grid.columnWidth(0), 30) << "a grid keeps the widths it is given unless told";

    grid.SetColumnsFitCaptions(true);
    const QFontMetrics metrics(grid.font());
    const auto advance = [&](const char* text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); };
    EXPECT_GE(grid.columnWidth(0), advance("Ilość"));
    // Two words: the column takes the longer, the caption two lines.
    EXPECT_GE(grid.columnWidth(1), advance("Wartość"));
    EXPECT_LT(grid.columnWidth(1), advance("Wartość limitu"));
    EXPECT_GE(grid.rowHeight(0), 2 * metrics.height());
    EXPECT_EQ(grid.columnWidth(2), 30) << "a column without a caption keeps its width";

    // A translated caption widens its column; a narrower width is refused,
    // a wider one kept; a hidden column stays hidden.
    grid.SetCells(0, 0, QStringLiteral("Quantity"));
    EXPECT_GE(grid.columnWidth(0), advance("Quantity"));
    grid.setColumnWidth(0, 5);
    EXPECT_GE(grid.columnWidth(0), advance("Quantity"));
    grid.setColumnWidth(0, 200);
    EXPECT_EQ(grid.columnWidth(0), 200);
    grid.setColumnHidden(1, true);
    EXPECT_TRUE(grid.isColumnHidden(1));
    // Data rows are no captions.
    grid.SetCells(2, 3, QStringLiteral("a long text in a data cell"));
    EXPECT_EQ(grid.columnWidth(2), 30);

    // A fixed column's captions of the rows each take one line.
    grid.SetFixedCols(1);
    grid.SetCells(0, 2, QStringLiteral("Customer account"));
    grid.setColumnWidth(0, 5);
    EXPECT_GE(grid.columnWidth(0), advance("Customer account"));
}

TEST(StringGridColours, DarknessAndOddRows)
{
    const struct
    {
        QColor Colour;
        bool Dark;
        QColor OddRow;
    } cases[] = {
        { Qt::white, false, QColor(243, 243, 243) },
        { Qt::black, true, QColor(16, 16, 16) },
        { QColor(5, 5, 5), true, QColor(21, 21, 21) },
        { QColor(250, 127, 3), false, QColor(238, 115, 0) },
        // (30 * 0 + 59 * 200 + 11 * 0) / 100 = 118
        { QColor(0, 200, 0), true, QColor(16, 216, 16) },
        // 128 exactly is light.
        { QColor(128, 128, 128), false, QColor(116, 116, 116) },
        { QColor(127, 128, 128), true, QColor(143, 144, 144) },
        { QColor(245, 0, 250), true, QColor(255, 16, 255) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDarkColor(c.Colour), c.Dark) << c.Colour.name().toStdString();
        EXPECT_EQ(OddRowBackground(c.Colour), c.OddRow) << c.Colour.name().toStdString();
    }
}

} // namespace
