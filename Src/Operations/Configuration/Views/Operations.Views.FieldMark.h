#pragma once

class QLineEdit;

// The hint colour of an edit whose text the printer would refuse: light red
// (255, 200, 200) while invalid, the normal window colour otherwise. Only a
// hint; nothing is blocked by it.
namespace Operations::Views::FieldMark {

void Mark(QLineEdit* edit, bool valid);
bool IsMarkedInvalid(const QLineEdit* edit);

} // namespace Operations::Views::FieldMark
