#include "UI.StringGrid.h"

#include <QHeaderView>

TStringGrid::TStringGrid(QWidget* owner)
    : QTableWidget(owner)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
}

void TStringGrid::SetColCount(int count)
{
    setColumnCount(qMax(0, count));
    ApplyFixedLook();
}

void TStringGrid::SetRowCount(int count)
{
    setRowCount(qMax(0, count));
    ApplyFixedLook();
}

void TStringGrid::SetFixedCols(int count)
{
    FFixedCols = qMax(0, count);
    ApplyFixedLook();
}

void TStringGrid::SetFixedRows(int count)
{
    FFixedRows = qMax(0, count);
    ApplyFixedLook();
}

QString TStringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* cell = item(row, col);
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
    setItem(row, col, new QTableWidgetItem(text));
    ApplyFixedLook();
}

void TStringGrid::ApplyFixedLook()
{
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col) {
            const bool fixed = row < FFixedRows || col < FFixedCols;
            QTableWidgetItem* cell = item(row, col);
            if (!cell) {
                if (!fixed)
                    continue;
                cell = new QTableWidgetItem;
                setItem(row, col, cell);
            }
            Qt::ItemFlags flags = cell->flags();
            flags.setFlag(Qt::ItemIsEditable, !fixed);
            flags.setFlag(Qt::ItemIsSelectable, !fixed);
            cell->setFlags(flags);
            cell->setBackground(fixed ? palette().button() : QBrush());
        }
}
