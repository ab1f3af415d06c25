/*
 * Keeps the printout form's cells in one flat array and turns its numbered rows into protocol
 * lines. GridLines takes the rows whose number cell holds a whole number, copies their arguments
 * and packs their attribute cells into a bit word. Attributes are read by exact comparison with
 * the set mark, so cells filled from elsewhere go through NormalizeAttributeCells first.
 */
#include "Documents.NonFiscalPrintoutsGrid.h"

#include <limits>

namespace Documents::NonFiscalPrintoutsGrid {

QString SetMarkText()
{
    return QString(QChar(SetMark));
}

QString ClearMarkText()
{
    return QString(QChar(ClearMark));
}

TPrintoutGrid::TPrintoutGrid()
    : FCells(size_t(ColumnCount) * RowCount)
{
}

QString TPrintoutGrid::Cell(int column, int row) const
{
    // Positions outside the grid read as empty, and SetCell ignores them, so callers need no range
    // checks of their own.
    if (column < 0 || column >= ColumnCount || row < 0 || row >= RowCount)
        return QString();
    // Cells lie row after row; SetCell has to use the same formula.
    return FCells[size_t(row) * ColumnCount + column];
}

void TPrintoutGrid::SetCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= ColumnCount || row < 0 || row >= RowCount)
        return;
    FCells[size_t(row) * ColumnCount + column] = text;
}

// Accepts an optional sign and decimal digits only, no blanks. The value is written only on
// success, and the pointer may be null.
bool IsWholeNumber(const QString& text, qint32* value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return false;
    qint64 magnitude = 0;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not. Testing
    // after every digit also keeps long input from overflowing the 64-bit sum.
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min()) : std::numeric_limits<qint32>::max();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return false;
    }
    if (value)
        *value = qint32(negative ? -magnitude : magnitude);
    return true;
}

bool IsLineNumber(const QString& cell)
{
    return IsWholeNumber(cell.trimmed());
}

// Stricter than IsLineNumber: the text is not trimmed and negatives are refused, so " 5" and "-5"
// pass there but not here.
bool IsExportLineNumber(const QString& cell)
{
    qint32 value = 0;
    return IsWholeNumber(cell, &value) && value >= 0;
}

bool IsLineRow(const TPrintoutGrid& grid, int row)
{
    return row >= FirstLineRow && row <= LastLineRow && IsLineNumber(grid.Cell(NumberColumn, row));
}

bool AttributeSet(const TPrintoutGrid& grid, int row, int attribute)
{
    return grid.Cell(FirstAttributeColumn + attribute, row) == SetMarkText();
}

QList<TNonFiscalLine> GridLines(const TPrintoutGrid& grid)
{
    using namespace Protocol::Commands::NonFiscalPrintouts;
    QList<TNonFiscalLine> lines;
    for (int row = FirstLineRow; row <= LastLineRow; ++row) {
        if (!IsLineRow(grid, row))
            continue;
        TNonFiscalLine line;
        line.Number = grid.Cell(NumberColumn, row).trimmed();
        // Empty arguments are added too, so that later ones keep their position.
        for (int a = 0; a < ArgumentCount; ++a)
            line.Args << grid.Cell(FirstArgumentColumn + a, row);
        // Attribute i becomes bit i: attributes 0 and 3 set give 1 + 8 = 9.
        quint16 word = 0;
        for (int i = 0; i < AttributeCount; ++i)
            if (AttributeSet(grid, row, i))
                word |= quint16(1u << i);
        line.Attrs = AttributesFromWord(word);
        lines << line;
    }
    return lines;
}

bool NeedsLineWidth(const QList<TNonFiscalLine>& lines)
{
    for (const TNonFiscalLine& line : lines)
        if (line.Attrs.Right && line.Attrs.QuadWidth && (line.Attrs.Bold || line.Attrs.Large))
            return true;
    return false;
}

// Attribute cells get the clear mark instead of an empty text; rows outside the line range stay as
// they are.
void ClearLines(TPrintoutGrid& grid)
{
    for (int row = FirstLineRow; row <= LastLineRow; ++row) {
        for (int column = 0; column < FirstAttributeColumn; ++column)
            grid.SetCell(column, row, QString());
        for (int i = 0; i < AttributeCount; ++i)
            grid.SetCell(FirstAttributeColumn + i, row, ClearMarkText());
    }
}

void NormalizeAttributeCells(TPrintoutGrid& grid)
{
    for (int row = FirstLineRow; row <= LastLineRow; ++row)
        for (int i = 0; i < AttributeCount; ++i) {
            const QString mark = grid.Cell(FirstAttributeColumn + i, row).trimmed();
            // Any text other than blanks or the clear mark counts as set, so "x" becomes the set
            // mark.
            const bool set = !mark.isEmpty() && mark != ClearMarkText();
            grid.SetCell(FirstAttributeColumn + i, row, set ? SetMarkText() : ClearMarkText());
        }
}

} // namespace Documents::NonFiscalPrintoutsGrid
