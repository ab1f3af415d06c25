#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QWidget;

// What the device API, ECR-EFT and EFT payment views share: indexes read
// back from the printer, the texts of the lines they show, and controls
// enabled by the chosen action.
namespace Operations::Views::DeviceAPIControls {

// The selected item's text as the list shows it, or the fallback translated
// when nothing is selected.
QString SelectedTextOr(const QComboBox* combo, const char* fallback);

// The label translated, then the value.
QString Labelled(const char* label, const QString& value);

void EnableAll(const QList<QWidget*>& controls, bool enabled);

} // namespace Operations::Views::DeviceAPIControls
