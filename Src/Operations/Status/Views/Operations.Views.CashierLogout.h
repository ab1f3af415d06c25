#pragma once

#include "Operations.Views.DeviceForm.h"

// Logs a cashier out at a cash desk of the printer.
class TCashierLogoutView : public TDeviceFormView
{
    Q_OBJECT
public:
    explicit TCashierLogoutView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TCashierLogoutView"); }

    void ButtonSendClick();

    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QPushButton* const ButtonSend;
};
