#pragma once

#include "Operations.Views.SalesView.h"

// One article sold as a whole receipt in a single command; shows the number
// of the printed receipt.
class TSingleLineReceiptView : public TSalesView
{
    Q_OBJECT
public:
    explicit TSingleLineReceiptView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSingleLineReceiptView"); }

    void ButtonSendClick();

    // The send button's width for its caption: the text plus 56, at least 120.
    int SendButtonWidth() const;

    QLabel* const PaymentTypeLabel;
    QComboBox* const PaymentType;
    QLabel* const ArticleNameLabel;
    QLineEdit* const ArticleName;
    QLabel* const PTULabel;
    QLineEdit* const PTU;
    QLabel* const QuantityLabel;
    QLineEdit* const Quantity;
    QLabel* const PriceLabel;
    QLineEdit* const Price;
    QLabel* const AmountLabel;
    QLineEdit* const Amount;
    QLabel* const PaymentAmountLabel;
    QLineEdit* const PaymentAmount;
    QLabel* const PaymentDescriptionLabel;
    QLineEdit* const PaymentDescription;
    QLabel* const ReceiptNumberLabel;
    QLineEdit* const ReceiptNumber;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
