#pragma once

// Every pause and wait limit of the demonstration program in one record, in
// milliseconds, so that tests can shorten them.
struct TDemoTimings
{
    // Between device-status reads that failed.
    int StatusRetryPauseMs = 300;
    // A device held in its local menu or waiting for a keyboard confirmation.
    int OfflineWaitLimitMs = 90000;
    int OfflinePollMs = 2000;
    // A printer that is still printing after a failed test.
    int PrintingWaitLimitMs = 60000;
    int PrintingPollMs = 250;
    // A wait at least this long is noted.
    int PrintingNoteFromMs = 1000;
    // After the pharmacy's valuation list was cleared.
    int PharmacyClearPauseMs = 300;
    // Waiting for an idle device before a raw exchange: the limit and the
    // pause between status reads.
    int DeviceIdleWaitMs = 60000;
    int DeviceIdlePollMs = 250;
    // Before the status byte that follows a raw frame to the PC2 port.
    int EnqPauseMs = 100;
    // The control's time-out while a daily report prints.
    int DailyReportTimeoutMs = 120000;
};

namespace Control::Timings {

const TDemoTimings& Current();
void Set(const TDemoTimings& timings);

// Blocks the calling thread for the given time.
void Pause(int milliseconds);

} // namespace Control::Timings
