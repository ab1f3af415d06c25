/*
 * Declares the view that picks a report type, a range of days, a cashier and a cash desk for one
 * report command.
 */
#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// Orders one of the five ticket reports for a range of days.
class TTicketReportsView : public TSalesView
{
    Q_OBJECT
public:
    explicit TTicketReportsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTicketReportsView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    TDateTimeSelector* FromDate() const { return FFromDate; }
    TDateTimeSelector* ToDate() const { return FToDate; }

    QLabel* const ReportTypeLabel;
    QComboBox* const ReportType;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // Created by the constructor and reachable from outside through FromDate and ToDate; the
    // pointers are fixed, while the chosen days may change.
    TDateTimeSelector* const FFromDate;
    TDateTimeSelector* const FToDate;
};
