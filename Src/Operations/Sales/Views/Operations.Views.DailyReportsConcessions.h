#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// Chooses a range of daily reports, by dates or by numbers, and reads the
// concession values kept in them block by block.
class TDailyReportsConcessionsView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int ByDates = 0;
    // "116#s" is asked at most this often in one read.
    static constexpr int MaxBlockRequests = 10000;

    explicit TDailyReportsConcessionsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDailyReportsConcessionsView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    void RangeTypeChange();
    void ButtonReadClick();

    TDateTimeSelector* FromDate() const { return FFromDate; }
    TDateTimeSelector* ToDate() const { return FToDate; }

    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    QLineEdit* const FromNumber;
    QLabel* const ToLabel;
    QLineEdit* const ToNumber;
    QLabel* const DataLabel;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    TDateTimeSelector* const FFromDate;
    TDateTimeSelector* const FToDate;
};
