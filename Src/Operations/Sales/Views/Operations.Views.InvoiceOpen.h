#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.InvoiceOpen.h"

class TDateTimeSelector;

// Opens an invoice: its kind, number, parties, copies, printout form and
// payment date. An invoice opened starts the line numbers of the receipt-line
// views again at 1.
class TInvoiceOpenView : public TSalesView
{
    Q_OBJECT
public:
    explicit TInvoiceOpenView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TInvoiceOpenView"); }

    void UsePaymentDateClick();
    void ButtonSendClick();

    // The record as the controls stand; the payment date as the selector
    // holds it.
    TInvoiceOpenParams Params() const;

    QLabel* const InvoiceTypeLabel;
    QComboBox* const InvoiceType;
    QLabel* const NumberLabel;
    QLineEdit* const Number;
    QCheckBox* const AddMargin;
    QCheckBox* const AddPlaceForSigns;
    QCheckBox* const UsePaymentDate;
    QCheckBox* const PLInNIP;
    QLabel* const AdditionalCopyCountLabel;
    QLineEdit* const AdditionalCopyCount;
    QLabel* const BuyerLabel;
    QLineEdit* const Buyer;
    QLabel* const NIPLabel;
    QLineEdit* const NIP;
    QLabel* const PaymentTypeLabel;
    QLineEdit* const PaymentType;
    QLabel* const CustomerLabel;
    QLineEdit* const Customer;
    QLabel* const SellerLabel;
    QLineEdit* const Seller;
    QLabel* const DescriptionLabel;
    QComboBox* const Description;
    QLabel* const SystemNumberLabel;
    QLineEdit* const SystemNumber;
    QLabel* const FormTypeLabel;
    QComboBox* const FormType;
    QLabel* const AdditionalLinesLabel;
    QPlainTextEdit* const AdditionalLines;
    QPushButton* const ButtonSend;
    TDateTimeSelector* const FPaymentDate;

protected:
    void ArrangeControls() override;
};
