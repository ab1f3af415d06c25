#pragma once

#include "Operations.Views.DedicatedBase.h"

class QListWidget;
class QListWidgetItem;
class TDateTimeSelector;

// Orders the printed report of recorded events ("$o") over a range of
// daily-report numbers, dates or dates with times, detailed or summed up,
// or the software cash register's report, for the kinds of event chosen.
class TEventsReportView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int SoftwareReport = 2;
    static constexpr int RangeByTime = 2;

    explicit TEventsReportView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEventsReportView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void ReportTypeChange();
    void RangeTypeChange();
    void OptionsClickCheck(QListWidgetItem* item);
    void ButtonSendClick();

    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    QLineEdit* const FromNumber;
    QLineEdit* const ToNumber;
    TDateTimeSelector* const FromDate;
    TDateTimeSelector* const ToDate;
    TDateTimeSelector* const FromDateTime;
    TDateTimeSelector* const ToDateTime;
    QLabel* const ReportTypeLabel;
    QComboBox* const ReportType;
    QLabel* const OptionsLabel;
    QListWidget* const Options;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    void LayOutFields();

    bool FUpdating = false;
};
