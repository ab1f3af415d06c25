/*
 * Declares the view that ends a taxi receipt, with its controls open to callers as constant
 * pointers and its two trip selectors reachable through getters.
 */
#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// Closes a taxi receipt with its payment, total, discount or surcharge and
// the trip's times and distance.
class TTaxiReceiptCloseView : public TSalesView
{
    Q_OBJECT
public:
    explicit TTaxiReceiptCloseView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTaxiReceiptCloseView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;
    void SaveState() override;
    void LoadState() override;

    // After choosing a DiscountType from code, call this to refresh the caption and the Discount
    // field.
    void DiscountTypeChange();
    void ButtonSendClick();

    TDateTimeSelector* TripBegin() const { return FTripBegin; }
    TDateTimeSelector* TripEnd() const { return FTripEnd; }

    // Members are initialised in the order declared here, whatever the constructor's list says.
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const DiscountLabel;
    QLineEdit* const Discount;
    QLabel* const TotalLabel;
    QLineEdit* const Total;
    QLabel* const CashLabel;
    QLineEdit* const Cash;
    QLabel* const SystemNumberLabel;
    QLineEdit* const SystemNumber;
    QLabel* const DistanceLabel;
    QLineEdit* const Distance;
    QLabel* const TripBeginLabel;
    QLabel* const TripEndLabel;
    QLabel* const AdditionalLinesLabel;
    QPlainTextEdit* const AdditionalLines;
    QCheckBox* const NonFiscalPartAvailable;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // These stay below the labels: each selector is placed from its label's position, so the label
    // must already exist.
    TDateTimeSelector* const FTripBegin;
    TDateTimeSelector* const FTripEnd;
};
