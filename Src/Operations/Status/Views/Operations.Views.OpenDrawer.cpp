/*
 * Sends the printer one command without parameters, the one that opens the drawer, when ButtonSend
 * is clicked.
 */
#include "Operations.Views.OpenDrawer.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Control.h"
#include "Translation.h"

#include <QPushButton>

TOpenDrawerView::TOpenDrawerView(QWidget* owner)
    : TDeviceFormView(owner, QStringLiteral(TRANSLATABLE("Szuflada")))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

// The device is fetched inside the busy run, so a failure to get it is handled in the same place
// as a failure of the command.
void TOpenDrawerView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(
        ButtonSend, [this] { Device().ExecuteChecked(Protocol::Commands::Control::BuildOpenDrawerCommand()); });
}
