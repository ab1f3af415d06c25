/*
 * Declares the form that sets the conversion printing mode, with its controls public and its
 * layout left to the base class's hook.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// How printouts show the conversion between currencies.
class TCurrencyPrintModeView : public TSalesView
{
    Q_OBJECT
public:
    // Index of the fourth entry the constructor gives Mode, counted from 0. Adding or moving
    // entries must keep the two in step.
    static constexpr int DefinedCurrencyMode = 3;

    explicit TCurrencyPrintModeView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TCurrencyPrintModeView"); }

    void AfterLoadState() override;
    void ModeChange();
    void ButtonSendClick();

    QLabel* const ModeLabel;
    QComboBox* const Mode;
    QLabel* const CurrencyNameLabel;
    QLineEdit* const CurrencyName;
    QLabel* const ExchangeRateLabel;
    QLineEdit* const ExchangeRate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
