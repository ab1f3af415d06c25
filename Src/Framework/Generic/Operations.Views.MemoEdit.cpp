/*
 * Sends a multi-line text to the printer as one command. The base class stretches the memo down to
 * the send button; Configure sets the caption and keeps the spec, and the click combines that spec
 * with the memo's text and the session's output code page.
 */
#include "Operations.Views.MemoEdit.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Translation.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TMemoView::TMemoView(QWidget* owner)
    : TGenericView(owner)
    , FieldLabel(AddLabel(QStringLiteral("FieldLabel"), QStringLiteral(TRANSLATABLE("Pole")), 4, 28))
    , ValueMemo(new QPlainTextEdit(this))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    ValueMemo->setObjectName(QStringLiteral("ValueMemo"));
    ValueMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The left and top of 4 and 46 are what last: SetMemoButton lays the memo out again, turning
    // the height of 170 into 228 - 8 - 46 = 174 at the design size.
    ValueMemo->setGeometry(4, 46, 435, 170);
    SetMemoButton(ValueMemo, ButtonSend);
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TMemoView::Configure(int operationId, const QString& title, const TSingleEditSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    FieldLabel->setText(spec.FieldLabel);
}

void TMemoView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // Whether the ignored parameter belongs here is open; no operation
        // uses this view.
        session.ExecuteChecked(Protocol::Commands::SingleValue::BuildSingleEditCommand(
            FSpec, Operations::Views::State::MemoText(ValueMemo), session.OutputCodePage(), QString()));
    });
}
