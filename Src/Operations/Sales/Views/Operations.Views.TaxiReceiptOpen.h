/*
 * Declares the view that starts a taxi receipt, whose receipt type and customer identifier type
 * decide which of its other controls are enabled.
 */
#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// Opens a taxi receipt, on-line with the trip's times and distance or
// off-line without them.
class TTaxiReceiptOpenView : public TSalesView
{
    Q_OBJECT
public:
    explicit TTaxiReceiptOpenView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTaxiReceiptOpenView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;
    void SaveState() override;
    void LoadState() override;

    // Call this and CustomerIdTypeChange after setting the matching combo from code, as the
    // connected signal reports only the user's choices.
    void ReceiptTypeChange();
    void CustomerIdTypeChange();
    void ButtonSendClick();

    TDateTimeSelector* TripBegin() const { return FTripBegin; }
    TDateTimeSelector* TripEnd() const { return FTripEnd; }

    // The declaration order is the initialisation order, so the trip labels must stay above the
    // selectors that are placed from them.
    QLabel* const ReceiptTypeLabel;
    QComboBox* const ReceiptType;
    QLabel* const LinesCountLabel;
    QLineEdit* const LinesCount;
    QLabel* const RegistrationNumberLabel;
    QLineEdit* const RegistrationNumber;
    QLabel* const TaxiNumberLabel;
    QLineEdit* const TaxiNumber;
    QLabel* const TripBeginLabel;
    QLabel* const TripEndLabel;
    QLabel* const DistanceLabel;
    QLineEdit* const Distance;
    QLabel* const AdditionalLinesLabel;
    QPlainTextEdit* const AdditionalLines;
    QLabel* const CustomerIdTypeLabel;
    QComboBox* const CustomerIdType;
    QLineEdit* const CustomerId;
    QCheckBox* const PLInNIP;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // Both are created with the view and the pointers stay the same for its lifetime.
    TDateTimeSelector* const FTripBegin;
    TDateTimeSelector* const FTripEnd;
};
