/*
 * Collects a cashier, a cash desk and an optional password and sends them as one login command.
 * The check box governs the password twice: it enables the edit, and at the click it decides
 * whether the edit's text is read at all.
 */
#include "Operations.Views.CashierLogin.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Cashier.h"
#include "Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

TCashierLoginView::TCashierLoginView(QWidget* owner)
    : TDeviceFormView(owner, QStringLiteral(TRANSLATABLE("Zalogowanie kasjera")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QStringLiteral(TRANSLATABLE("Kasjer")), 4, 24))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QRect(4, 41, 435, 23)))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QStringLiteral(TRANSLATABLE("Kasa")), 4, 70))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QRect(4, 87, 435, 23)))
    , LogWithPassword(AddCheck(
          QStringLiteral("LogWithPassword"), QStringLiteral(TRANSLATABLE("Zaloguj z hasłem")), QRect(4, 118, 435, 17)))
    , PasswordLabel(AddLabel(QStringLiteral("PasswordLabel"), QStringLiteral(TRANSLATABLE("Hasło")), 4, 140))
    , Password(AddEdit(QStringLiteral("Password"), QRect(4, 157, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    Password->setEchoMode(QLineEdit::Password);
    Password->setEnabled(false);
    MarkSecret(Password);
    connect(LogWithPassword, &QCheckBox::toggled, this, Slot([this] { LogWithPasswordClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TCashierLoginView::AfterLoadState()
{
    TDeviceFormView::AfterLoadState();
    // The enabled state of the edit follows from the check box, so it is worked out again once the
    // base class has finished loading.
    LogWithPasswordClick();
}

void TCashierLoginView::LogWithPasswordClick()
{
    Password->setEnabled(LogWithPassword->isChecked());
}

void TCashierLoginView::ButtonSendClick()
{
    const QString cashier = Cashier->text();
    const QString cashDesk = CashDesk->text();
    const bool withPassword = LogWithPassword->isChecked();
    // Text left in the edit after the box was unticked is dropped here, so it enters neither the
    // secret scope nor the command.
    const QString password = withPassword ? Password->text() : QString();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // An empty password marks nothing.
        const TDeviceSession::TSecretScope secret(session, QStringList { password });
        // The scope object declared above must live through this call. It ends with the lambda,
        // also when the call throws, so moving the command out of the lambda would send the
        // password unmarked.
        session.ExecuteChecked(Protocol::Commands::Cashier::BuildLoginCommand(
            cashier, cashDesk, password, withPassword, session.OutputCodePage(), session.IgnoredParameter()));
    });
}
