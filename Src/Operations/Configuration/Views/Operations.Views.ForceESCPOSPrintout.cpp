/*
 * Builds one command from the choices in two lists and either sends it as an order or sends it as
 * a query and shows the answer. The Task list decides which half is live: TaskChange blanks the
 * answer shown before, and UpdateEnabling then leaves one of the two buttons and one of the two
 * lower lists usable. Both click handlers hand the list indexes straight to BuildForceCommand, so
 * the order of the list entries must not change on its own.
 */
#include "Operations.Views.ForceESCPOSPrintout.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.ESCPOSMonitor.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace Monitor = Protocol::Commands::ESCPOSMonitor;
using App::ExceptionGuard::Slot;

namespace {

// Row numbers of the Task list; the enabling tests compare with them, while the commands get the
// bare index.
constexpr int AskTask = 0;
constexpr int SetTask = 1;

} // namespace

TForceESCPOSPrintoutView::TForceESCPOSPrintoutView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wymuszenie wysyłania danych do monitora")))
    , TaskLabel(AddLabel(QStringLiteral("TaskLabel"), QStringLiteral(TRANSLATABLE("Zadanie"))))
    , Task(AddCombo(QStringLiteral("Task"),
          { QStringLiteral(TRANSLATABLE("Odczyt informacji czy dane kolejnego dokumentu zostaną wysłane")),
              QStringLiteral(TRANSLATABLE("Ustawienie wysyłania danych kolejnego dokumentu")) },
          SetTask))
    , PrintActionLabel(AddLabel(QStringLiteral("PrintActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , PrintAction(AddCombo(QStringLiteral("PrintAction"),
          { QStringLiteral(TRANSLATABLE("Nie wysyłaj danych kolejnego dokumentu do monitora aktywności")),
              QStringLiteral(TRANSLATABLE("Wysyłaj dane kolejnego dokumentu do monitora aktywności")) },
          0))
    , NextPrintoutStateLabel(
          AddLabel(QStringLiteral("NextPrintoutStateLabel"), QStringLiteral(TRANSLATABLE("Odczytana informacja"))))
    , NextPrintoutState(AddCombo(QStringLiteral("NextPrintoutState"),
          { QStringLiteral(TRANSLATABLE("Dane kolejnego dokumentu nie zostaną wysłane do monitora aktywności")),
              QStringLiteral(TRANSLATABLE("Dane kolejnego dokumentu zostaną wysłane do monitora aktywności")) },
          -1))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    // activated is raised by the user's choice and not by setCurrentIndex, so code that sets Task
    // itself must call TaskChange afterwards.
    connect(Task, &QComboBox::activated, this, Slot([this] { TaskChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    TaskChange();
}

void TForceESCPOSPrintoutView::UpdateEnabling()
{
    const int task = Task->currentIndex();
    // The buttons need both the permission and the right task; the lists follow the task alone, so
    // a choice can be made before actions are allowed.
    ButtonSend->setEnabled(FActionsEnabled && task == SetTask);
    ButtonRead->setEnabled(FActionsEnabled && task == AskTask);
    PrintAction->setEnabled(task == SetTask);
    NextPrintoutState->setEnabled(task == AskTask);
}

void TForceESCPOSPrintoutView::TaskChange()
{
    // -1 leaves the list blank, so an answer read earlier is not mistaken for a fresh one.
    NextPrintoutState->setCurrentIndex(-1);
    UpdateEnabling();
}

void TForceESCPOSPrintoutView::SetActionsEnabled(bool enabled)
{
    FActionsEnabled = enabled;
    UpdateEnabling();
}

void TForceESCPOSPrintoutView::AfterLoadState()
{
    // The restored task may differ from the one the controls were last enabled for.
    TaskChange();
}

void TForceESCPOSPrintoutView::ButtonSendClick()
{
    const QByteArray command = Monitor::BuildForceCommand(Task->currentIndex(), PrintAction->currentIndex());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

void TForceESCPOSPrintoutView::ButtonReadClick()
{
    const QByteArray request = Monitor::BuildForceCommand(Task->currentIndex(), PrintAction->currentIndex());
    QByteArray answer;
    // On a false result there is nothing to parse, and the list keeps what it showed.
    if (!Operations::Views::Busy::RunBusyDisabling(
            ButtonRead, [&] { answer = Device().SendAndReceive(request, true, true); }))
        return;
    const int state = Monitor::ParseForceAnswer(answer);
    // The states 0 and 1 are also the rows of the list; another value, say 2, gives -1 and a blank
    // list instead of a misleading row.
    NextPrintoutState->setCurrentIndex(state == 0 || state == 1 ? state : -1);
}

void TForceESCPOSPrintoutView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(22, { Task }, { TaskLabel });
    LayOutRow(66, { PrintAction }, { PrintActionLabel });
    LayOutRow(110, { NextPrintoutState }, { NextPrintoutStateLabel });
}
