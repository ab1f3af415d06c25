/*
 * Declares a view with one input field, two result fields and a button whose handler does the
 * whole check.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// Checks whether an article is in the printer's goods database.
class TCheckEANView : public TSalesView
{
    Q_OBJECT
public:
    explicit TCheckEANView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TCheckEANView"); }

    void ButtonCheckClick();

    // Initialised in this order, whatever order the constructor's list has.
    QLabel* const EANLabel;
    QLineEdit* const EAN;
    QLabel* const StateLabel;
    QLineEdit* const State;
    QLabel* const PriceLabel;
    QLineEdit* const Price;
    QPushButton* const ButtonCheck;

protected:
    void ArrangeControls() override;
};
