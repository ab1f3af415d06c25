/*
 * Declares the form that writes and reads an article's discount rule, with the two directions as
 * separate click handlers over shared fields.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// A forward declaration is enough here, since the class holds just pointers to the selectors.
class TDateTimeSelector;

// The TEVO discount rule of one article: written, and read back.
class TDiscountRuleView : public TSalesView
{
    Q_OBJECT
public:
    explicit TDiscountRuleView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDiscountRuleView"); }

    void ButtonSendClick();
    // Replaces what was typed in the fields other than EAN once the answer parses.
    void ButtonReadClick();

    QLabel* const EANLabel;
    QLineEdit* const EAN;
    QLabel* const StateLabel;
    QLineEdit* const State;
    QLabel* const StartLabel;
    TDateTimeSelector* const FStartDate;
    QLabel* const StopLabel;
    TDateTimeSelector* const FStopDate;
    QLabel* const PriceLabel;
    QLineEdit* const Price;
    QLabel* const IdentifierLabel;
    QLineEdit* const Identifier;
    QLabel* const LimitLabel;
    QLineEdit* const Limit;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
