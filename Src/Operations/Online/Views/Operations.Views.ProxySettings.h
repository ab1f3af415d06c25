#pragma once

#include "Operations.Views.DedicatedBase.h"

class QListWidget;

// Programs the proxy server the online register uses for its server
// connections ("@proxy"). The password is masked, never kept and reaches
// only the printer; the option is not kept either.
class TProxySettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TProxySettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TProxySettingsView"); }

    void SetActionsEnabled(bool enabled) override;

    // The address and port trimmed, the user and password as typed.
    void ButtonSendClick();

    QLabel* const URLLabel;
    QLineEdit* const URL;
    QLabel* const PortLabel;
    QLineEdit* const Port;
    QLabel* const UserLabel;
    QLineEdit* const User;
    QLabel* const PasswordLabel;
    QLineEdit* const Password;
    QLabel* const OptionsLabel;
    QListWidget* const Options;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
