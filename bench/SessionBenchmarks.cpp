// Figures of the device session against the scripted printer on loopback:
//  - 1,000 short commands through the session, each paired with a bare round
//    trip of the same frame through the session's own link; the session's
//    extra cost per command at the median is the difference of the medians;
//  - reads and checked commands in error-handling mode 3, whose printer
//    sends a result frame after every command, beside the same in mode 0,
//    interleaved;
//  - what the rule for abandoned requests costs a command when nothing was
//    abandoned: the checks it makes before each send;
//  - chunked generated-report and e-document downloads with a printer that
//    answers at once, in payload megabytes per second.
#include "Bench.Alternation.h"
#include "Communication.h"
#include "Communication.Logger.h"
#include "Device.Session.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Protocol.FrameCodec.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Bench::Alternation::Median;
using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

struct TFigures
{
    double BareMedian;
    double SessionMedian;
    double Session90;
};

// Each round: one bare exchange of the frame through the link, then one
// session call; interleaved so that both see the same machine load.
template <typename TCall>
TFigures CompareWithBareLink(TDeviceSession& session, const QByteArray& bareFrame, int count, TCall call)
{
    TCommunication& link = session.Communication();
    const QList<QByteArray> end { QByteArrayLiteral("\x1b\\") };
    std::vector<double> bare, viaSession;
    bare.reserve(size_t(count));
    viaSession.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QByteArray answer;
        const auto t0 = Clock::now();
        link.ClearReadBuffer();
        link.Write(bareFrame);
        if (!link.Read(answer, end)) {
            std::fprintf(stderr, "bare round trip timed out\n");
            std::exit(1);
        }
        const auto t1 = Clock::now();
        call();
        const auto t2 = Clock::now();
        bare.push_back(Microseconds(t1 - t0));
        viaSession.push_back(Microseconds(t2 - t1));
    }
    return { Median(bare), Median(viaSession), Percentile(viaSession, 0.9) };
}

void PrintCommandFigures(const char* name, const TFigures& f)
{
    std::printf("%-44s bare median %8.1f us | session median %8.1f us (p90 %8.1f) | session cost %7.1f us\n", name,
        f.BareMedian, f.SessionMedian, f.Session90, f.SessionMedian - f.BareMedian);
}

void CommandFigures(quint16 port, TPrinterModel& model)
{
    constexpr int Count = 1000;
    TDeviceSession session;
    session.Open(EmulatorConfig::Client(port, 2000));

    model.Answer("#v", "#V3.00 ORVANTA FP-1/");
    const QByteArray versionFrame = Protocol::FrameCodec::EncodeFrame("#v");
    for (int i = 0; i < 50; ++i) // warm-up
        session.SendAndReceive("#v", false);
    PrintCommandFigures("SendAndReceive (1,000 short commands)",
        CompareWithBareLink(session, versionFrame, Count, [&] { session.SendAndReceive("#v", false); }));

    // A checked command whose automatic answer "0#Z" is verified.
    model.SetErrorMode(ehmAutoSend);
    session.SetErrorHandlingMode(ehmAutoSend);
    const QByteArray commandFrame = Protocol::FrameCodec::EncodeFrame("#k");
    PrintCommandFigures("ExecuteChecked, automatic answer (1,000)",
        CompareWithBareLink(session, commandFrame, Count, [&] { session.ExecuteChecked("#k"); }));

    // The same with a traffic log and a log callback, as the program runs.
    QTemporaryDir folder;
    Communication::Logger::SetLogger(std::make_unique<TLogger>(folder.filePath("bench.log")));
    int lines = 0;
    session.OnLog = [&lines](const QString&) { ++lines; };
    PrintCommandFigures("ExecuteChecked with traffic log (1,000)",
        CompareWithBareLink(session, commandFrame, Count, [&] { session.ExecuteChecked("#k"); }));
    Communication::Logger::SetLogger(nullptr);
    session.OnLog = nullptr;
    model.SetErrorMode(ehmDisplayOnPrinter);
    session.Close();
}

// Each round: the call in mode 0, then in mode 3, on two sessions of their
// own, so that both see the same machine load.
template <typename TCall>
void CompareModes(const char* name, TDeviceSession& plain, TDeviceSession& automatic, int count, TCall call)
{
    std::vector<double> inPlain, inAutomatic;
    inPlain.reserve(size_t(count));
    inAutomatic.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        call(plain);
        const auto t1 = Clock::now();
        call(automatic);
        const auto t2 = Clock::now();
        inPlain.push_back(Microseconds(t1 - t0));
        inAutomatic.push_back(Microseconds(t2 - t1));
    }
    std::printf("%-44s mode 0 median %8.1f us | mode 3 median %8.1f us (p90 %8.1f) | mode 3 adds %7.1f us\n", name,
        Median(inPlain), Median(inAutomatic), Percentile(inAutomatic, 0.9), Median(inAutomatic) - Median(inPlain));
}

void ModeFigures(quint16 plainPort, TPrinterModel& plainModel, quint16 automaticPort, TPrinterModel& automaticModel)
{
    constexpr int Count = 1000;
    TDeviceSession plain;
    plain.Open(EmulatorConfig::Client(plainPort, 2000));
    TDeviceSession automatic;
    automatic.Open(EmulatorConfig::Client(automaticPort, 2000));
    automaticModel.SetErrorMode(ehmAutoSend);
    automatic.SetErrorHandlingMode(ehmAutoSend);
    for (TPrinterModel* model : { &plainModel, &automaticModel })
        model->Answer("#v", "#V3.00 ORVANTA FP-1/");
    for (int i = 0; i < 50; ++i) { // warm-up
        plain.SendAndReceive("#v", false);
        automatic.SendAndReceive("#v", false);
    }
    CompareModes("SendAndReceive, mode 3 against 0 (1,000)", plain, automatic, Count,
        [](TDeviceSession& session) { session.SendAndReceive("#v", false); });
    // In mode 0 a checked command waits for nothing; in mode 3 for its result.
    CompareModes("ExecuteChecked, mode 3 against 0 (1,000)", plain, automatic, Count,
        [](TDeviceSession& session) { session.ExecuteChecked("#k"); });

    // With nothing abandoned, a command only looks at the count of frames
    // owed and at whether its link dropped; the second is the one that costs
    // anything.
    constexpr int Checks = 10'000'000;
    const TCommunication& link = plain.Communication();
    int lost = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < Checks; ++i)
        lost += link.ConnectionLost() ? 1 : 0;
    const double perCommandNs = Microseconds(Clock::now() - t0) * 1000.0 / Checks;
    std::vector<double> reads;
    for (int i = 0; i < Count; ++i) {
        const auto t1 = Clock::now();
        plain.SendAndReceive("#v", false);
        reads.push_back(Microseconds(Clock::now() - t1));
    }
    std::printf("Abandoned-request rule, nothing abandoned:    %6.1f ns per command (%.4f %% of a mode-0 read of "
                "%.1f us)%s\n",
        perCommandNs, perCommandNs / 10.0 / Median(reads), Median(reads), lost ? " [a link dropped]" : "");
    plain.Close();
    automatic.Close();
}

void DownloadFigures(quint16 port, TPrinterModel& model)
{
    TDeviceSession session;
    session.Open(EmulatorConfig::Client(port, 2000));
    const QByteArray payload = QByteArray(8 * 1024 * 1024, 'A').toBase64().left(8 * 1024 * 1024);
    for (const int chunkSize : { 2048, 8192, 32768 }) {
        TPrinterModel::TReportScript report;
        report.Data = payload;
        report.ChunkSize = chunkSize;
        model.SetReport(report);
        TGeneratedReportRequest request;
        request.MaxDataSize = QString::number(chunkSize);
        auto t0 = Clock::now();
        const TGeneratedReportChunk result = session.ReadGeneratedReport(request, nullptr);
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (result.Data != payload) {
            std::fprintf(stderr, "report download returned wrong data\n");
            std::exit(1);
        }
        std::printf("Report download, %5d-character chunks:       %6.1f MB/s of payload (%d MB in %.2f s)\n", chunkSize,
            double(payload.size()) / seconds / 1e6, int(payload.size() / (1024 * 1024)), seconds);

        TPrinterModel::TEDocumentScript document;
        document.JWS = payload.left(payload.size() / 2);
        document.PNG = payload.mid(payload.size() / 2);
        document.ChunkSize = chunkSize;
        model.SetEDocument(document);
        t0 = Clock::now();
        const TEDocumentDownload edoc = session.ReadEDocument(TEDocumentRequest(), 0, nullptr);
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (edoc.JWS + edoc.PNGBase64 != payload) {
            std::fprintf(stderr, "e-document download returned wrong data\n");
            std::exit(1);
        }
        std::printf("E-document download, %5d-character chunks:   %6.1f MB/s of payload (%d MB in %.2f s)\n", chunkSize,
            double(payload.size()) / seconds / 1e6, int(payload.size() / (1024 * 1024)), seconds);
    }
    session.Close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TPrinterEmulator printer;
    TPrinterModel model;
    printer.SetResponder(model.Responder());
    const quint16 port = printer.Listen();
    TPrinterEmulator automaticPrinter;
    TPrinterModel automaticModel;
    automaticPrinter.SetResponder(automaticModel.Responder());
    const quint16 automaticPort = automaticPrinter.Listen();
    try {
        CommandFigures(port, model);
        ModeFigures(port, model, automaticPort, automaticModel);
        DownloadFigures(port, model);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    return 0;
}
