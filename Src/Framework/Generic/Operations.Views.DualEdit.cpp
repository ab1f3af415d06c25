/*
 * Sends two typed values to the printer as one command. Configure takes over the spec and captions
 * and, for two operations, marks password fields as secret; the send click later asks each field
 * for that mark to decide what to hide while the command runs.
 */
#include "Operations.Views.DualEdit.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TDualEditView::TDualEditView(QWidget* owner)
    : TGenericView(owner)
    , Field1Label(AddLabel(QStringLiteral("Field1Label"), QStringLiteral(TRANSLATABLE("Pole 1")), 4, 28))
    , ValueEdit1(AddEdit(QStringLiteral("ValueEdit1"), QRect(4, 46, 435, 23)))
    , Field2Label(AddLabel(QStringLiteral("Field2Label"), QStringLiteral(TRANSLATABLE("Pole 2")), 4, 78))
    , ValueEdit2(AddEdit(QStringLiteral("ValueEdit2"), QRect(4, 96, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TDualEditView::Configure(int operationId, const QString& title, const TDualEditSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    Field1Label->setText(spec.Field1Label);
    Field2Label->setText(spec.Field2Label);
    QList<QLineEdit*> passwords;
    if (operationId == 167)
        passwords = { ValueEdit1, ValueEdit2 };
    else if (operationId == 168)
        passwords = { ValueEdit2 };
    // Both fields are treated so for 167, just the second for 168; for other ids the list is empty
    // and the loop does nothing.
    for (QLineEdit* edit : passwords) {
        MarkSecret(edit);
        edit->setEchoMode(QLineEdit::Password);
    }
}

void TDualEditView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        QStringList secrets;
        // Empty texts are left out: operation 168 gives one entry with its second field filled and
        // none with it blank.
        for (QLineEdit* edit : { ValueEdit1, ValueEdit2 })
            if (IsSecret(edit) && !edit->text().isEmpty())
                secrets << edit->text();
        // The passwords are shown as "***" in the logs and captures.
        TDeviceSession::TSecretScope secret(session, secrets);
        // Runs while the named scope object still lives; that object ends with the lambda, after
        // the command has returned or thrown.
        session.ExecuteChecked(Protocol::Commands::DualValue::BuildDualEditCommand(
            FSpec, ValueEdit1->text(), ValueEdit2->text(), session.OutputCodePage()));
    });
}
