#pragma once

#include "Operations.Views.SalesView.h"

class TRadioGroup;

// The receipt of a card payment through an EFT terminal: the sale receipt
// (operation 31) and the credit receipt (operation 32) share this view and
// its state section.
class TEFTReceiptView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int CreditOperation = 32;

    explicit TEFTReceiptView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEFTReceiptView"); }

    // The title follows the operation.
    void Activate() override;
    void ButtonSendClick();

    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const ReceiptLabel;
    QLineEdit* const Receipt;
    QLabel* const CustomerLabel;
    QLineEdit* const Customer;
    QLabel* const TIDLabel;
    QLineEdit* const TID;
    QLabel* const CardNameLabel;
    QLineEdit* const CardName;
    QLabel* const CardNumberLabel;
    QLineEdit* const CardNumber;
    QLabel* const YearLabel;
    QLineEdit* const Year;
    QLabel* const MonthLabel;
    QLineEdit* const Month;
    QLabel* const AuthorizationCodeLabel;
    QLineEdit* const AuthorizationCode;
    QLabel* const AmountLabel;
    QLineEdit* const Amount;
    TRadioGroup* const PrintingMode;
    QCheckBox* const PrintInformations;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
