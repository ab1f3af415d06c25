#pragma once

#include "UI.Modal.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A user name with an optional password. The check box enables nothing; it
// is returned as it stands. Closing with OK is refused while the name is
// empty.
class TLoginForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TLoginForm(QWidget* parent = nullptr);

    QString LoginPrompt() const;
    void SetLoginPrompt(const QString& prompt);
    QString Login() const;
    void SetLogin(const QString& login);
    QString PasswordPrompt() const;
    void SetPasswordPrompt(const QString& prompt);
    QString Password() const;
    void SetPassword(const QString& password);
    bool UsePassword() const;
    void SetUsePassword(bool usePassword);

    void done(int result) override;

    QLabel* const UserNameLabel;
    QLineEdit* const UserName;
    QCheckBox* const UseUserPassword;
    QLabel* const UserPasswordLabel;
    QLineEdit* const UserPassword;
    QPushButton* const OK;
    QPushButton* const Cancel;
};
