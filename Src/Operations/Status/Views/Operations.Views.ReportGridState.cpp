/*
 * Stores grid cells in the view's own state section, escaping the text on writing and unescaping
 * it on reading.
 */
#include "Operations.Views.ReportGridState.h"

#include "Common.EdgeBlanks.h"
#include "Operations.Views.h"

namespace Operations::Views::ReportGridState {

void WriteCell(TOperationView& view, const QString& key, const QString& text)
{
    view.StateStore().WriteString(view.StateSection(), key, Common::EdgeBlanks::Escape(text));
}

QString ReadCell(TOperationView& view, const QString& key, const QString& fallback)
{
    const TViewStateStore& store = view.StateStore();
    // Tells a missing key from a stored empty text: the first gives the fallback, the second an
    // empty cell.
    if (!store.ValueExists(view.StateSection(), key))
        return fallback;
    return Common::EdgeBlanks::Unescape(store.ReadString(view.StateSection(), key, QString()));
}

} // namespace Operations::Views::ReportGridState
