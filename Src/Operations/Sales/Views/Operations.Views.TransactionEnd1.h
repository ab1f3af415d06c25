#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.TransactionEnd1.h"

class QListWidget;

// Accepts the open receipt, pharmacy receipt or invoice without payment
// forms, in five protocol variants.
class TTransactionEnd1View : public TSalesView
{
    Q_OBJECT
public:
    explicit TTransactionEnd1View(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTransactionEnd1View"); }

    void AfterLoadState() override;

    void ProtocolChange();
    void DiscountTypeChange();
    void SendFooterLinesClick();
    // Of the invoice options, each block choice excludes its partner.
    void OptionsClickCheck(int index);
    void ButtonSendClick();

    // The record as the view sends it.
    TTransactionEnd1Params Params() const;

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const CashierCodeLabel;
    QLineEdit* const CashierCode;
    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const DiscountLabel;
    QLineEdit* const Discount;
    QLabel* const TotalLabel;
    QLineEdit* const Total;
    QLabel* const CashLabel;
    QLineEdit* const Cash;
    QLabel* const Cash2Label;
    QLineEdit* const Cash2;
    QLabel* const ChargeLabel;
    QLineEdit* const Charge;
    QLabel* const EndTypeLabel;
    QComboBox* const EndType;
    QLabel* const PayInLabel;
    QLineEdit* const PayIn;
    QLabel* const BuyerLabel;
    QLineEdit* const Buyer;
    QLabel* const SellerLabel;
    QLineEdit* const Seller;
    QCheckBox* const SendFooterLines;
    QPlainTextEdit* const FooterLines;
    QLabel* const OptionsLabel;
    QListWidget* const Options;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // The enabling of the variant; choosing the invoice variant also resets
    // the discount kind, which a loaded state keeps.
    void UpdateControls(bool variantChosen);
    void FillOptions();
    bool OptionChecked(int index) const;
    // The text of an edit that is enabled, else empty.
    static QString EnabledText(const QLineEdit* edit);
};
