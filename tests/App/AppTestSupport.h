#pragma once

#include "App.Session.h"
#include "Common.Windows1250.h"
#include "Configuration.h"
#include "Device.Session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <functional>

namespace AppTest {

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

// The text of a log file, decoded.
inline QString ReadLog(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? Common::Windows1250::Decode(file.readAll()) : QString();
}

// Short pauses, so that waits in tests stay short.
inline void UseShortTimings(TDeviceSession& session)
{
    TDeviceSessionTimings timings = session.Timings();
    timings.AvailabilityPauseMs = 5;
    timings.OpenWaitMs = 1000;
    session.SetTimings(timings);
}

// Processes events until the condition holds, at most timeoutMs.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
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

} // namespace AppTest
