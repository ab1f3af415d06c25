/*
 * Sends a preset command when its button is clicked, raw or through the checked call as the flag
 * given to Configure decides. Configure only stores the command; nothing goes to the device before
 * the click.
 */
#include "Operations.Views.SimpleCommand.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QLabel>
#include <QPushButton>

TSimpleCommandView::TSimpleCommandView(QWidget* owner)
    : TGenericView(owner)
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

QString TSimpleCommandView::StateSection() const
{
    // Names the TOperationView version outright, so the section does not depend on what
    // TGenericView does for views with input.
    return TOperationView::StateSection();
}

void TSimpleCommandView::Configure(const QString& title, const QByteArray& command, bool raw)
{
    Title->setText(title);
    FCommand = command;
    FRaw = raw;
}

void TSimpleCommandView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        if (FRaw)
            Device().SendRaw(FCommand);
        else
            Device().ExecuteChecked(FCommand);
    });
}
