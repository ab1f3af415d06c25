// The concession-value read of the ticket views against the scripted printer
// on loopback: 10,000 blocks read by the view (its loop, parsing and memo
// fill included) beside 10,000 plain SendAndReceive round trips of the same
// request, the two alternately in the same run and what the view adds taken
// pair by pair.
#include "Bench.Alternation.h"
#include "Device.Session.h"
#include "Operations.Views.DailyReportsConcessions.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Pairs = 5;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TPrinterEmulator printer;
    TPrinterModel model;
    model.Answer("116#s", "113#X12/2025-03-15 23:59\r2/1/37/5/4/12.5/1/", true);
    printer.SetResponder(model.Responder());
    const quint16 port = printer.Listen();
    try {
        TDeviceSession session;
        session.Open(EmulatorConfig::Client(port, 2000));
        constexpr int Count = TDailyReportsConcessionsView::MaxBlockRequests;

        TDailyReportsConcessionsView view;
        view.SetSession(&session);
        view.SetActionsEnabled(true);
        qsizetype lines = 0;
        Bench::Alternation::TAlternation reads;
        (void)reads.RunPairs(
            Pairs,
            [&] {
                const auto start = Clock::now();
                for (int i = 0; i < Count; ++i)
                    (void)session.SendAndReceive(QByteArrayLiteral("116#s"), true, true);
                return Seconds(Clock::now() - start);
            },
            [&] {
                const auto start = Clock::now();
                view.ButtonReadClick();
                const double seconds = Seconds(Clock::now() - start);
                lines = view.Data->document()->blockCount();
                return seconds;
            });
        const double plain = reads.BaseMedian();
        const double viaView = reads.MeasuredMedian();

        std::printf(
            "Plain SendAndReceive, %d round trips:   %7.3f s (%6.1f us each)\n", Count, plain, plain / Count * 1e6);
        std::printf("Concession-value read, %d blocks:       %7.3f s (%6.1f us each, %lld memo lines)\n", Count,
            viaView, viaView / Count * 1e6, static_cast<long long>(lines));
        std::printf("The view adds %.1f%% to the plain round trips; medians of %d alternating pairs\n",
            (reads.RatioMedian() - 1) * 100, Pairs);
        session.Close();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    return 0;
}
