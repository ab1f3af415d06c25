#include "Operations.Views.Busy.h"

#include "App.ExceptionGuard.h"
#include "UI.Listeners.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <utility>

namespace Operations::Views::Busy {

namespace {

struct TBusyState
{
    // Guards against re-entry from an action that pumps messages, not
    // against other threads: everything runs on the GUI thread.
    int Counter = 0;
    UI::Listeners::TListenerList<bool> Listeners;
    QPointer<QWidget> RunningControl;
    QList<QPointer<QObject>> PendingDeletes;
};

TBusyState& State()
{
    static TBusyState state;
    return state;
}

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void SetWaitCursor()
{
    if (HasGuiApplication())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void RestoreCursor()
{
    if (HasGuiApplication())
        QGuiApplication::restoreOverrideCursor();
}

void FlushPendingDeletes()
{
    const QList<QPointer<QObject>> pending = std::exchange(State().PendingDeletes, {});
    for (const QPointer<QObject>& object : pending)
        if (object)
            object->deleteLater();
}

// The action held the GUI thread: clicks and keys made meanwhile wait in the
// queue. They are delivered now, while the pressed control is still disabled
// and the runner still busy, so each of them is dropped instead of starting
// the action again once it is over.
void DropInputOfTheRun()
{
    if (HasGuiApplication())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EndRun()
{
    TBusyState& state = State();
    try {
        DropInputOfTheRun();
    } catch (...) {
        // The run must still end; the failure is reported like any other.
        App::ExceptionGuard::HandleException(std::current_exception());
    }
    RestoreCursor();
    --state.Counter;
    state.RunningControl = nullptr;
    if (state.Counter <= 0)
        FlushPendingDeletes();
    NotifyBusyListeners(false);
}

// The control is known before the listeners hear of the run, so that they
// can tell whose action it is (the recorder stores only the shown view's).
void RunBusyFrom(QWidget* control, const TAction& action)
{
    TBusyState& state = State();
    if (state.Counter > 0)
        return;
    ++state.Counter;
    state.RunningControl = control;
    SetWaitCursor();
    try {
        NotifyBusyListeners(true);
        if (action)
            action();
    } catch (...) {
        EndRun();
        throw;
    }
    EndRun();
}

} // namespace

bool IsBusy()
{
    return State().Counter > 0;
}

void RunBusy(const TAction& action)
{
    RunBusyFrom(nullptr, action);
}

bool RunBusyDisabling(QWidget* control, const TAction& action)
{
    QPointer<QWidget> guarded(control);
    if (control)
        control->setEnabled(false);
    bool ran = false;
    try {
        RunBusyFrom(control, [&] {
            ran = true;
            if (action)
                action();
        });
    } catch (...) {
        if (guarded)
            guarded->setEnabled(true);
        throw;
    }
    if (guarded)
        guarded->setEnabled(true);
    return ran;
}

bool RunQuietly(QWidget* owner, const TAction& action)
{
    TBusyState& state = State();
    if (state.Counter > 0)
        return false;
    ++state.Counter;
    state.RunningControl = owner;
    const auto end = qScopeGuard([&state] {
        --state.Counter;
        state.RunningControl = nullptr;
        if (state.Counter <= 0)
            FlushPendingDeletes();
    });
    if (action)
        action();
    return true;
}

TBusyListenerId AddBusyListener(TBusyListener listener)
{
    return State().Listeners.Add(std::move(listener));
}

TBusyListenerId AddBusyListener(QObject* owner, TBusyListener listener)
{
    return State().Listeners.Add(owner, std::move(listener));
}

void RemoveBusyListener(TBusyListenerId id)
{
    State().Listeners.Remove(id);
}

void NotifyBusyListeners(bool busy)
{
    State().Listeners.Call(UI::Listeners::TCallOrder::FirstAddedFirst, busy);
}

bool IsRunningWithin(const QObject* object)
{
    const TBusyState& state = State();
    if (state.Counter <= 0 || !object)
        return false;
    for (const QObject* current = state.RunningControl.data(); current; current = current->parent())
        if (current == object)
            return true;
    return false;
}

void DeleteWhenIdle(QObject* object)
{
    if (!object)
        return;
    if (IsRunningWithin(object))
        State().PendingDeletes.append(object);
    else
        object->deleteLater();
}

} // namespace Operations::Views::Busy
