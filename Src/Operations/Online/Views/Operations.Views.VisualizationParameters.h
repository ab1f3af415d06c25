#pragma once

#include "Operations.Views.DedicatedBase.h"

// The compression of the PNG picture the printer makes of an e-document:
// the zlib strategy and level and the libpng filter, sent and read back.
// Each item is the printer's number, " - " and the constant's name; only the
// number goes to the printer.
class TVisualizationParametersView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TVisualizationParametersView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TVisualizationParametersView"); }

    void SetActionsEnabled(bool enabled) override;

    void ButtonSendClick();
    // An answered number no item carries leaves its list without a
    // selection, and the next send sends that field empty.
    void ButtonReadClick();

    QLabel* const StrategyLabel;
    QComboBox* const Strategy;
    QLabel* const CompressionLevelLabel;
    QComboBox* const CompressionLevel;
    QLabel* const FilteringLabel;
    QComboBox* const Filtering;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};

namespace Operations::Views::VisualizationParameters {

// The selected item's text up to the first " - " (the whole text without
// one), trimmed; empty without a selection.
QString ComboValue(const QComboBox* combo);

// Selects the first item whose ComboValue equals the value trimmed (case
// and all); without one the list is left without a selection.
void SelectComboValue(QComboBox* combo, const QString& value);

} // namespace Operations::Views::VisualizationParameters
