#pragma once

#include "Operations.Views.DedicatedBase.h"

// A clock (or none), three lines of text and a QR code on the customer's
// display; the printer draws the code from the typed data.
class TDisplayQRCodeView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TDisplayQRCodeView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDisplayQRCodeView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    QLabel* const ClockModeLabel;
    QComboBox* const ClockMode;
    QLabel* const Line1TextLabel;
    QLineEdit* const Line1Text;
    QLabel* const Line2TextLabel;
    QLineEdit* const Line2Text;
    QLabel* const Line3TextLabel;
    QLineEdit* const Line3Text;
    QLabel* const CodeTextLabel;
    QLineEdit* const CodeText;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
