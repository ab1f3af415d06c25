#pragma once

#include <QString>

class TOperationView;

// The grid keys of the report views, which keep cells one key each in the
// view's own section. The settings file drops the blanks at either end of a
// value, and a goods name is matched with its blanks, so cell texts keep
// them as "<#$20>"; values without the escape read as they always did.
namespace Operations::Views::ReportGridState {

void WriteCell(TOperationView& view, const QString& key, const QString& text);
// The cell's text, or fallback when the key is missing.
QString ReadCell(TOperationView& view, const QString& key, const QString& fallback);

} // namespace Operations::Views::ReportGridState
