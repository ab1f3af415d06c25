#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.PaymentForms.h"

class TGridCellCombo;

// Reports or cancels one payment form with authorisation: currency, exchange
// rate, EFT terminal, cashback.
class TPaymentFormsAuthView : public TSalesView
{
    Q_OBJECT
public:
    explicit TPaymentFormsAuthView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPaymentFormsAuthView"); }

    void AfterLoadState() override;

    void ControlChange();
    void ButtonSendClick();

    TPaymentFormAuthParams Params() const;

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const PaymentTypeLabel;
    QComboBox* const PaymentType;
    QLabel* const OperationLabel;
    QComboBox* const Operation;
    QLabel* const ValueTypeLabel;
    QComboBox* const ValueType;
    QLabel* const AmountLabel;
    QLineEdit* const Amount;
    QLabel* const CurrencyNameLabel;
    QLineEdit* const CurrencyName;
    QLabel* const ExchangeRatePrecisionLabel;
    QComboBox* const ExchangeRatePrecision;
    QLabel* const ExchangeRateLabel;
    QLineEdit* const ExchangeRate;
    QLabel* const CurrencyAmountLabel;
    QLineEdit* const CurrencyAmount;
    QLabel* const EFTLabel;
    QComboBox* const EFT;
    QLabel* const CashbackAmountLabel;
    QLineEdit* const CashbackAmount;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    bool IsCurrency() const;
    bool IsCard() const;

    bool FUpdating = false;
};

// Reports or cancels a grid of up to 32 payment forms, one "$b" per row with
// a type; sums the amounts.
class TPaymentFormsView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DataRowCount = 32;
    static constexpr int ChangeColumn = 6;
    static constexpr int PrecisionColumn = 7;

    explicit TPaymentFormsView(QWidget* owner = nullptr);
    ~TPaymentFormsView() override;
    QString ClassName() const override { return QStringLiteral("TPaymentFormsView"); }

    void AfterLoadState() override;
    // Only the send button follows; the sum works offline.
    void SetActionsEnabled(bool enabled) override;

    void ControlChange();
    void ButtonSendClick();
    void ButtonSumClick();
    // A click in a check column toggles it between empty and "✓".
    void PaymentFormsCellClick(int row, int column);

    // 1 cash, 2 currency, 0 any other type, by the row's type text as it now
    // reads (translated).
    int RowKind(int row) const;
    TGridCellCombo* TypeEditor() const { return FTypeEditor; }

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const OperationLabel;
    QComboBox* const Operation;
    QComboBox* const PaymentType;
    TStringGrid* const PaymentForms;
    QLabel* const TotalLabel;
    QLabel* const RestLabel;
    QPushButton* const ButtonSum;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    TGridCellCombo* const FTypeEditor;
    bool FUpdating = false;
};
