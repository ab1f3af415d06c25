/*
 * Sends one command that adds a transaction identifier to a receipt or removes it, with optional
 * settings for the extended variant. Enabling runs in two stages: the task decides about the check
 * boxes and the identifier, and each check box then decides about its own list. A task change
 * therefore runs both stages, while a click on a box needs the second alone. Sending reads the
 * controls into locals and passes them with the task to the command builder inside a busy action.
 */
#include "Operations.Views.TransactionId.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.EDocuments.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace EDocuments = Protocol::Commands::EDocuments;
using App::ExceptionGuard::Slot;

TTransactionIdView::TTransactionIdView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Identyfikator transakcji")))
    , TaskLabel(AddLabel(QStringLiteral("TaskLabel"), QStringLiteral(TRANSLATABLE("Zadanie"))))
    , Task(AddCombo(QStringLiteral("Task"),
          { QStringLiteral(TRANSLATABLE("Dodaj identyfikator transakcji do paragonu")),
              QStringLiteral(TRANSLATABLE("Dodaj identyfikator transakcji do paragonu - rozkaz rozszerzony")),
              QStringLiteral(TRANSLATABLE("Usuń identyfikator transakcji z paragonu")) },
          0))
    , TransactionIdLabel(
          AddLabel(QStringLiteral("TransactionIdLabel"), QStringLiteral(TRANSLATABLE("Identyfikator transakcji"))))
    , TransactionId(AddEdit(QStringLiteral("TransactionId"), QString()))
    , ProtocolCheckBox(AddCheck(
          QStringLiteral("ProtocolCheckBox"), QStringLiteral(TRANSLATABLE("Protokół wysyłania e-paragonu na serwer"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral("ORVANTA"), QStringLiteral(TRANSLATABLE("HUB e-paragonowy Ministerstwa Finansów")),
              QStringLiteral("ORVANTA 1"), QStringLiteral("ORVANTA 2"), QStringLiteral("ORVANTA 3"),
              QStringLiteral("ORVANTA 4"), QStringLiteral("ORVANTA 5") },
          0))
    , ModeCheckBox(AddCheck(QStringLiteral("ModeCheckBox"),
          QStringLiteral(TRANSLATABLE("Tryb działania w przypadku braku potwierdzenia z serwera"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Drukuj paragon i nie ponawiaj prób wysłania e-paragonu")),
              QStringLiteral(TRANSLATABLE("Ponawiaj próby wysłania e-paragonu do skutku")),
              QStringLiteral(TRANSLATABLE("Drukuj paragon i ponawiaj próby wysłania e-paragonu do skutku")),
              QStringLiteral(TRANSLATABLE("Przed wysyłką drukuj paragon a potem wysyłaj e-paragon do skutku")) },
          0))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    // activated reports choices made by the user, not an index set from code. The direct
    // TaskChange calls here and in AfterLoadState cover the initial and the loaded task.
    connect(Task, &QComboBox::activated, this, Slot([this] { TaskChange(); }));
    connect(ProtocolCheckBox, &QCheckBox::toggled, this, Slot([this] { CheckBoxClick(); }));
    connect(ModeCheckBox, &QCheckBox::toggled, this, Slot([this] { CheckBoxClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    TaskChange();
    ArrangeControls();
}

void TTransactionIdView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TTransactionIdView::AfterLoadState()
{
    // The base class finishes first, so that the enabling is worked out from the task and ticks as
    // they stand after loading.
    TDedicatedViewBase::AfterLoadState();
    TaskChange();
}

void TTransactionIdView::TaskChange()
{
    const int task = Task->currentIndex();
    // The boxes are disabled but not unticked, so their ticks come back into force when the user
    // returns to the extended task.
    ProtocolCheckBox->setEnabled(task == ExtendedTask);
    ModeCheckBox->setEnabled(task == ExtendedTask);
    TransactionId->setEnabled(task != RemoveTask);
    TransactionIdLabel->setEnabled(task != RemoveTask);
    // The lists depend on the boxes' enabling, which has just changed without a toggled signal.
    // With the protocol box ticked, going from task 1 to task 0 disables that box, and this call
    // then disables its list.
    CheckBoxClick();
}

void TTransactionIdView::CheckBoxClick()
{
    // A ticked box is not enough: it must be enabled as well. The test uses IsEnabledFlag; Qt's
    // own isEnabled() is also false while a parent widget is disabled.
    Protocol->setEnabled(IsEnabledFlag(ProtocolCheckBox) && ProtocolCheckBox->isChecked());
    Mode->setEnabled(IsEnabledFlag(ModeCheckBox) && ModeCheckBox->isChecked());
}

void TTransactionIdView::ButtonSendClick()
{
    // Copied before the busy action, so the command is built from the state at the click.
    const int task = Task->currentIndex();
    const QString transactionId = TransactionId->text();
    const bool sendProtocol = ProtocolCheckBox->isChecked();
    // The zero-based position in the list is what gets sent to the builder: the first protocol
    // passes 0 and the last of the seven passes 6. Reordering the items changes what a choice
    // means.
    const int protocolIndex = Protocol->currentIndex();
    const bool sendMode = ModeCheckBox->isChecked();
    const int modeIndex = Mode->currentIndex();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // A tick made for task 1 is still passed as true after a switch to task 0 or 2. The task
        // goes along, so the builder can tell whether the settings apply.
        session.ExecuteChecked(EDocuments::BuildTransactionIdCommand(
            task, transactionId, sendProtocol, protocolIndex, sendMode, modeIndex, session.OutputCodePage()));
    });
}

void TTransactionIdView::ArrangeControls()
{
    // The rows are 46 pixels apart, at 24, 70, 116 and 162. In the last two the check box takes
    // the place of the label above its list.
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { Task }, { TaskLabel });
    LayOutRow(70, { TransactionId }, { TransactionIdLabel });
    LayOutRow(116, { Protocol }, { ProtocolCheckBox });
    LayOutRow(162, { Mode }, { ModeCheckBox });
}
