/*
 * Stores a memo's text as a line count and one key per line, and joins it again on load. The count
 * alone decides how many line keys are read, so keys left by a longer text do no harm.
 */
#include "Operations.Views.MemoLines.h"

#include "Operations.Views.h"

#include <QPlainTextEdit>

namespace Operations::Views::MemoLines {

QStringList LinesOf(const QPlainTextEdit& memo)
{
    const QString text = memo.toPlainText();
    // Splitting an empty text would give one empty line, hence the check.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void SaveMemoLines(TOperationView& view, const QPlainTextEdit& memo, const QString& countKey, const QString& linePrefix)
{
    const QString section = view.StateSection();
    TViewStateStore& store = view.StateStore();
    const QStringList lines = LinesOf(memo);
    store.WriteInteger(section, countKey, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        store.WriteString(section, linePrefix + QString::number(i), lines[i]);
}

void LoadMemoLines(TOperationView& view, QPlainTextEdit& memo, const QString& countKey, const QString& linePrefix)
{
    const QString section = view.StateSection();
    const TViewStateStore& store = view.StateStore();
    // -1 marks a missing or unreadable count and keeps it apart from a stored 0.
    const int count = store.ReadInteger(section, countKey, -1);
    if (count < 0)
        return;
    QStringList lines;
    for (int i = 0; i < qMin(count, MaxLines); ++i)
        lines << store.ReadString(section, linePrefix + QString::number(i), QString());
    memo.setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace Operations::Views::MemoLines
