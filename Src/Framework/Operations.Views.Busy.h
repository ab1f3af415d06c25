#pragma once

#include <QtGlobal>

#include <functional>

class QObject;
class QWidget;

// The busy runner: the one path by which any device action runs. One action
// at a time, with the wait cursor, the busy listeners told before and after,
// and the pressed control disabled meanwhile.
namespace Operations::Views::Busy {

using TAction = std::function<void()>;
using TBusyListener = std::function<void(bool busy)>;
using TBusyListenerId = quint64;

// True while an action runs.
bool IsBusy();

// Runs the action now, on the calling thread, when no other action runs;
// otherwise drops it without a word. Timer-driven reads run through here as
// well, so a tick that finds the runner busy is skipped. The wait cursor,
// the counter and the listeners are restored also when the action raises;
// the exception then passes on to the caller. Before the run ends, the input
// that queued up while the action held the GUI thread is delivered and, as
// the runner is still busy, any action it asks for is dropped: a burst of
// clicks on a slow printer runs the action once.
void RunBusy(const TAction& action);

// Disables the control, runs the action through RunBusy and enables the
// control again, also when the action raises or is dropped. Every send and
// read button of every view runs its action this way. True when the action
// ran (and did not raise); false when it was dropped.
bool RunBusyDisabling(QWidget* control, const TAction& action);

// A timer's read: runs the action now when no other action runs and answers
// true; otherwise drops it and answers false. It counts as running with the
// owner as its control, so a press meanwhile is dropped and the owner is not
// freed before it ends, but it shows no wait cursor and tells no busy
// listener (a tick every few hundred milliseconds would make the window
// flicker). The exception passes on to the caller.
bool RunQuietly(QWidget* owner, const TAction& action);

// Listeners are called in the order they were added; the owner form removes
// its listener when it is destroyed.
TBusyListenerId AddBusyListener(TBusyListener listener);
TBusyListenerId AddBusyListener(QObject* owner, TBusyListener listener);
void RemoveBusyListener(TBusyListenerId id);
void NotifyBusyListeners(bool busy);

// True while the running action was started by RunBusyDisabling with a
// control that is the object or lies inside it, already when the busy
// listeners hear of the run: a view whose own action runs must not be freed,
// and the recorder stores the shown view's own actions only.
bool IsRunningWithin(const QObject* object);

// Frees the object (deleteLater) at once when no action of its own runs,
// else as soon as that action has ended.
void DeleteWhenIdle(QObject* object);

} // namespace Operations::Views::Busy
