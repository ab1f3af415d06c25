#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// Tells the printer to switch to a new currency at a given moment and rate.
class TCurrencyChangeView : public TSalesView
{
    Q_OBJECT
public:
    explicit TCurrencyChangeView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TCurrencyChangeView"); }

    // Each showing starts at the present moment again.
    void Activate() override;
    void ButtonSendClick();

    QLabel* const DateAndTimeLabel;
    TDateTimeSelector* const FDateAndTime;
    QLabel* const CurrencyNameLabel;
    QLineEdit* const CurrencyName;
    QLabel* const ExchangeRateLabel;
    QLineEdit* const ExchangeRate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
