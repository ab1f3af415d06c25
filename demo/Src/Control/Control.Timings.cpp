/*
 * Holds one process-wide record that Set overwrites whole, so a reference kept from Current sees
 * later changes.
 */
#include "Control.Timings.h"

#include <chrono>
#include <thread>

namespace Control::Timings {

namespace {

TDemoTimings& Record()
{
    static TDemoTimings timings;
    return timings;
}

} // namespace

const TDemoTimings& Current()
{
    return Record();
}

void Set(const TDemoTimings& timings)
{
    Record() = timings;
}

void Pause(int milliseconds)
{
    // Zero or less returns without sleeping.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace Control::Timings
