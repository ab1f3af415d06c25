#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.InvoiceOptions.h"

class QListWidget;
class QTabWidget;
class TDateTimeSelector;
class TPrintTextEditorFrame;

// The options of the invoice being printed ("@c"): copies, parties, paid
// flag, dates, texts, the print options and, in the 2017 version, the
// receiver label and additional information.
class TInvoiceOptionsView : public TSalesView
{
    Q_OBJECT
public:
    explicit TInvoiceOptionsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TInvoiceOptionsView"); }

    void AfterLoadState() override;

    void ProtocolChange();
    void ButtonSendClick();

    // The record as the view sends it; the two dates as the selectors hold
    // them, unchecked.
    TInvoiceOptionsParams Params() const;

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QTabWidget* const PageControl;
    QWidget* const TabGeneral;
    QWidget* const TabOptions;
    QWidget* const TabExtra;
    QLabel* const IdentifierTypeLabel;
    QComboBox* const IdentifierType;
    QLabel* const AdditionalCopyCountLabel;
    QLineEdit* const AdditionalCopyCount;
    QLabel* const BuyerOptionsLabel;
    QComboBox* const BuyerOptions;
    QLabel* const SellerOptionsLabel;
    QComboBox* const SellerOptions;
    QLabel* const PurchaserLabelOptionsLabel;
    QComboBox* const PurchaserLabelOptions;
    QLabel* const SaleDateLabel;
    QLabel* const PaymentDateLabel;
    QCheckBox* const PaymentDateAndForm;
    QLabel* const PaymentFormLabel;
    QLineEdit* const PaymentForm;
    QLabel* const CustomerLabel;
    QLineEdit* const Customer;
    QLabel* const SellerLabel;
    QLineEdit* const Seller;
    QLabel* const PaidLabel;
    QLineEdit* const Paid;
    QLabel* const SystemNumberLabel;
    QLineEdit* const SystemNumber;
    QLabel* const BuyerLabel;
    QLineEdit* const Buyer;
    QListWidget* const PrintingOptions;
    TPrintTextEditorFrame* const Editor;
    QPushButton* const ButtonSend;
    TDateTimeSelector* const SaleDate;
    TDateTimeSelector* const PaymentDate;

protected:
    void ArrangeControls() override;

private:
    void ArrangeGeneralPage();
};
