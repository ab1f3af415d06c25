#pragma once

#include "Operations.Views.DedicatedBase.h"

class QTabWidget;

// Reads the printer's last receipt: the summary, every item, deposit and
// payment form, and (unless skipped) the EFT data and cashback amount, each
// on its own tab.
class TLastReceiptView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TLastReceiptView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TLastReceiptView"); }

    void SetActionsEnabled(bool enabled) override;
    // A failure of the summary or a list shows nothing of the read.
    void ButtonReadClick();
    // The memo of the active tab to the clipboard.
    void ButtonCopyClick();

    QLabel* const SummaryVersionLabel;
    QComboBox* const SummaryVersion;
    QLabel* const LineVersionLabel;
    QComboBox* const LineVersion;
    QTabWidget* const Receipt;
    QPlainTextEdit* const SummaryMemo;
    QPlainTextEdit* const LinesMemo;
    QPlainTextEdit* const DepositsMemo;
    QPlainTextEdit* const PaymentFormsMemo;
    QPlainTextEdit* const EFTMemo;
    QCheckBox* const SkipEFTCheck;
    QPushButton* const ButtonCopy;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
