#pragma once

#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "PrinterEmulator.h"
#include "TestFiles.h"
#include "TestValues.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace AppTest {

using ::U;

// Starts from an empty settings file.
inline void ResetSettings()
{
    Configuration::FreeConfig();
    QFile::remove(Configuration::SettingsFileName());
}

inline void SetSetting(const QString& section, const QString& key, const QString& value)
{
    Configuration::Config().WriteString(section, key, value);
}

using TestFiles::ReadLog;

// Short pauses, so that waits in tests stay short.
inline void UseShortTimings(TDeviceSession& session)
{
    TDeviceSessionTimings timings = session.Timings();
    timings.AvailabilityPauseMs = 5;
    timings.OpenWaitMs = 1000;
    session.SetTimings(timings);
}

// Processes events until the condition holds, at most timeoutMs: a deadlock
// guard unless the test lets events run for a while on purpose (a condition
// that never holds).
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = TestWait::DeadlockGuardMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

// The view of the operation as the operations window makes it, its stored
// state loaded; null, with a failed expectation, when the factory makes no
// view of that class.
template <typename TView>
std::unique_ptr<TView> MakeOperationView(int operationId, QWidget* owner, TDeviceSession* session)
{
    std::unique_ptr<TOperationView> view(Operations::Views::Factory::CreateOperationView(operationId, owner, session));
    auto* typed = dynamic_cast<TView*>(view.get());
    EXPECT_NE(typed, nullptr) << operationId;
    if (!typed)
        return nullptr;
    std::unique_ptr<TView> result(static_cast<TView*>(view.release()));
    result->LoadState();
    return result;
}

// A detection scan walks ports and addresses.
template <typename TForm> testing::AssertionResult WaitUntilScanned(const TForm& form)
{
    if (WaitFor([&] { return form.Scanned(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the scan did not end";
}

// The frames the printer got, status bytes left out.
inline std::vector<TEmulatorRequest> FrameRequests(const TPrinterEmulator& printer)
{
    std::vector<TEmulatorRequest> frames;
    for (const TEmulatorRequest& request : printer.Requests())
        if (request.Kind == TEmulatorRequest::TKind::Frame)
            frames.push_back(request);
    return frames;
}

// Their payloads.
inline QList<QByteArray> FramePayloads(const TPrinterEmulator& printer)
{
    QList<QByteArray> payloads;
    for (const TEmulatorRequest& request : FrameRequests(printer))
        payloads << request.Payload;
    return payloads;
}

// Their bytes as they came, framing included.
inline QList<QByteArray> RawFrames(const TPrinterEmulator& printer)
{
    QList<QByteArray> frames;
    for (const TEmulatorRequest& request : FrameRequests(printer))
        frames << request.Raw;
    return frames;
}

} // namespace AppTest
