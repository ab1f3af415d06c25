/*
 * Sends one logout command with the cashier and cash desk typed in the form. The click handler
 * copies both texts first, then builds and executes the command on the device session within the
 * busy run.
 */
#include "Operations.Views.CashierLogout.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Cashier.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TCashierLogoutView::TCashierLogoutView(QWidget* owner)
    : TDeviceFormView(owner, QStringLiteral(TRANSLATABLE("Wylogowanie kasjera")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QStringLiteral(TRANSLATABLE("Kasjer")), 4, 24))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QRect(4, 41, 435, 23)))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QStringLiteral(TRANSLATABLE("Kasa")), 4, 70))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QRect(4, 87, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TCashierLogoutView::ButtonSendClick()
{
    // The command carries the texts as they stood at the click. The lambda below holds these
    // copies by reference, so it must not outlive this method.
    const QString cashier = Cashier->text();
    const QString cashDesk = CashDesk->text();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::Cashier::BuildLogoutCommand(
            cashier, cashDesk, session.OutputCodePage(), session.IgnoredParameter()));
    });
}
