#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// Has the printer verify an invoice: opens the verification, sends the items
// to the first row without a name and ends with the invoice's data ("$j").
class TInvoiceVerificationView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DataRowCount = 100;

    explicit TInvoiceVerificationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TInvoiceVerificationView"); }

    void SaveState() override;
    void LoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void ButtonSendClick();

    QLabel* const DateAndTimeLabel;
    QLabel* const CodeLabel;
    QLineEdit* const Code;
    QLabel* const UniqueIdLabel;
    QLineEdit* const UniqueId;
    QLabel* const InvoiceNumberLabel;
    QLineEdit* const InvoiceNumber;
    QLabel* const PTUAmountLabel;
    QLineEdit* const PTUAmount;
    QLabel* const SaleAmountLabel;
    QLineEdit* const SaleAmount;
    QLabel* const InvoiceItemsLabel;
    TStringGrid* const InvoiceItems;
    QPushButton* const ButtonSend;
    TDateTimeSelector* const FDateAndTime;

protected:
    void ArrangeControls() override;
};
