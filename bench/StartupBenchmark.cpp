// Start-up of the service program, in process: from an existing application
// object to the main window's first paint (host hooks, start-up language,
// image store, main window with its logs, session and settings, show). Runs
// on the offscreen platform unless another one is chosen, in a settings
// folder of its own, and prints the first (cold) start and the spread of the
// following ones.
#include "App.MainWindow.h"
#include "App.Session.h"
#include "Bench.PaintWatch.h"
#include "Configuration.h"
#include "ImageStore.h"
#include "Translation.UI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 15;

using Bench::PaintWatch::TPaintWatch;

double StartOnce()
{
    QElapsedTimer timer;
    timer.start();
    App::Session::StartUnit();
    Translation::UI::ApplyStartupLanguage();
    const auto store = std::make_unique<TImageStore>();
    TPaintWatch watch;
    double elapsed = 0;
    {
        TMainWindow window;
        window.installEventFilter(&watch);
        window.show();
        watch.WaitForPaint();
        elapsed = timer.nsecsElapsed() / 1e6;
    }
    Configuration::FreeConfig();
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    Bench::PaintWatch::UseOwnSettings(home);
    QApplication application(argc, argv);

    const double first = StartOnce();
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i)
        times.push_back(StartOnce());
    std::sort(times.begin(), times.end());
    std::printf(
        "Start-up to the main window's first paint (%s platform)\n", qPrintable(QGuiApplication::platformName()));
    std::printf("  first start:  %8.1f ms\n", first);
    std::printf("  next %d starts: min %.1f ms, median %.1f ms, max %.1f ms\n", Runs, times.front(),
        times[times.size() / 2], times.back());
    std::printf("  goal: at most 500 ms\n");
    return first <= 500.0 ? 0 : 1;
}
