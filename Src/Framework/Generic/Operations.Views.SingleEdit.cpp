/*
 * Turns the text of one field into a device command and runs it through the checked call when the
 * button is clicked. Configure stores the spec that the command builder needs, so it comes before
 * the first click.
 */
#include "Operations.Views.SingleEdit.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSingleEditView::TSingleEditView(QWidget* owner)
    : TGenericView(owner)
    , FieldLabel(AddLabel(QStringLiteral("FieldLabel"), QStringLiteral(TRANSLATABLE("Pole")), 4, 28))
    , ValueEdit(AddEdit(QStringLiteral("ValueEdit"), QRect(4, 46, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TSingleEditView::Configure(int operationId, const QString& title, const TSingleEditSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    FieldLabel->setText(spec.FieldLabel);
}

void TSingleEditView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        // The command is built inside the busy call, so the text, code page and ignored parameter
        // are those in force at the click, not at Configure.
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::SingleValue::BuildSingleEditCommand(
            FSpec, ValueEdit->text(), session.OutputCodePage(), session.IgnoredParameter()));
    });
}
