/*
 * Declares an input form whose edits, check boxes and combo boxes are gathered by Params into one
 * TTransactionEnd2Params record. The control pointers are public and const, so other code can read
 * or fill the controls but cannot point the view at different ones. ControlChange and
 * ButtonSendClick are plain public methods, so they can be called directly as well as from
 * signals.
 */
#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.TransactionEnd2.h"

// Accepts the open receipt with up to four payment forms ("$x"), deposits,
// change and footer lines, in three protocol variants.
class TTransactionEnd2View : public TSalesView
{
    Q_OBJECT
public:
    explicit TTransactionEnd2View(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTransactionEnd2View"); }

    void AfterLoadState() override;

    void ControlChange();
    void ButtonSendClick();

    // The record as the view sends it.
    TTransactionEnd2Params Params() const;

    // Const members are bound in the constructor's initialiser list and follow this declaration
    // order, whatever order the list is written in. A control that needs another one must be
    // declared after it.
    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const TotalLabel;
    QLineEdit* const Total;
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const DiscountLabel;
    QLineEdit* const Discount;
    QLabel* const PaymentFormsLabel;
    QLabel* const AmountHeader;
    QLabel* const NameHeader;
    QLabel* const CurrencyHeader;
    // Cash is paired with two edits, while card, cheque and voucher each have an amount, a name
    // and a currency.
    QCheckBox* const UseCash;
    QLineEdit* const Cash;
    QLineEdit* const Cash2;
    QCheckBox* const UseCard;
    QLineEdit* const Card;
    QLineEdit* const CardName;
    QLineEdit* const CardCurrency;
    QCheckBox* const UseCheque;
    QLineEdit* const Cheque;
    QLineEdit* const ChequeName;
    QLineEdit* const ChequeCurrency;
    QCheckBox* const UseVoucher;
    QLineEdit* const Voucher;
    QLineEdit* const VoucherName;
    QLineEdit* const VoucherCurrency;
    QCheckBox* const UseChange;
    QLineEdit* const Change;
    QCheckBox* const UseDepositsIn;
    QLineEdit* const DepositsIn;
    QCheckBox* const UseDepositsOut;
    QLineEdit* const DepositsOut;
    QLabel* const EndTypeLabel;
    QComboBox* const EndType;
    QCheckBox* const ShortEnd;
    QCheckBox* const UseLines;
    QPlainTextEdit* const Lines;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
