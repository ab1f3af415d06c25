/*
 * Declares the view that cancels a taxi receipt, with its input fields and a single send action.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// Cancels a taxi receipt, naming the trip's time and distance.
class TTaxiReceiptCancelView : public TSalesView
{
    Q_OBJECT
public:
    explicit TTaxiReceiptCancelView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTaxiReceiptCancelView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    // The control pointers are const and set in the constructor's initializer list, in the order
    // declared here; keep both lists in step.
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QLabel* const SystemNumberLabel;
    QLineEdit* const SystemNumber;
    QLabel* const TripTimeLabel;
    QLineEdit* const TripTime;
    QLabel* const DistanceLabel;
    QLineEdit* const Distance;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
