#pragma once

// Pauses and limits of the tunnel test and the console. The defaults are the
// program's; tests shorten them.
struct TTunnelTimings
{
    // A tunnel test's read gives up after this long without new data.
    int NoProgressLimitMs = 15000;
    // The pause after a repetition when the interval is not a number.
    int DefaultIntervalMs = 1000;
    // The pause after each piece of text sent to the console: this many
    // passes of a short sleep, each followed by the events that came.
    int ConsolePausePasses = 101;
    int ConsolePauseStepMs = 10;
};
