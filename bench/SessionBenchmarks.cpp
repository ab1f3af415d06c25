// Figures of the device session against the scripted printer on loopback:
//  - 1,000 short commands through the session, each paired with a bare round
//    trip of the same frame through the session's own link; the session's
//    extra cost per command at the median is the difference of the medians;
//  - chunked generated-report and e-document downloads with a printer that
//    answers at once, in payload megabytes per second.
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

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
    try {
        CommandFigures(port, model);
        DownloadFigures(port, model);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    return 0;
}
