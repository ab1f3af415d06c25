/*
 * Small helpers for views that show settings as translated lines of text and switch groups of
 * controls together.
 */
#include "Operations.Views.DeviceAPIControls.h"

#include "Translation.h"

#include <QComboBox>
#include <QWidget>

namespace Operations::Views::DeviceAPIControls {

QString SelectedTextOr(const QComboBox* combo, const char* fallback)
{
    const int index = combo->currentIndex();
    // With nothing selected the index is -1, which leads to the fallback.
    return index >= 0 && index < combo->count() ? combo->itemText(index) : Translate(fallback);
}

QString Labelled(const char* label, const QString& value)
{
    return Translate(label) + value;
}

void EnableAll(const QList<QWidget*>& controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace Operations::Views::DeviceAPIControls
