#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <array>

class TDateTimeSelector;

// A prepared change of the VAT rates that the printer applies by itself at
// a moment: switched on with the new rates, switched off, or read back.
class TPreparePTUChangeView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TPreparePTUChangeView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPreparePTUChangeView"); }

    void AfterLoadState() override;

    void ActionTypeChange();
    void ButtonSendClick();
    void ButtonReadClick();

    QLabel* const ProtocolVersionLabel;
    QComboBox* const ProtocolVersion;
    QLabel* const ActionTypeLabel;
    QComboBox* const ActionType;
    QLabel* const RatesLabel;
    std::array<QLabel*, 7> RateLabels;
    std::array<QLineEdit*, 7> Rates;
    QLabel* const DateAndTimeLabel;
    TDateTimeSelector* const FDateAndTime;
    QLabel* const ConfirmationTypeLabel;
    QComboBox* const ConfirmationType;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
