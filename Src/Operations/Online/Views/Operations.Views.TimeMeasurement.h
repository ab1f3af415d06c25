#pragma once

#include "Operations.Views.DedicatedBase.h"

class TRadioGroup;

// Times single probes of the link (the ENQ or DLE status byte, or the cash
// state packet) a number of times and lists each time with the minimum,
// average and maximum. A probe that fails counts as one without an answer.
// The run is one busy action that processes events after every probe, so
// "Przerwij" stops it at the next one.
class TTimeMeasurementView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TTimeMeasurementView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTimeMeasurementView"); }

    void SetActionsEnabled(bool enabled) override;

    // One probe of the chosen kind: the whole milliseconds it took, or -1
    // when it failed.
    int ProbeOnce();
    void ButtonMeasureClick();
    void CancelButtonClick();

    TRadioGroup* const ProbeType;
    QLabel* const RepetitionsLabel;
    QLineEdit* const Repetitions;
    QLabel* const ResultsLabel;
    QPlainTextEdit* const Results;
    QPushButton* const ButtonMeasure;
    QPushButton* const CancelButton;

protected:
    void ArrangeControls() override;

private:
    bool FCancelled = false;
};
