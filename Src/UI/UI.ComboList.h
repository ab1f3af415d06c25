#pragma once

class QComboBox;

namespace UI::ComboList {

// The list an editable combo box opens is as wide as the box only, so items
// longer than the box are cut in it: this keeps the list at least as wide as
// its widest item, also after the items change (a translation, say).
void FitListToItems(QComboBox* combo);

} // namespace UI::ComboList
