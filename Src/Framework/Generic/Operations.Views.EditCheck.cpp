/*
 * Sends one printer command made from a typed text and the state of a check box. Configure puts
 * the captions and default text from the spec into the controls; the send click reads them back
 * and builds the command with the session's output code page.
 */
#include "Operations.Views.EditCheck.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEditCheckView::TEditCheckView(QWidget* owner)
    : TGenericView(owner)
    , FieldLabel(AddLabel(QStringLiteral("FieldLabel"), QStringLiteral(TRANSLATABLE("Pole")), 4, 28))
    , ValueEdit(AddEdit(QStringLiteral("ValueEdit"), QRect(4, 46, 435, 23)))
    , CheckOption(new QCheckBox(QStringLiteral(TRANSLATABLE("Opcja")), this))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    CheckOption->setObjectName(QStringLiteral("CheckOption"));
    // Placed by hand, since the base class has helpers for labels, edits, lists and buttons but
    // none for check boxes.
    Place(CheckOption, QRect(4, 78, 435, 17), akStretch);
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TEditCheckView::Configure(int operationId, const QString& title, const TEditCheckSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    FieldLabel->setText(spec.FieldLabel);
    CheckOption->setText(spec.CheckLabel);
    ValueEdit->setText(spec.DefaultText);
}

void TEditCheckView::ButtonSendClick()
{
    // Device throws without a session, inside the runner, before any command is built.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::EditCheck::BuildEditCheckCommand(
            FSpec, ValueEdit->text(), CheckOption->isChecked(), session.OutputCodePage()));
    });
}
