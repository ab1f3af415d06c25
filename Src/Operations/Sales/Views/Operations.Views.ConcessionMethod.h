/*
 * Declares a view that a task box switches between writing and reading one setting, each task with
 * its own button.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// Programs or reads how the printer computes a concession from its
// percentage.
class TConcessionMethodView : public TSalesView
{
    Q_OBJECT
public:
    // Positions in the Task box, to be kept in step with the constructor's list.
    static constexpr int ProgramTask = 0;
    static constexpr int ReadTask = 1;

    explicit TConcessionMethodView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TConcessionMethodView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    void TaskChange();
    void ButtonSendClick();
    void ButtonReadClick();

    QLabel* const TaskLabel;
    QComboBox* const Task;
    QLabel* const MethodLabel;
    QComboBox* const Method;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void UpdateEnabling();

    // False at first, so both buttons stay disabled until SetActionsEnabled(true).
    bool FActionsEnabled = false;
};
