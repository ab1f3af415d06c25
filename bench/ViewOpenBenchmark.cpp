// Opening each operation's view in the operations window, as a user's click
// on the list does: made by the factory and translated, its state loaded,
// shown, to its first paint. Every id of the catalogue, hidden ones too, in
// Polish, on the offscreen platform unless another one is chosen, in a
// settings folder of its own and without a printer (a dialog any view shows
// is answered at once). Prints the slowest views and the median against the
// goal of 50 ms for any view; each view is opened a few times and its best
// time kept, so a stray pause of the machine does not count. Ids given as
// arguments open only those views.
#include "App.MainWindow.h"
#include "App.Session.h"
#include "App.Views.h"
#include "Bench.PaintWatch.h"
#include "Configuration.h"
#include "ImageStore.h"
#include "Operations.Form.h"
#include "Operations.Registry.h"
#include "Operations.Views.Factory.h"
#include "Translation.UI.h"
#include "UI.Modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 3;
constexpr double GoalMs = 50.0;
constexpr int Slowest = 10;

using Bench::PaintWatch::TPaintWatch;

struct TOpening
{
    int Id;
    double Ms;
};

double OpenOnce(TOperationsForm& form, int operationId)
{
    TPaintWatch watch;
    QElapsedTimer timer;
    timer.start();
    form.ShowOperation(operationId);
    QWidget* view = form.CurrentView();
    if (!view)
        return -1;
    view->installEventFilter(&watch);
    watch.WaitForPaint();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    view->removeEventFilter(&watch);
    // The view's queued start (Activate) runs outside the time.
    QCoreApplication::processEvents();
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    Bench::PaintWatch::UseOwnSettings(home);
    QApplication application(argc, argv);
    UI::Modal::ExecuteModalHook = [](QDialog&) { return int(UI::Modal::mrCancel); };

    App::Session::StartUnit();
    Translation::UI::ApplyStartupLanguage();
    App::Views::RegisterViews();
    std::vector<TOpening> openings;
    {
        const auto store = std::make_unique<TImageStore>();
        TMainWindow window;
        window.show();
        TOperationsForm form(&window, &App::Session::Session());
        form.resize(800, 600);
        form.show();
        QCoreApplication::processEvents();

        // The ids given as arguments, else every id of the catalogue.
        std::vector<int> ids;
        for (int i = 1; i < argc; ++i)
            ids.push_back(QString::fromLocal8Bit(argv[i]).toInt());
        if (ids.empty())
            for (const TOperationInfo& row : Operations::Registry::OperationCatalogue)
                if (std::find(ids.begin(), ids.end(), row.Id) == ids.end())
                    ids.push_back(row.Id);
        for (const int id : ids) {
            double best = -1;
            for (int run = 0; run < Runs; ++run) {
                const double ms = OpenOnce(form, id);
                if (ms >= 0 && (best < 0 || ms < best))
                    best = ms;
            }
            if (best < 0)
                std::printf("  operation %d: no view\n", id);
            else
                openings.push_back({ id, best });
        }
    }
    Configuration::FreeConfig();
    if (openings.empty())
        return 1;

    std::sort(openings.begin(), openings.end(), [](const TOpening& a, const TOpening& b) { return a.Ms > b.Ms; });
    std::printf("Opening a view to its first paint, best of %d (%s platform), %zu views\n", Runs,
        qPrintable(QGuiApplication::platformName()), openings.size());
    std::printf("  slowest:\n");
    for (size_t i = 0; i < openings.size() && i < size_t(Slowest); ++i)
        std::printf("    %3d %s %8.1f ms\n", openings[i].Id,
            qPrintable(Operations::Views::Factory::OperationTitle(openings[i].Id).leftJustified(50, u' ', true)),
            openings[i].Ms);
    std::printf("  median: %.1f ms\n", openings[openings.size() / 2].Ms);
    const auto over
        = std::count_if(openings.begin(), openings.end(), [](const TOpening& opening) { return opening.Ms > GoalMs; });
    std::printf("  goal: at most %.0f ms for any view; %td over it\n", GoalMs, over);
    return over == 0 ? 0 : 1;
}
