#pragma once

#include "Protocol.Commands.Fields.h"
#include "SalesViewsTestSupport.h"

// The reads of the sales views. In the error-handling modes 2 and 3 the
// scripted printer sends each read's result frame late, after its answer.
namespace SalesTest {

constexpr int LateMs = 150;

inline TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    TDateTime value = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(y, mo, d, h, mi, s, value));
    return value;
}

class SalesReadsTest : public SalesViewTest
{
protected:
    void NoErrors() const { EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString(); }

    // Result frames come late in this mode.
    void UseLateResults(TErrorHandlingMode mode)
    {
        UseErrorMode(mode);
        Model.SetResultTiming(TPrinterModel::TResultOrder::AfterAnswer, LateMs);
    }
};

} // namespace SalesTest
