#pragma once

// What the service program's benchmarks share: the wait for a window's first
// paint and a settings folder of their own.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>

namespace Bench::PaintWatch {

class TPaintWatch : public QObject
{
public:
    bool Painted = false;

    // Runs the event loop until the watched widget has painted once.
    void WaitForPaint()
    {
        while (!Painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

// Settings and home in the given folder, the offscreen platform unless
// another one is chosen; before the application object is made.
inline void UseOwnSettings(const QTemporaryDir& home)
{
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace Bench::PaintWatch
