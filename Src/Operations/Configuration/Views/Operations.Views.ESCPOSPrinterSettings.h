#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <array>

class QListWidget;

// The activity monitor's settings: whether and how the printer passes its
// documents' data in packets, and which kinds of documents; written and read
// back. "Wszystko" and the single kinds exclude each other.
class TESCPOSPrinterSettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TESCPOSPrinterSettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TESCPOSPrinterSettingsView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;

    void ButtonSendClick();
    void ButtonReadClick();
    void DocumentsClickCheck();

    QLabel* const ModeLabel;
    QComboBox* const Mode;
    QLabel* const ConfirmationsLabel;
    QComboBox* const Confirmations;
    QLabel* const ConfirmationTimeoutLabel;
    QLineEdit* const ConfirmationTimeout;
    QLabel* const RetransmissionCountLabel;
    QLineEdit* const RetransmissionCount;
    QLabel* const DelayAfterConfirmationTimeoutLabel;
    QLineEdit* const DelayAfterConfirmationTimeout;
    QLabel* const DelayBetweenPacketsLabel;
    QLineEdit* const DelayBetweenPackets;
    QLabel* const DocumentsLabel;
    QListWidget* const Documents;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    std::array<bool, 5> DocumentStates() const;
    void SetDocumentStates(const std::array<bool, 5>& states);

    std::array<bool, 5> FDocumentsChecked {}; // the states after the last change
};
