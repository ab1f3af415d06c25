#pragma once

#include <QString>

// What the test runner needs of the program that hosts it: its commands by
// name, and whether the user pressed Esc.
class ITestHost
{
public:
    virtual ~ITestHost() = default;

    // Runs the command of that name (letter case ignored) without arguments;
    // false when there is no such command. A command reports its checks
    // through the host's result line, which the host passes to the runner.
    virtual bool CallCommand(const QString& name) = 0;

    // True when Esc was pressed while the program was active since the
    // last call; the press is forgotten then.
    virtual bool TakeEscPress() = 0;
};
