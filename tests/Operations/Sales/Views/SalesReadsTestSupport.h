#pragma once

#include "Protocol.Commands.Fields.h"
#include "SalesViewsTestSupport.h"
#include "TestWait.h"

#include <QThread>

// The reads of the sales views take the next frame as their answer. In the
// error-handling modes 2 and 3 the scripted printer can send its result
// frame late, after the answer, so that it reaches the next read first.
namespace SalesTest {

constexpr int LateMs = 150;

inline TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    TDateTime value = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(y, mo, d, h, mi, s, value));
    return value;
}

// Waits for the result frame that the last answer left to come late, so
// that it reaches no later case.
inline void AwaitLateResult(TDeviceSession& session)
{
    EXPECT_TRUE(TestWait::Until(
        [&] { return !session.Communication().PeekReadBuffer(1).isEmpty(); }, "the last answer's late result frame"));
}

class SalesReadsTest : public SalesViewTest
{
protected:
    void NoErrors() const { EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString(); }

    // Result frames come late in this mode.
    void UseLateResults(TErrorHandlingMode mode)
    {
        UseErrorMode(mode);
        Model.SetLateResult(LateMs);
    }
};

} // namespace SalesTest
