/*
 * Checks the runner that lets one user action run at a time: a call that arrives while an action
 * is still running is dropped, not queued. RunBusy, RunBusyDisabling and RunQuietly share that one
 * busy state, so the tests start a call inside a running action, directly or from a timer tick,
 * and look at what became of it. The wait cursor, the listeners and the busy state outlive a test,
 * so a test that left them unbalanced would disturb the next one. Deferred deletions are flushed
 * by hand, because no event loop runs between the steps.
 */
#include "Operations.Views.h"

#include "App.ExceptionGuard.h"
#include "Common.Exception.h"
#include "Operations.Views.Busy.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace Operations::Views;
using namespace Operations::Views::Busy;

namespace {

// A type of its own keeps EXPECT_THROW from accepting some other failure, and its name is what the
// handler test expects from Describe.
PELMAR_DECLARE_EXCEPTION(ESampleFailure, Exception)

// Records what the busy listeners hear, and removes its listener at the end.
struct TListenerLog
{
    TListenerLog()
    {
        // The callback keeps this, so a log must stay where it was built; a copy would not be
        // registered but would still remove the listener on its end.
        Id = AddBusyListener([this](bool busy) { Calls.push_back(busy); });
    }
    ~TListenerLog() { RemoveBusyListener(Id); }
    TBusyListenerId Id;
    std::vector<bool> Calls;
};

// Counts how often its enabled state changes.
class TCountingButton : public QPushButton
{
public:
    int EnabledChanges = 0;

protected:
    // Qt sends EnabledChange when the state really changes, so one disable and one enable count as
    // 2.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            ++EnabledChanges;
        QPushButton::changeEvent(event);
    }
};

void ExpectAtRest()
{
    EXPECT_FALSE(IsBusy());
    // Null means that the stack of override cursors is empty, so a cursor set without its matching
    // restore shows up here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

TEST(BusyRunner, RunsOneActionAndDropsASecondOneStartedMeanwhile)
{
    TListenerLog log;
    int outer = 0;
    int inner = 0;
    RunBusy([&] {
        ++outer;
        EXPECT_TRUE(IsBusy());
        // A failed ASSERT leaves just the lambda, so the null cursor is not read and the checks
        // after RunBusy still run.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        RunBusy([&] { ++inner; });
    });
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    // One pair of calls: the dropped inner run must not notify the listeners.
    EXPECT_EQ(log.Calls, (std::vector<bool> { true, false }));
    ExpectAtRest();
}

TEST(BusyRunner, AThrowingActionLeavesCounterCursorListenersAndControlBalanced)
{
    TListenerLog log;
    QPushButton button;
    EXPECT_THROW(RunBusyDisabling(&button,
                     [&] {
                         EXPECT_FALSE(button.isEnabled());
                         throw ESampleFailure(QStringLiteral("Przekroczony czas oczekiwania"));
                     }),
        ESampleFailure);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(log.Calls, (std::vector<bool> { true, false }));
    ExpectAtRest();
    // The runner takes the next action again.
    bool ran = false;
    RunBusy([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(BusyRunner, ASecondButtonIsDisabledAroundItsDroppedCall)
{
    QPushButton first;
    TCountingButton second;
    bool secondRan = false;
    RunBusyDisabling(&first, [&] {
        // A press that arrives while the first action pumps messages.
        RunBusyDisabling(&second, [&] { secondRan = true; });
        // The second button is usable again at once, while the first stays disabled until its own
        // action ends.
        EXPECT_TRUE(second.isEnabled());
        EXPECT_FALSE(first.isEnabled());
    });
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(second.EnabledChanges, 2); // disabled and enabled again around the dropped call
    EXPECT_TRUE(first.isEnabled());
    EXPECT_TRUE(second.isEnabled());
    ExpectAtRest();
}

TEST(BusyRunner, AFailingListenerStillLeavesTheRunnerAtRest)
{
    // Throws on the busy notice alone, which comes before the action; that is why ran stays false.
    const TBusyListenerId id = AddBusyListener([](bool busy) {
        if (busy)
            throw ESampleFailure(QStringLiteral("listener"));
    });
    bool ran = false;
    EXPECT_THROW(RunBusy([&] { ran = true; }), ESampleFailure);
    RemoveBusyListener(id);
    EXPECT_FALSE(ran);
    ExpectAtRest();
}

TEST(BusyRunner, ListenersAreCalledInOrderAndLeaveWithTheirOwner)
{
    std::vector<int> order;
    auto owner = std::make_unique<QObject>();
    const TBusyListenerId first = AddBusyListener([&](bool busy) {
        if (busy)
            order.push_back(1);
    });
    AddBusyListener(owner.get(), [&](bool busy) {
        if (busy)
            order.push_back(2);
    });
    // Calls the listeners without running an action. The three rounds add 1 and 2, then 1, then
    // nothing.
    NotifyBusyListeners(true);
    owner.reset();
    NotifyBusyListeners(true);
    RemoveBusyListener(first);
    NotifyBusyListeners(true);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 1 }));
}

TEST(BusyRunner, ATimerTickThatFindsTheRunnerBusyIsSkipped)
{
    int ticks = 0;
    int tickReads = 0;
    QTimer timer;
    // With interval 0 the timer is due whenever events are processed, so the loop below gets its
    // ticks quickly.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        ++ticks;
        RunBusy([&] { ++tickReads; });
    });
    timer.start();
    RunBusy([&] {
        // A long action pumps the message queue.
        for (int i = 0; i < 20 && ticks < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    });
    timer.stop();
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(tickReads, 0);
}

TEST(BusyRunner, AViewIsFreedOnlyAfterItsOwnActionHasEnded)
{
    QPointer<QWidget> view = new QWidget;
    auto* button = new QPushButton(view);
    QWidget other;
    // Starts as true so that the test fails if the action does not run.
    bool deletedDuringAction = true;
    RunBusyDisabling(button, [&] {
        EXPECT_TRUE(IsRunningWithin(view));
        EXPECT_TRUE(IsRunningWithin(button));
        EXPECT_FALSE(IsRunningWithin(&other));
        DeleteWhenIdle(view);
        // Carries out deletions that are already posted; a view posted too early would be gone by
        // the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deletedDuringAction = view.isNull();
    });
    EXPECT_FALSE(deletedDuringAction);
    EXPECT_FALSE(IsRunningWithin(view));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST(BusyRunner, AButtonSlotThatFailsReachesTheApplicationHandler)
{
    std::vector<QString> handled;
    // The handler refers to a local vector, so the previous one must be back before the test
    // returns.
    auto previous = App::ExceptionGuard::InstallHandler(
        [&](std::exception_ptr error) { handled.push_back(App::ExceptionGuard::Describe(error).ClassName); });
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &button, App::ExceptionGuard::Slot([&] {
        RunBusyDisabling(&button, [] { throw ESampleFailure(QStringLiteral("Błąd drukarki")); });
    }));
    button.click();
    App::ExceptionGuard::InstallHandler(previous);
    EXPECT_EQ(handled, (std::vector<QString> { QStringLiteral("ESampleFailure") }));
    EXPECT_TRUE(button.isEnabled());
    ExpectAtRest();
}

TEST(BusyRunner, AQuietRunHoldsTheRunnerWithoutCursorOrListeners)
{
    TListenerLog log;
    QPointer<QWidget> view = new QWidget;
    QPushButton other;
    bool otherRan = false;
    bool nestedQuiet = false;
    EXPECT_TRUE(RunQuietly(view, [&] {
        EXPECT_TRUE(IsBusy());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(IsRunningWithin(view));
        // A press and another tick while it reads are dropped.
        EXPECT_FALSE(RunBusyDisabling(&other, [&] { otherRan = true; }));
        // RunQuietly reports whether its action ran, so a dropped tick can be told from a finished
        // one.
        nestedQuiet = RunQuietly(view, [] {});
        DeleteWhenIdle(view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(view.isNull());
    }));
    EXPECT_FALSE(otherRan);
    EXPECT_FALSE(nestedQuiet);
    EXPECT_TRUE(log.Calls.empty());
    ExpectAtRest();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());

    // While another action runs, a quiet run is skipped; a failing one passes
    // its exception on and leaves the runner at rest.
    bool quietRan = false;
    RunBusy([&] { EXPECT_FALSE(RunQuietly(nullptr, [&] { quietRan = true; })); });
    EXPECT_FALSE(quietRan);
    EXPECT_THROW(RunQuietly(nullptr, [] { throw ESampleFailure(QStringLiteral("timeout")); }), ESampleFailure);
    // The single pair comes from the RunBusy call above; the quiet runs added nothing.
    EXPECT_EQ(log.Calls, (std::vector<bool> { true, false }));
    ExpectAtRest();
}
