/*
 * Asks the register to run one background task, chosen in one list and refined by a second list
 * and a password. ForceTypeChange keeps the dependent fields in step with the first list, at
 * construction, after the user's choice and after a state has been loaded. On sending, the
 * positions in both lists go to the command builder as numbers, so the order of the text arrays
 * behind them matters.
 */
#include "Operations.Views.ForceTasks.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.KWZ.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace KWZ = Protocol::Commands::KWZ;
using App::ExceptionGuard::Slot;

namespace {

// A template, because the arrays passed in differ in length: 9 tasks, 4 log kinds, 15 processes.
QStringList ForceItems(const auto& texts)
{
    QStringList items;
    for (const char* text : texts)
        items << Translate(text);
    return items;
}

} // namespace

TForceTasksView::TForceTasksView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wymuszenia")))
    , ForceTypeLabel(AddLabel(QStringLiteral("ForceTypeLabel"), QStringLiteral(TRANSLATABLE("Typ zadania"))))
    , ForceType(AddCombo(QStringLiteral("ForceType"), ForceItems(ForceTypes), 0))
    , ProcessTypeLabel(AddLabel(QStringLiteral("ProcessTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj procesu"))))
    , ProcessType(AddCombo(QStringLiteral("ProcessType"), {}, -1))
    , PasswordLabel(AddLabel(QStringLiteral("PasswordLabel"), QStringLiteral(TRANSLATABLE("Hasło"))))
    , Password(AddEdit(QStringLiteral("Password"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    Password->setEchoMode(QLineEdit::Password);
    MarkSecret(Password);
    // The activated signal reports choices of the user, not changes made by code, so the
    // constructor and AfterLoadState call ForceTypeChange themselves.
    connect(ForceType, &QComboBox::activated, this, Slot([this] { ForceTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ForceTypeChange();
    ArrangeControls();
}

void TForceTasksView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    ForceTypeChange();
}

void TForceTasksView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TForceTasksView::ForceTypeChange()
{
    const int forceType = ForceType->currentIndex();
    const bool logSending = forceType == KWZ::LogSendingForceType;
    const bool process = forceType == KWZ::ProcessForceType;
    Password->setEnabled(logSending);
    PasswordLabel->setEnabled(logSending);
    ProcessType->setEnabled(logSending || process);
    ProcessTypeLabel->setEnabled(logSending || process);

    // Read before clear(), which drops the selection. Tasks without a second list skip the refill
    // and keep the old items, disabled.
    const int remembered = ProcessType->currentIndex();
    if (logSending || process) {
        ProcessTypeLabel->setText(
            Translate(logSending ? TRANSLATABLE("Rodzaj wysyłanych logów") : TRANSLATABLE("Rodzaj procesu")));
        ProcessType->clear();
        ProcessType->addItems(logSending ? ForceItems(LogKinds) : ForceItems(Processes));
    }
    if (ProcessType->count() > 0) {
        // A position the new list lacks leaves nothing selected, and the first item is taken.
        // Going from the processes to the log kinds, position 2 is kept, but position 9 is outside
        // the 4 items, gives -1 and ends as 0.
        ProcessType->setCurrentIndex(remembered);
        if (ProcessType->currentIndex() < 0)
            ProcessType->setCurrentIndex(0);
        Operations::Views::FitDropDownCount(ProcessType);
    }
}

void TForceTasksView::ButtonSendClick()
{
    const int forceType = ForceType->currentIndex();
    const int process = ProcessType->currentIndex();
    // The fields are read before the run, so the command carries what they held at the click.
    const QString password = Protocol::Commands::Fields::Trim(Password->text());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // Must stand before the command is executed: the scope lasts until the action ends, also
        // when the command throws.
        const TDeviceSession::TSecretScope secret(session, KWZ::MaskForceTaskPassword);
        session.ExecuteChecked(KWZ::BuildForceTaskCommand(forceType, process, password, session.OutputCodePage()));
    });
}

void TForceTasksView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { ForceType }, { ForceTypeLabel });
    LayOutRow(70, { ProcessType }, { ProcessTypeLabel });
    LayOutRow(116, { Password }, { PasswordLabel });
}
