/*
 * Turns the chosen list position into a ready command and sends it to the device. Configure has to
 * run first: the spec it stores both fills the list and is looked up again on sending, so list
 * index and spec must stay in step.
 */
#include "Operations.Views.ComboCommand.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TComboCommandView::TComboCommandView(QWidget* owner)
    : TGenericView(owner)
    , FieldLabel(AddLabel(QStringLiteral("FieldLabel"), QStringLiteral(TRANSLATABLE("Pole")), 4, 28))
    , ValueCombo(AddCombo(QStringLiteral("ValueCombo"), QRect(4, 46, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TComboCommandView::Configure(int operationId, const QString& title, const TComboCommandSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    FieldLabel->setText(spec.ComboLabel);
    FillCombo(ValueCombo, spec.Items);
}

void TComboCommandView::ButtonSendClick()
{
    // With nothing selected the index is -1 and is passed on as it is; an empty result ends the
    // click without contacting the device.
    const QByteArray command = Protocol::Commands::Choice::ComboCommandAt(FSpec, ValueCombo->currentIndex());
    if (command.isEmpty())
        return;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this, command] { Device().ExecuteChecked(command); });
}
