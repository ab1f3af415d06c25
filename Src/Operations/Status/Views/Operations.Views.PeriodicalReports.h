#pragma once

#include "Operations.Views.DedicatedBase.h"

class TDateTimeSelector;

// Orders a periodical report from the fiscal memory over a range of daily
// reports, by dates or by numbers, in either of the printer's two command
// dialects; the lists offer what the chosen dialect supports.
class TPeriodicalReportsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TPeriodicalReportsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPeriodicalReportsView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void ProtocolVersionChange();
    void RangeTypeChange();
    void ButtonSendClick();

    QLabel* const ProtocolVersionLabel;
    QComboBox* const ProtocolVersion;
    QLabel* const ReportTypeLabel;
    QComboBox* const ReportType;
    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    QLineEdit* const FromNumber;
    QLineEdit* const ToNumber;
    TDateTimeSelector* const FromDate;
    TDateTimeSelector* const ToDate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
