#include "Operations.Views.GridRows.h"

#include "Operations.Views.h"
#include "Protocol.Commands.Fields.h"
#include "UI.StringGrid.h"

#include <algorithm>
#include <array>

namespace Operations::Views::GridRows {

namespace {

const QString RowsKey = QStringLiteral("GridRows");
const QLatin1Char Tab('\t');

struct TEdgeEscape
{
    QChar Character;
    QLatin1String Escaped;
};

const std::array<TEdgeEscape, 2> EdgeEscapes = { {
    { QLatin1Char('\t'), QLatin1String("<#$09>") },
    { QLatin1Char(' '), QLatin1String("<#$20>") },
} };

QString RowKey(int index)
{
    return QStringLiteral("GridRow") + QString::number(index);
}

const TEdgeEscape* EscapeOf(QChar c)
{
    for (const TEdgeEscape& escape : EdgeEscapes)
        if (escape.Character == c)
            return &escape;
    return nullptr;
}

// The escape that the text has at the position, if any.
const TEdgeEscape* EscapeAt(const QString& text, qsizetype pos)
{
    for (const TEdgeEscape& escape : EdgeEscapes)
        if (QStringView(text).mid(pos).startsWith(escape.Escaped))
            return &escape;
    return nullptr;
}

int DataRows(const TStringGrid& grid)
{
    return std::max(0, grid.RowCount() - grid.FixedRows());
}

} // namespace

bool HasName(const TStringGrid& grid, int row)
{
    return !Protocol::Commands::Fields::Trim(grid.Cells(0, row)).isEmpty();
}

bool HasAnyName(const TStringGrid& grid, int row)
{
    return !grid.Cells(0, row).isEmpty();
}

int RowsUpToLast(const TStringGrid& grid, const TRowTest& filled)
{
    for (int row = grid.RowCount() - 1; row >= grid.FixedRows(); --row)
        if (filled(grid, row))
            return row - grid.FixedRows() + 1;
    return 0;
}

void SaveGridRows(TOperationView& view, const TStringGrid& grid, int rowCount, int columnCount)
{
    TViewStateStore& store = view.StateStore();
    const QString section = view.StateSection();
    const int rows = std::clamp(rowCount, 0, DataRows(grid));
    store.WriteInteger(section, RowsKey, rows);
    for (int i = 0; i < rows; ++i) {
        QStringList cells;
        for (int col = 0; col < columnCount; ++col)
            cells << grid.Cells(col, grid.FixedRows() + i);
        store.WriteString(section, RowKey(i), EncodeRow(cells));
    }
    for (int i = rows; store.ValueExists(section, RowKey(i)); ++i)
        store.DeleteKey(section, RowKey(i));
}

int LoadGridRows(TOperationView& view, TStringGrid& grid)
{
    const TViewStateStore& store = view.StateStore();
    const QString section = view.StateSection();
    const int rows = std::clamp(store.ReadInteger(section, RowsKey, 0), 0, DataRows(grid));
    for (int i = 0; i < rows; ++i) {
        const QStringList cells = DecodeRow(store.ReadString(section, RowKey(i), QString()));
        for (int col = 0; col < cells.size() && col < grid.ColCount(); ++col)
            grid.SetCells(col, grid.FixedRows() + i, cells.at(col));
    }
    return rows;
}

QString EncodeRow(const QStringList& cells)
{
    const QString value = cells.join(Tab);
    qsizetype start = 0;
    while (start < value.size() && EscapeOf(value.at(start)))
        ++start;
    qsizetype end = value.size();
    while (end > start && EscapeOf(value.at(end - 1)))
        --end;
    QString encoded;
    for (qsizetype i = 0; i < start; ++i)
        encoded += EscapeOf(value.at(i))->Escaped;
    encoded += QStringView(value).mid(start, end - start);
    for (qsizetype i = end; i < value.size(); ++i)
        encoded += EscapeOf(value.at(i))->Escaped;
    return encoded;
}

QStringList DecodeRow(const QString& value)
{
    QString leading;
    qsizetype start = 0;
    while (const TEdgeEscape* escape = EscapeAt(value, start)) {
        leading += escape->Character;
        start += escape->Escaped.size();
    }
    QString trailing;
    qsizetype end = value.size();
    for (bool found = true; found;) {
        found = false;
        for (const TEdgeEscape& escape : EdgeEscapes)
            if (end - start >= escape.Escaped.size()
                && QStringView(value).mid(start, end - start).endsWith(escape.Escaped)) {
                trailing.prepend(escape.Character);
                end -= escape.Escaped.size();
                found = true;
                break;
            }
    }
    return (leading + value.mid(start, end - start) + trailing).split(Tab);
}

} // namespace Operations::Views::GridRows
