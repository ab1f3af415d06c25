#pragma once

#include <QTableWidget>

// A grid of texts with the index rules the views' state and files rely on:
// cells are addressed by absolute column and row, and the fixed rows and
// columns at the top and left are real cells (headings), shown shaded and
// not editable.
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

private:
    void ApplyFixedLook();

    int FFixedCols = 0;
    int FFixedRows = 0;
};
