#pragma once

#include "Operations.Views.SalesView.h"

// A discount calculated by TEVO applied to a line of the open receipt.
class TDiscountFromTEVOView : public TSalesView
{
    Q_OBJECT
public:
    explicit TDiscountFromTEVOView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDiscountFromTEVOView"); }

    void ButtonSendClick();

    QLabel* const PositionIndexLabel;
    QLineEdit* const PositionIndex;
    QLabel* const DiscountValueLabel;
    QLineEdit* const DiscountValue;
    QLabel* const DescriptionLabel;
    QLineEdit* const Description;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
