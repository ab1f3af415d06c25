#pragma once

class QObject;

namespace UI::LabelFit {

// Every label of the tree with a fixed size (no "AutoSize" property set) and
// a width above 0 grows to the height its text needs at its width: wrapped
// when word wrap is on, one line otherwise; an empty caption counts as one
// line. Labels never shrink. Nothing for a null root.
void FitLabels(QObject* root);

} // namespace UI::LabelFit
