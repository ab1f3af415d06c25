#pragma once

#include "Operations.Views.DedicatedBase.h"

// Orders the shift report without payment forms ("#k"), resetting the shift
// counters or not, for the shift and cashier typed.
class TShiftReportView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TShiftReportView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TShiftReportView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    QLabel* const ReportTypeLabel;
    QComboBox* const ReportType;
    QLabel* const ShiftLabel;
    QLineEdit* const Shift;
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
