#pragma once

#include "Operations.Views.DedicatedBase.h"

// Fires a number of DLE and/or ENQ status queries, or prints a non-fiscal
// printout line by line, and shows how many passes were done and the
// average time of one. A failed status query counts like a good one; a
// failed printout command ends the test. The run is one busy action that
// processes events after every pass, so "Przerwij" stops it at the next one.
class TDLEENQTestView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    enum TTestType
    {
        ttDleAndEnq,
        ttDle,
        ttEnq,
        ttPrintout,
    };

    explicit TDLEENQTestView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDLEENQTestView"); }

    void SetActionsEnabled(bool enabled) override;

    // The labels of the counts follow the test type; restoring a type does
    // not run it.
    void TestTypeChange();
    void ShowProgress(int done, qint64 elapsedMs);
    void RunStatusTest(int count);
    void RunPrintoutTest(int count);
    void ButtonTestClick();
    void CancelButtonClick();

    QLabel* const TestTypeLabel;
    QComboBox* const TestType;
    QLabel* const CountLabel;
    QLineEdit* const Count;
    QLabel* const DoneLabel;
    QLineEdit* const Done;
    QLabel* const SpeedLabel;
    QLineEdit* const Speed;
    QPushButton* const ButtonTest;
    QPushButton* const CancelButton;

protected:
    void ArrangeControls() override;

private:
    bool FCancelled = false;
};
