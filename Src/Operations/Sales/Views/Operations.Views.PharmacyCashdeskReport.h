#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// The cash-desk report in the pharmacy format: the period, the cash desk and
// cashier, the receipt range, the gross and VAT amounts per tax rate in a
// grid (five or seven rates by version) and the cash block.
class TPharmacyCashdeskReportView : public TSalesView
{
    Q_OBJECT
public:
    explicit TPharmacyCashdeskReportView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPharmacyCashdeskReportView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;

    // Writes the chosen version's sample amounts over the grid, which is as
    // high as its rows, and puts the two boxes below it.
    void ProtocolVersionChange();
    void ButtonSendClick();

    TDateTimeSelector* FromDateAndTime() const { return FFromDateAndTime; }
    TDateTimeSelector* ToDateAndTime() const { return FToDateAndTime; }

    QLabel* ProtocolVersionLabel = nullptr;
    QComboBox* ProtocolVersion = nullptr;
    QLabel* FromDateAndTimeLabel = nullptr;
    QLabel* ToDateAndTimeLabel = nullptr;
    QLabel* CashDeskLabel = nullptr;
    QLineEdit* CashDesk = nullptr;
    QLabel* CashierLabel = nullptr;
    QLineEdit* Cashier = nullptr;
    QLabel* Receipt1Label = nullptr;
    QLineEdit* Receipt1 = nullptr;
    QLabel* Receipt2Label = nullptr;
    QLineEdit* Receipt2 = nullptr;
    QLabel* Cash1Label = nullptr;
    QLineEdit* Cash1 = nullptr;
    QLabel* Cash2Label = nullptr;
    QLineEdit* Cash2 = nullptr;
    QLabel* AdvancesLabel = nullptr;
    QLineEdit* Advances = nullptr;
    QLabel* AdvancesSignLabel = nullptr;
    QLineEdit* AdvancesSign = nullptr;
    QLabel* AmountsLabel = nullptr;
    TStringGrid* Amounts = nullptr;
    QCheckBox* SkipVATBlock = nullptr;
    QCheckBox* SkipCashBlock = nullptr;
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;

private:
    void PlaceBoxes();

    TDateTimeSelector* FFromDateAndTime = nullptr;
    TDateTimeSelector* FToDateAndTime = nullptr;
};
