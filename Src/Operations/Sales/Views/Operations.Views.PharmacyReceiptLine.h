#pragma once

#include "Operations.Views.SalesView.h"

// Sends the lines of an open pharmacy receipt from a grid, numbered from a
// start number that advances with each send.
class TPharmacyReceiptLineView : public TSalesView
{
    Q_OBJECT
public:
    explicit TPharmacyReceiptLineView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPharmacyReceiptLineView"); }

    void AfterLoadState() override;
    void SaveState() override;
    void LoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void ProtocolChange();
    void ButtonClearClick();
    void ButtonSendClick();

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const LineNumberLabel;
    QLineEdit* const LineNumber;
    QLabel* const LinesLabel;
    TStringGrid* const Lines;
    QPushButton* const ButtonClear;
    QCheckBox* const ClearLinesAfterSend;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    void LayOutColumns();
};
