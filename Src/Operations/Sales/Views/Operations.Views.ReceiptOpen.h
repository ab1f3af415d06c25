#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.ReceiptOpen.h"

// Opens a receipt: the protocol variant, the receipt kind, the customer
// identifier and the header lines. A receipt opened starts the line numbers
// of the receipt-line views again at 1.
class TReceiptOpenView : public TSalesView
{
    Q_OBJECT
public:
    explicit TReceiptOpenView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReceiptOpenView"); }

    void AfterLoadState() override;

    void ProtocolChange();
    void ReceiptTypeChange();
    void CustomerIdTypeChange();
    void ButtonSendClick();

    // The record as the controls stand, enabled or not.
    TReceiptOpenParams Params() const;

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const LinesCountLabel;
    QLineEdit* const LinesCount;
    QLabel* const ReceiptTypeLabel;
    QComboBox* const ReceiptType;
    QLabel* const CustomerIdLabel;
    QComboBox* const CustomerIdType;
    QCheckBox* const PLInNIP;
    QLineEdit* const CustomerId;
    QLabel* const AdditionalLinesLabel;
    QPlainTextEdit* const AdditionalLines;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // The kind list for the variant (return kinds only for the Macedonian
    // one), keeping the selection when it still exists; then the enabling.
    void UpdateControls();
    void UpdateCustomerId();

    bool FUpdating = false;
};
