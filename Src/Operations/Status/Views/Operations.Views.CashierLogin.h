#pragma once

#include "Operations.Views.DeviceForm.h"

// Logs a cashier in at a cash desk of the printer, with or without a
// password. The password is a secret: it is masked, kept neither in the
// settings file nor in recordings, and shown as "***" in every log, in the
// session's last sent text, in error messages and in captured commands
// (which then cannot be replayed).
class TCashierLoginView : public TDeviceFormView
{
    Q_OBJECT
public:
    explicit TCashierLoginView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TCashierLoginView"); }

    void AfterLoadState() override;
    void LogWithPasswordClick();
    // The texts as typed; the password only with the box ticked.
    void ButtonSendClick();

    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QCheckBox* const LogWithPassword;
    QLabel* const PasswordLabel;
    QLineEdit* const Password;
    QPushButton* const ButtonSend;
};
