#include "Operations.Views.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace Operations::Views {

namespace {

struct TListenerEntry
{
    TBusyListenerId Id;
    TBusyListener Listener;
};

struct TBusyState
{
    // Guards against re-entry from an action that pumps messages, not
    // against other threads: everything runs on the GUI thread.
    int Counter = 0;
    std::vector<TListenerEntry> Listeners;
    TBusyListenerId NextListenerId = 1;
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

void EndRun()
{
    TBusyState& state = State();
    RestoreCursor();
    --state.Counter;
    state.RunningControl = nullptr;
    if (state.Counter <= 0)
        FlushPendingDeletes();
    NotifyBusyListeners(false);
}

} // namespace

bool IsBusy()
{
    return State().Counter > 0;
}

void RunBusy(const TAction& action)
{
    TBusyState& state = State();
    if (state.Counter > 0)
        return;
    ++state.Counter;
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

void RunBusyDisabling(QWidget* control, const TAction& action)
{
    QPointer<QWidget> guarded(control);
    if (control)
        control->setEnabled(false);
    try {
        RunBusy([&] {
            State().RunningControl = guarded;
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
}

TBusyListenerId AddBusyListener(TBusyListener listener)
{
    TBusyState& state = State();
    const TBusyListenerId id = state.NextListenerId++;
    state.Listeners.push_back({ id, std::move(listener) });
    return id;
}

TBusyListenerId AddBusyListener(QObject* owner, TBusyListener listener)
{
    const TBusyListenerId id = AddBusyListener(std::move(listener));
    if (owner)
        QObject::connect(owner, &QObject::destroyed, [id] { RemoveBusyListener(id); });
    return id;
}

void RemoveBusyListener(TBusyListenerId id)
{
    auto& listeners = State().Listeners;
    std::erase_if(listeners, [id](const TListenerEntry& entry) { return entry.Id == id; });
}

void NotifyBusyListeners(bool busy)
{
    // A listener may add or remove listeners; walk a copy of the ids and
    // skip the ones removed meanwhile.
    std::vector<TBusyListenerId> ids;
    for (const TListenerEntry& entry : State().Listeners)
        ids.push_back(entry.Id);
    for (TBusyListenerId id : ids) {
        TBusyListener listener;
        for (const TListenerEntry& entry : State().Listeners)
            if (entry.Id == id)
                listener = entry.Listener;
        if (listener)
            listener(busy);
    }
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

} // namespace Operations::Views
