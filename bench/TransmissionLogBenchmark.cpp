// Loading and showing a ".log" of 20,000 entries as "Wczytaj" does (the INI
// document read, the section's log taken out of it, the memo filled),
// beside reading the same file with the INI class alone, the two alternately
// in the same run and their ratio taken pair by pair; then the save of the
// same log. Each figure is the median of five runs or pairs.
#include "Bench.Alternation.h"
#include "Common.IniFile.h"
#include "Operations.Views.TransmissionLog.h"
#include "Protocol.Commands.TransmissionLogFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int EntryCount = 20000;
constexpr int Runs = 5;

double Seconds(const std::function<void()>& run)
{
    const Clock::time_point start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double MedianSeconds(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i)
        times.push_back(Seconds(run));
    return Bench::Alternation::Median(times);
}

// A log as a printer records a session: a command, its answer, 10 ms apart,
// 20 to 60 bytes each.
QList<TLogEntry> SampleLog()
{
    using Protocol::Commands::TransmissionLog::FormatLogTime;
    using Protocol::Commands::TransmissionLog::ParseLogTime;
    const TDateTime start = ParseLogTime(QStringLiteral("2024-05-06 07:08:09:000"));
    QList<TLogEntry> log;
    for (int i = 0; i < EntryCount; ++i) {
        TLogEntry entry;
        entry.COMNumber = 1;
        entry.SentByPC = i % 2 == 0;
        // As a file keeps it: to the millisecond.
        entry.DateTime = ParseLogTime(FormatLogTime(start + i * 10 / 86400000.0));
        QByteArray data = "\x1bP" + QByteArray::number(i) + "#s";
        while (data.size() < 20 + i % 41)
            data.append(char('A' + (i + data.size()) % 26));
        entry.DataRaw = data + "\x1b\\";
        log.append(entry);
    }
    return log;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString path = folder.filePath(QStringLiteral("sesja.log"));
    const QList<TLogEntry> log = SampleLog();

    const double save = MedianSeconds([&] {
        TIniFile file(path);
        Protocol::Commands::TransmissionLogFile::SaveLog(file, log);
        file.UpdateFile();
    });
    std::printf("log of %d entries, %lld bytes\n", EntryCount, qlonglong(QFileInfo(path).size()));

    TTransmissionLogView view;
    Bench::Alternation::TAlternation reads;
    reads.RunPairs(
        Runs, [&] { return Seconds([&] { TIniFile file(path); }); },
        [&] {
            return Seconds([&] {
                view.LoadLogFromFile(path);
                view.ShowEntries();
            });
        });
    const double iniAlone = reads.BaseMedian();
    const double loadAndShow = reads.MeasuredMedian();
    if (view.Log() != log || view.Data->blockCount() != 2 * EntryCount) {
        std::fprintf(stderr, "the loaded log differs from the saved one\n");
        return 1;
    }
    const TIniFile file(path);
    const QString section = file.ReadSections().value(0);
    const double takeOut
        = MedianSeconds([&] { (void)Protocol::Commands::TransmissionLogFile::LoadLog(file, section); });
    const double show = MedianSeconds([&] { view.ShowEntries(); });

    std::printf("read with TIniFile alone:          %8.1f ms\n", iniAlone * 1000);
    std::printf("load and show (\"Wczytaj\"):         %8.1f ms (%.2f x the INI read)\n", loadAndShow * 1000,
        reads.RatioMedian());
    std::printf("  of which the log taken out:      %8.1f ms\n", takeOut * 1000);
    std::printf("  of which the memo filled:        %8.1f ms\n", show * 1000);
    std::printf("save into the file (\"Zapisz\"):     %8.1f ms\n", save * 1000);
    return 0;
}
