#pragma once

#include "Operations.Views.DedicatedBase.h"

// Asks whether the next document's data go to the activity monitor, or
// orders that they do or do not.
class TForceESCPOSPrintoutView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TForceESCPOSPrintoutView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TForceESCPOSPrintoutView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    void TaskChange();
    void ButtonSendClick();
    void ButtonReadClick();

    QLabel* const TaskLabel;
    QComboBox* const Task;
    QLabel* const PrintActionLabel;
    QComboBox* const PrintAction;
    QLabel* const NextPrintoutStateLabel;
    QComboBox* const NextPrintoutState;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void UpdateEnabling();

    bool FActionsEnabled = false;
};
