#include "Runner.Types.h"

#include <gtest/gtest.h>

// A string echoed from the command line stays on its line of the report and
// of standard error.
TEST(RunnerTypes, OneLineShowsLineBreaksAndControlCharacters)
{
    const struct
    {
        QString Text;
        QString Line;
    } cases[] = {
        { QStringLiteral("COM1\nX"), QStringLiteral("COM1<LF>X") },
        { QStringLiteral("a\r\nb\tc"), QStringLiteral("a<CR><LF>b<WCK>c") },
        { QString::fromUtf8("x\u2028y\u2029z\u0085"), QStringLiteral("x<U+2028>y<U+2029>z<#$85>") },
        { QString::fromUtf8("Port=łódź;Speed=9600 {x|y}"), QString::fromUtf8("Port=łódź;Speed=9600 {x|y}") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Runner::Types::OneLine(c.Text), c.Line) << c.Text.toStdString();
}
