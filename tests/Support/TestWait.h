#pragma once

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QThread>

#include <string>

// Waiting in tests. A test waits for the event it needs (a count reached, a
// state, a file), never for a fixed time; the time-out only guards against
// a deadlock, so it is minutes long and a loaded or slow machine never
// reaches it. It stays below CTest's time-out of a test, so a deadlock is
// reported with what did not happen.
namespace TestWait {

inline constexpr int DeadlockGuardMs = 2 * 60 * 1000;

// Polls the condition on this thread, without an event loop, until it
// holds; the failure names what did not happen.
template <typename TCondition>
::testing::AssertionResult Until(TCondition condition, const std::string& what, int guardMs = DeadlockGuardMs)
{
    QDeadlineTimer deadline(guardMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << what << " did not happen within " << guardMs / 1000 << " s";
        QThread::msleep(5);
    }
    return ::testing::AssertionSuccess();
}

} // namespace TestWait
