#pragma once

#include "Operations.Views.DedicatedBase.h"

class TDateTimeSelector;

// Orders the daily report "#r", confirmed on the printer's keyboard or sent
// with its date. The date chosen stays for the rest of the program's run.
class TDailyReportView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TDailyReportView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDailyReportView"); }

    void AfterLoadState() override;
    void Activate() override;
    void SaveState() override;
    void SetActionsEnabled(bool enabled) override;

    void CommandTypeChange();
    void ButtonSendClick();

    QLabel* const CommandTypeLabel;
    QComboBox* const CommandType;
    TDateTimeSelector* const FReportDate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
