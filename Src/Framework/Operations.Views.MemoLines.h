#pragma once

#include <QStringList>

class QPlainTextEdit;
class TOperationView;

// A memo's lines kept in the view's state section: "Linie" holds their
// number and "Linia" + i (counted from 0) each line, unless a view names
// other keys.
namespace Operations::Views::MemoLines {

// More lines than this are never read back, whatever "Linie" says.
constexpr int MaxLines = 10000;

// The memo's lines; none for an empty memo.
QStringList LinesOf(const QPlainTextEdit& memo);

void SaveMemoLines(TOperationView& view, const QPlainTextEdit& memo, const QString& countKey = QStringLiteral("Linie"),
    const QString& linePrefix = QStringLiteral("Linia"));
// Without "Linie" the memo keeps what it holds; 0 clears it; otherwise it
// gets that many lines (at most MaxLines), a missing "Linia" key as an empty
// line.
void LoadMemoLines(TOperationView& view, QPlainTextEdit& memo, const QString& countKey = QStringLiteral("Linie"),
    const QString& linePrefix = QStringLiteral("Linia"));

} // namespace Operations::Views::MemoLines
