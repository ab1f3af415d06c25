#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QStringList>

struct TEFTPaymentOrder;

// Through the printer, orders a payment on its EFT terminal or a check of
// the last transaction, aborts the payment being processed, and asks for
// the state of the current or the last transaction. The program never
// talks to the terminal itself; a refusal is the printer's.
class TEFTPaymentView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // Action indexes.
    static constexpr int CheckLastOrder = 0;
    static constexpr int PaymentOrder = 1;
    static constexpr int AbortOrder = 2;
    static constexpr int CurrentStateQuery = 3;
    static constexpr int LastStateQuery = 4;

    explicit TEFTPaymentView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEFTPaymentView"); }

    void AfterLoadState() override;
    // Kept for the buttons, which also follow the action.
    void SetActionsEnabled(bool enabled) override;

    void ActionTypeChange();
    // The order of the chosen action from the trimmed edits, unchecked.
    TEFTPaymentOrder GetOrder() const;
    void ButtonSendClick();
    // The memo changes only after a read that succeeded.
    void ButtonReadClick();

    QLabel* const ActionLabel;
    QComboBox* const ActionType;
    QLabel* const TransactionIdLabel;
    QLineEdit* const TransactionId;
    QLabel* const GrossAmountLabel;
    QLineEdit* const GrossAmount;
    QLabel* const NetAmountLabel;
    QLineEdit* const NetAmount;
    QLabel* const VATAmountLabel;
    QLineEdit* const VATAmount;
    QLabel* const CashbackAmountLabel;
    QLineEdit* const CashbackAmount;
    QLabel* const CashbackLimitLabel;
    QLineEdit* const CashbackLimit;
    QLabel* const CurrencyCodeLabel;
    QLineEdit* const CurrencyCode;
    QLabel* const AdditionalDataLabel;
    QLineEdit* const AdditionalData;
    QLabel* const DataReadLabel;
    QPlainTextEdit* const DataRead;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void UpdateButtons();

    bool FActionsEnabled = true;
};
