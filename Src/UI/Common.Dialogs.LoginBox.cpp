/*
 * Asks for a user name, a password and a check box state in a window of fixed layout. The
 * accessors pass straight through to the widgets, which hold the only copy of the values. The one
 * rule sits in done, which stops an OK result while the name is empty and lets other results
 * through.
 */
#include "Common.Dialogs.LoginBox.h"

#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TLoginForm::TLoginForm(QWidget* parent)
    : TModalForm(parent)
    , UserNameLabel(new QLabel(this))
    , UserName(new QLineEdit(this))
    , UseUserPassword(new QCheckBox(this))
    , UserPasswordLabel(new QLabel(QStringLiteral(" "), this))
    , UserPassword(new QLineEdit(this))
    , OK(new QPushButton(QStringLiteral("OK"), this))
    , Cancel(new QPushButton(QStringLiteral("Anuluj"), this))
{
    UserName->setObjectName(QStringLiteral("UserName"));
    UseUserPassword->setObjectName(QStringLiteral("UseUserPassword"));
    UserPassword->setObjectName(QStringLiteral("UserPassword"));
    OK->setObjectName(QStringLiteral("OK"));
    Cancel->setObjectName(QStringLiteral("Cancel"));
    UserNameLabel->setGeometry(8, 6, 368, 16);
    UserNameLabel->setBuddy(UserName);
    UserName->setGeometry(8, 24, 368, 23);
    UseUserPassword->setGeometry(8, 55, 368, 17);
    // A strip 6 pixels high holding a blank; it only fills the space between the check box and the
    // password field.
    UserPasswordLabel->setGeometry(8, 72, 368, 6);
    UserPassword->setGeometry(8, 79, 368, 23);
    UserPassword->setEchoMode(QLineEdit::Password);
    // 8226 is U+2022, the bullet, so the masking character does not depend on the widget style.
    UserPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 8226"));
    OK->setGeometry(86, 117, 103, 42);
    // The two buttons span 86 to 298 in a width of 384, which leaves 86 on both sides.
    Cancel->setGeometry(195, 117, 103, 42);
    SetButtonResult(OK, UI::Modal::mrOk, true, false);
    SetButtonResult(Cancel, UI::Modal::mrCancel, false, true);
    setFixedSize(384, 167);
    UserName->setFocus();
}

QString TLoginForm::LoginPrompt() const
{
    return UserNameLabel->text();
}

void TLoginForm::SetLoginPrompt(const QString& prompt)
{
    UserNameLabel->setText(prompt);
}

QString TLoginForm::Login() const
{
    return UserName->text();
}

void TLoginForm::SetLogin(const QString& login)
{
    UserName->setText(login);
}

QString TLoginForm::PasswordPrompt() const
{
    return UseUserPassword->text();
}

void TLoginForm::SetPasswordPrompt(const QString& prompt)
{
    UseUserPassword->setText(prompt);
}

QString TLoginForm::Password() const
{
    return UserPassword->text();
}

void TLoginForm::SetPassword(const QString& password)
{
    UserPassword->setText(password);
}

bool TLoginForm::UsePassword() const
{
    return UseUserPassword->isChecked();
}

void TLoginForm::SetUsePassword(bool usePassword)
{
    UseUserPassword->setChecked(usePassword);
}

void TLoginForm::done(int result)
{
    // Only an empty string is refused; a name of blanks passes. Cancel is not checked, so the user
    // can always leave.
    if (result == UI::Modal::mrOk && Login().isEmpty()) {
        // The template is translated before the prompt is put in, so the hook is given a fixed
        // text and not one that varies with the field's label.
        TDialog::ShowWarning(
            Common::Format(Common::Dialogs::DialogText(TRANSLATABLE("Pole %s nie może być puste")), LoginPrompt()));
        // Returning without the base call keeps the form open with its entries intact.
        return;
    }
    TModalForm::done(result);
}
