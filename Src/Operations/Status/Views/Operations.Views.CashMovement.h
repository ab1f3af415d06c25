#pragma once

#include "Operations.Views.DeviceForm.h"

// Pays cash into the drawer ("#i") or out of it ("#d"): one form, two
// commands, differing only in title, one item text, one caption and the
// command.
class TCashMovementView : public TDeviceFormView
{
    Q_OBJECT
public:
    void AfterLoadState() override;

    // The currency is asked for payment form 7 only.
    void PaymentFormChange();
    void UseConfirmationClick();
    void UsePayerClick();
    // An empty amount sends nothing, without a word; a text whose edit is
    // disabled is never sent.
    void ButtonSendClick();

    QLabel* const PaymentFormLabel;
    QComboBox* const PaymentForm;
    QLabel* const AmountLabel;
    QLineEdit* const Amount;
    QLabel* const CurrencyLabel;
    QLineEdit* const Currency;
    QCheckBox* const SignaturePlace;
    QCheckBox* const UseConfirmation;
    QLineEdit* const ConfirmationNumber;
    QCheckBox* const UsePayer;
    QLineEdit* const PayerName;
    QPushButton* const ButtonSend;

protected:
    TCashMovementView(QWidget* owner, bool cashIn);
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeColumns();

    const bool FCashIn;
};

// Cash paid in.
class TCashContributionView : public TCashMovementView
{
    Q_OBJECT
public:
    explicit TCashContributionView(QWidget* owner = nullptr)
        : TCashMovementView(owner, true)
    {
    }
    QString ClassName() const override { return QStringLiteral("TCashContributionView"); }
};

// Cash paid out.
class TCashDisbursementView : public TCashMovementView
{
    Q_OBJECT
public:
    explicit TCashDisbursementView(QWidget* owner = nullptr)
        : TCashMovementView(owner, false)
    {
    }
    QString ClassName() const override { return QStringLiteral("TCashDisbursementView"); }
};
