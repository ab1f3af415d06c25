/*
 * Drives a drop-down list laid over column 0 of a grid with key presses, focus changes and cell
 * changes. Entering such a cell below the heading shows the list there with the focus, a choice
 * writes the item's text into the cell and emits ItemChosen, and Enter or Escape returns the focus
 * to the grid at column 1. The item index kept for a row and the text in its cell are separate
 * records, and the tests check where they move together and where they do not.
 */
#include "UI.GridCellCombo.h"

#include "TestWait.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// A bare grid with the drop-down over its first column, as a view has it.
class GridCellComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWindow.resize(300, 200);
        FGrid->setGeometry(4, 4, 290, 190);
        FGrid->SetColCount(3);
        FGrid->SetRowCount(31);
        FGrid->SetFixedRows(1);
        FGrid->SetCells(0, 0, QStringLiteral("Rodzaj"));
        FCombo->setObjectName(QStringLiteral("KindCombo"));
        // The first item is empty, so index 0 stands for a row where nothing is chosen.
        FCombo->addItems({ QString(), QStringLiteral("Pobrana"), QStringLiteral("Zwrócona") });
        FWindow.show();
        QApplication::setActiveWindow(&FWindow);
        // A widget has the focus only in the active window, so without this wait the hasFocus()
        // checks could fail at random.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow, TestWait::DeadlockGuardMs));
        FGrid->setFocus();
    }

    QWidget FWindow;
    TStringGrid* FGrid = new TStringGrid(&FWindow);
    QComboBox* FCombo = new QComboBox(&FWindow);
    // Declared last and so destroyed first, while the grid and the list it works on are still
    // alive as children of FWindow.
    TGridCellCombo FDropDown { FGrid, FCombo };
};

TEST_F(GridCellComboTest, ChoosingAnItemKeepsItsIndexAndWritesItsText)
{
    EXPECT_TRUE(FCombo->isHidden());
    QSignalSpy chosen(&FDropDown, &TGridCellCombo::ItemChosen);

    // setCurrentCell takes the row first, but Cells and SetCells take the column first:
    // setCurrentCell(2, 0) and Cells(0, 2) mean the same cell.
    FGrid->setCurrentCell(2, 0);
    ASSERT_FALSE(FCombo->isHidden());
    EXPECT_TRUE(FCombo->hasFocus());
    EXPECT_EQ(FCombo->currentIndex(), 0);
    const QRect cell = FGrid->visualRect(FGrid->model()->index(2, 0));
    // The list is a child of the window while the cell's rectangle is relative to the grid's
    // viewport, hence the mapping.
    EXPECT_EQ(FCombo->geometry().topLeft(), FGrid->viewport()->mapTo(&FWindow, cell.topLeft()));

    QTest::keyClick(FCombo, Qt::Key_Down);
    QTest::keyClick(FCombo, Qt::Key_Down);
    EXPECT_EQ(FGrid->Cells(0, 2), QString::fromUtf8("Zwrócona"));
    EXPECT_EQ(FDropDown.ItemIndex(2), 2);
    // Each press of Down counts as a choice: from 0 to 1, then from 1 to 2.
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last().at(0).toInt(), 2);
    EXPECT_EQ(chosen.last().at(1).toInt(), 2);

    // Enter goes back to the grid, which moves on to column 1.
    QTest::keyClick(FCombo, Qt::Key_Return);
    EXPECT_TRUE(FGrid->hasFocus());
    EXPECT_EQ(FGrid->currentColumn(), 1);
    EXPECT_EQ(FGrid->currentRow(), 2);
    EXPECT_TRUE(FCombo->isHidden());

    // Another row starts at its own item; back on row 2 the stored one.
    FGrid->setCurrentCell(3, 0);
    EXPECT_EQ(FCombo->currentIndex(), 0);
    QTest::keyClick(FCombo, Qt::Key_Escape);
    EXPECT_TRUE(FGrid->hasFocus());
    EXPECT_EQ(FGrid->currentColumn(), 1);
    EXPECT_EQ(FGrid->Cells(0, 3), QString());
    FGrid->setCurrentCell(2, 0);
    EXPECT_EQ(FCombo->currentIndex(), 2);
}

TEST_F(GridCellComboTest, OtherCellsTheHeadingAndScrollingHideIt)
{
    FGrid->setCurrentCell(1, 0);
    ASSERT_FALSE(FCombo->isHidden());
    FGrid->setCurrentCell(1, 2);
    EXPECT_TRUE(FCombo->isHidden());

    FDropDown.ShowFor(0, 0); // the heading row
    EXPECT_TRUE(FCombo->isHidden());

    FGrid->setCurrentCell(1, 0);
    ASSERT_FALSE(FCombo->isHidden());
    // One step moves the rows but not the list, which would then cover a cell of another row.
    FGrid->verticalScrollBar()->setValue(FGrid->verticalScrollBar()->value() + 1);
    EXPECT_TRUE(FCombo->isHidden());

    // A list no longer shown over a cell writes nothing.
    Q_EMIT FCombo->activated(1);
    EXPECT_EQ(FGrid->Cells(0, 1), QString());
}

TEST_F(GridCellComboTest, EnteringTheGridOpensTheListUnlessItWasJustLeft)
{
    FDropDown.SetItemIndex(4, 1);
    EXPECT_EQ(FGrid->Cells(0, 4), QStringLiteral("Pobrana"));
    auto* other = new QWidget(&FWindow);
    other->setGeometry(0, 0, 4, 4);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->setFocus();
    {
        // With the grid's signals blocked, the current cell moves to column 0 without opening the
        // list, so that only the focus change below can open it.
        const QSignalBlocker quiet(FGrid);
        FGrid->setCurrentCell(4, 0);
    }
    ASSERT_TRUE(FCombo->isHidden());

    // Entered from elsewhere on column 0: the list opens.
    FGrid->setFocus();
    ASSERT_FALSE(FCombo->isHidden());
    EXPECT_TRUE(FCombo->hasFocus());
    EXPECT_EQ(FCombo->currentIndex(), 1);

    // Left for elsewhere: coming back moves on to column 1.
    other->setFocus();
    FGrid->setFocus();
    EXPECT_EQ(FGrid->currentColumn(), 1);
    EXPECT_TRUE(FCombo->isHidden());
    EXPECT_TRUE(FGrid->hasFocus());
}

TEST_F(GridCellComboTest, RowsAreRewrittenWhenTheItemTextsChange)
{
    FDropDown.SetItemIndex(1, 2);
    FDropDown.SetItemIndex(3, 1);
    FDropDown.SetItemIndex(5, 7); // no such item: an empty cell
    EXPECT_EQ(FGrid->Cells(0, 5), QString());
    FDropDown.SetItemIndex(0, 1); // the heading keeps its text
    EXPECT_EQ(FGrid->Cells(0, 0), QStringLiteral("Rodzaj"));

    FCombo->setItemText(1, QStringLiteral("Taken"));
    FCombo->setItemText(2, QStringLiteral("Returned"));
    // Works from the kept indexes to the present texts: row 1 keeps 2 and gets "Returned", row 3
    // keeps 1 and gets "Taken", and row 2 keeps 0 and stays empty.
    FDropDown.RewriteCells();
    EXPECT_EQ(FGrid->Cells(0, 1), QStringLiteral("Returned"));
    EXPECT_EQ(FGrid->Cells(0, 3), QStringLiteral("Taken"));
    EXPECT_EQ(FGrid->Cells(0, 2), QString());

    FGrid->setCurrentCell(5, 0);
    EXPECT_EQ(FCombo->currentIndex(), 0); // out of range shows the empty item
    FDropDown.ResetItems();
    EXPECT_EQ(FDropDown.ItemIndex(1), 0);
    // ResetItems clears the indexes only, so the cell still shows its old text.
    EXPECT_EQ(FGrid->Cells(0, 1), QStringLiteral("Returned"));
}

TEST_F(GridCellComboTest, CanSelectTheItemTheCellNames)
{
    FDropDown.SetSelectsByText(true);
    // Writing the cell directly sets no item index, so the list can find item 1 only through the
    // text.
    FGrid->SetCells(0, 2, QStringLiteral("Pobrana"));
    FGrid->setCurrentCell(2, 0);
    EXPECT_EQ(FCombo->currentIndex(), 1);
    FGrid->SetCells(0, 3, QStringLiteral("pobrana"));
    FGrid->setCurrentCell(3, 0);
    // The comparison respects case: "pobrana" matches no item, and the list falls back to the
    // empty one.
    EXPECT_EQ(FCombo->currentIndex(), 0);
}

} // namespace
