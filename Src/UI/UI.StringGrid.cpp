#include "UI.StringGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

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

namespace UI::StringGrid {

bool IsDarkColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return (30 * rgb.red() + 59 * rgb.green() + 11 * rgb.blue()) / 100 < 128;
}

QColor OddRowBackground(const QColor& window)
{
    const int step = IsDarkColor(window) ? 16 : -12;
    const auto channel = [step](int value) { return std::clamp(value + step, 0, 255); };
    const QColor rgb = window.toRgb();
    return QColor(channel(rgb.red()), channel(rgb.green()), channel(rgb.blue()));
}

void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QPalette& palette,
    QFont font, bool heading, bool selected)
{
    QColor background = palette.color(QPalette::Active, QPalette::Base);
    QColor text = palette.color(QPalette::Active, QPalette::Text);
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
    font.setBold(heading);
    const QRect area = option.rect.adjusted(4, 0, -2, 0);
    painter->save();
    painter->setFont(font);
    painter->setPen(text);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(font).elidedText(cell, Qt::ElideRight, area.width()));
    painter->restore();
}

} // namespace UI::StringGrid
