/*
 * Programs or reads one printer setting, the method of computing a concession. The task box
 * decides which button works: TaskChange adjusts the method box, then UpdateEnabling derives the
 * enabled states from the task and FActionsEnabled. An entry's position has a meaning in both
 * boxes, as a task constant or as the method number given to the command, so the entries must not
 * be reordered.
 */
#include "Operations.Views.ConcessionMethod.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.ConcessionMethod.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace ConcessionMethod = Protocol::Commands::ConcessionMethod;
using App::ExceptionGuard::Slot;

TConcessionMethodView::TConcessionMethodView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Metoda liczenia rabatu / ulgi")))
    , TaskLabel(AddLabel(QStringLiteral("TaskLabel"), QString::fromUtf8(TRANSLATABLE("Zadanie"))))
    , Task(AddCombo(QStringLiteral("Task"),
          { QString::fromUtf8(TRANSLATABLE("Zaprogramuj metodę liczenia ulgi")),
              QString::fromUtf8(TRANSLATABLE("Odczytaj metodę liczenia ulgi")) },
          0))
    , MethodLabel(AddLabel(QStringLiteral("MethodLabel"), QString::fromUtf8(TRANSLATABLE("Metoda"))))
    , Method(AddCombo(QStringLiteral("Method"),
          { QString::fromUtf8(TRANSLATABLE("Bezpośrednia: kwota ulgi = kwota × ulga%")),
              QString::fromUtf8(TRANSLATABLE("Pośrednia: kwota ulgi = kwota × (100% + ulga%) - kwota")) },
          0))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), QString::fromUtf8(TRANSLATABLE("Odbierz")),
          QStringLiteral("fiscalprinterread")))
{
    // This signal comes only from a choice by the user. Code that changes the index has to call
    // TaskChange itself, as AfterLoadState does after a load.
    connect(Task, &QComboBox::activated, this, Slot([this] { TaskChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    TaskChange();
}

void TConcessionMethodView::SetActionsEnabled(bool enabled)
{
    // Stored and not just applied, because the buttons also depend on the task and are worked out
    // again at each change of it.
    FActionsEnabled = enabled;
    UpdateEnabling();
}

void TConcessionMethodView::AfterLoadState()
{
    TaskChange();
}

void TConcessionMethodView::TaskChange()
{
    // For reading, the box is emptied until an answer fills it. For programming, an empty box
    // falls back to the first method, so that a valid number is sent; a method already shown, such
    // as 1 from an earlier read, is kept.
    if (Task->currentIndex() == ReadTask)
        Method->setCurrentIndex(-1);
    else if (Method->currentIndex() < 0)
        Method->setCurrentIndex(0);
    UpdateEnabling();
}

void TConcessionMethodView::UpdateEnabling()
{
    const int task = Task->currentIndex();
    ButtonSend->setEnabled(FActionsEnabled && task == ProgramTask);
    ButtonRead->setEnabled(FActionsEnabled && task == ReadTask);
    // Depends on the task alone, so a method can be chosen while the actions are disabled.
    Method->setEnabled(task == ProgramTask);
}

void TConcessionMethodView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend,
        [this] { Device().ExecuteChecked(ConcessionMethod::BuildSetMethodCommand(Method->currentIndex())); });
}

void TConcessionMethodView::ButtonReadClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [this] {
        TDeviceSession& session = Device();
        const QByteArray answer = session.SendAndReceive(ConcessionMethod::BuildReadMethodRequest(), true, true);
        const int method = ConcessionMethod::ParseMethodAnswer(
            Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()));
        // A number without an entry empties the box: with two entries, 0 and 1 are shown, while 2
        // becomes -1.
        Method->setCurrentIndex(method >= 0 && method < Method->count() ? method : -1);
    });
}

void TConcessionMethodView::ArrangeControls()
{
    LayOutButtons({ ButtonRead, ButtonSend });
    LayOutRow(22, { Task }, { TaskLabel });
    LayOutRow(62, { Method }, { MethodLabel });
}
