#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <array>

class TDateTimeSelector;

// The printer's VAT rates: the protocol decides the command variants and the
// codes of the exempt and unused rates; the change is confirmed on the
// printer's keyboard or carries a date.
class TSetTaxRatesView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TSetTaxRatesView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSetTaxRatesView"); }

    void SaveState() override;
    void AfterLoadState() override;
    void Activate() override;

    void ProtocolVersionChange();
    void CommandTypeChange();
    void UpdateRateFields();
    void UpdateDateField();
    void ButtonSendClick();

    QLabel* const ProtocolVersionLabel;
    QComboBox* const ProtocolVersion;
    QLabel* const CommandTypeLabel;
    QComboBox* const CommandType;
    QLabel* const PTUCountLabel;
    QComboBox* const PTUCount;
    QLabel* const ABCDLabel;
    QLabel* const EFLabel;
    std::array<QLabel*, 7> RateLabels;
    std::array<QLineEdit*, 7> Rates;
    QLabel* const ConfirmationTypeLabel;
    QComboBox* const ConfirmationType;
    TDateTimeSelector* const FConfirmationDate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // Rebuilds the lists; keep takes the current choices (clamped), else the
    // protocol's and variant's defaults.
    void FillCommandTypes(bool keep);
    void FillPTUCounts(bool keep);

    bool FUpdating = false;
};
