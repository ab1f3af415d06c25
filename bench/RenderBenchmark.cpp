// The rendering library as its host uses it: a 60-line receipt with a QR
// code and a barcode through RenderPNG to PNG bytes, loaded by path, beside
// receiptline rendering the same receipt to SVG (installed from the committed
// package-lock.json with npm ci when the build folder has none, run by the
// system's Node.js as one process that renders on request). Each side is
// first warmed up until its time settles; then batches of ours and of
// receiptline's renders alternate, and the ratio is the median of the pairs'
// ratios. When receiptline cannot be installed or run, the ratio is printed
// as not measured. Then where the receipt's time goes, through this build's
// engine (only when the library timed is this build's): layout and glyph
// blits, code symbols, the page, PNG encoding. Then longer printouts: 1,000
// lines, and the cost per row, a printout of 20,000 lines against one of
// 10,000 alternately, whose ratio stays near 2 when the cost is linear.
// Exits with 1 when our median, our ratio to receiptline or the 20,000 to
// 10,000 ratio is over its limit, 2 when our library cannot be loaded or
// fails, 3 when all that was measured is within its limit but receiptline
// could not be measured.
#include "Bench.Alternation.h"
#include "Common.WholeFile.h"
#include "ORVPrintoutRendering.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RenderingEngine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <dlfcn.h>

#include <cstdio>
#include <vector>

namespace {

using Bench::Alternation::Median;
using Bench::Alternation::Quantile;
using Bench::Alternation::TAlternation;
using Bench::Alternation::WarmUp;

// Renders per batch, and the pairs of batches (ours, receiptline's) timed.
constexpr int BatchRenders = 20;
constexpr int Pairs = 41;
constexpr int BreakdownRuns = 200;
constexpr double LimitMs = 10.0;
// Ours to receiptline's, at most: one and a half times as fast.
constexpr double ReceiptlineRatioLimit = 0.67;
constexpr int RecordSize = 82;
constexpr int MediumLines = 1000;
constexpr int MediumRuns = 21;
// Lines of the two long printouts, and the most their times may differ by.
constexpr int ShortLines = 10000;
constexpr int LongLines = 20000;
constexpr int LongRuns = 11;
constexpr double RatioLimit = 2.2;
// The deadlock guard of one answer of receiptline's process and of npm ci.
constexpr int PeerTimeoutMs = 300000;

struct TReceipt
{
    std::vector<QByteArray> Lines;
    QByteArray QRCode;
    QByteArray Barcode;
};

TReceipt MakeReceipt()
{
    TReceipt receipt;
    receipt.Lines = { "          SKLEP SPOZYWCZY ORVANTA", "       ul. Przykladowa 1, 00-001 Warszawa",
        "             NIP 123-456-78-90", "2024-05-17 12:34                      nr 004711",
        "               PARAGON FISKALNY" };
    for (int i = 1; i <= 48; ++i)
        receipt.Lines.push_back(QByteArray("Towar nr ") + QByteArray::number(i).rightJustified(2, '0') + "   "
            + QByteArray::number(i % 5 + 1) + " x " + QByteArray::number(1.5 * i, 'f', 2).rightJustified(6) + " = "
            + QByteArray::number(1.5 * i * (i % 5 + 1), 'f', 2).rightJustified(7) + " A");
    receipt.Lines.insert(receipt.Lines.end(),
        { "------------------------------------------------", "SP.OP.A                               4321,00",
            "PTU A 23%                              807,98", "SUMA PTU                               807,98",
            "SUMA PLN                              4321,00", "Gotowka                               4321,00",
            "            00042 #Kasa 1   Kasjer 7" });
    receipt.QRCode = "https://e.example.pl/paragon?nr=004711&suma=4321.00";
    receipt.Barcode = "004711202405171234";
    return receipt;
}

QByteArray Record(quint32 flags, const QByteArray& payload)
{
    QByteArray record;
    for (int i = 0; i < 4; ++i)
        record += char((flags >> (8 * i)) & 0xFF);
    record += '@';
    record += '\0';
    record += payload.leftJustified(RecordSize, ' ', true);
    return record;
}

QByteArray Records(const TReceipt& receipt)
{
    QByteArray stream;
    bool first = true;
    for (const QByteArray& line : receipt.Lines) {
        stream += Record(first ? 0x80 : 0, line);
        first = false;
    }
    stream += Record(0,
        "\xbd"
        "EAN 060 04 "
            + receipt.Barcode);
    stream += Record(0,
        "QRT" + QByteArray::number(receipt.QRCode.size()).rightJustified(7, '0') + QByteArray(6, ' ') + "  4"
            + receipt.QRCode);
    return stream;
}

// The receipt's goods lines repeated to a printout of that many lines.
QByteArray LongPrintout(const TReceipt& receipt, int lines)
{
    QByteArray stream;
    for (int i = 0; i < lines; ++i)
        stream += Record(i == 0 ? 0x80 : 0, receipt.Lines[size_t(5 + i % 48)]);
    return stream;
}

struct TExports
{
    TRenderPNG RenderPng = nullptr;
    TFreeAndNilOutput FreeOutput = nullptr;
};

// Milliseconds of one RenderPNG of the stream, or a negative value when it
// fails.
double RenderMs(const TExports& exports, const QByteArray& stream, int32_t& pngSize)
{
    void* output = nullptr;
    QElapsedTimer timer;
    timer.start();
    const int32_t result = exports.RenderPng(reinterpret_cast<const uint8_t*>(stream.constData()),
        int32_t(stream.size()), &output, &pngSize, RecordSize, nullptr);
    exports.FreeOutput(&output);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (result != 0) {
        std::fprintf(stderr, "RenderPNG answered %d\n", int(result));
        return -1;
    }
    return elapsed;
}

// The median of runs renders of the stream through RenderPNG, or a negative
// value when one fails.
double MedianMs(const TExports& exports, const QByteArray& stream, int runs, int32_t& pngSize)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        times.push_back(RenderMs(exports, stream, pngSize));
        if (times.back() < 0)
            return -1;
    }
    return Median(times);
}

bool SameContents(const QString& one, const QString& other)
{
    QFile a(one);
    QFile b(other);
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
}

// receiptline in one Node.js process that renders the receipt on request.
class TReceiptline
{
public:
    ~TReceiptline()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(10000)) {
            FProcess.kill();
            FProcess.waitForFinished(10000);
        }
    }

    // Installs receiptline into the build folder when it has none (or its
    // pinned lock file changed), starts the process and waits until it is
    // ready; false with Failure() when it cannot.
    bool Start(const TReceipt& receipt)
    {
        const QString nodejs = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
        const QString node = !nodejs.isEmpty() ? nodejs : QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            return Fail(QStringLiteral("Node.js is missing"));
        const QDir source(QStringLiteral(RECEIPTLINE_SOURCE_DIR));
        const QDir work(QStringLiteral(RECEIPTLINE_WORK_DIR));
        QDir().mkpath(work.path());
        bool lockChanged = false;
        for (const char* name : { "package.json", "package-lock.json", "render.js" }) {
            const QString from = source.filePath(QLatin1String(name));
            const QString to = work.filePath(QLatin1String(name));
            if (SameContents(from, to))
                continue;
            lockChanged = lockChanged || QLatin1String(name) == QLatin1String("package-lock.json");
            QFile::remove(to);
            if (!QFile::copy(from, to))
                return Fail(QStringLiteral("cannot copy %1 into %2").arg(from, work.path()));
        }
        if (lockChanged || !QFileInfo::exists(work.filePath(QStringLiteral("node_modules/receiptline/package.json"))))
            if (!Install(work))
                return false;
        QByteArray text;
        for (const QByteArray& line : receipt.Lines)
            text += line + '\n';
        text += "BAR " + receipt.Barcode + "\nQR " + receipt.QRCode + '\n';
        const QString textFile = work.filePath(QStringLiteral("receipt.txt"));
        try {
            Common::WholeFile::Write(textFile, text);
        } catch (const EFileWriteError& e) {
            return Fail(QStringLiteral("cannot write its receipt to %1: %2").arg(textFile, e.Reason()));
        }
        FProcess.setWorkingDirectory(work.path());
        FProcess.start(node, { QStringLiteral("render.js"), textFile });
        QByteArray ready;
        if (!ReadLine(ready) || !ready.startsWith("receiptline "))
            return Fail(QStringLiteral("its process did not start"));
        FVersion = QString::fromLatin1(ready.mid(12));
        return true;
    }

    // The median milliseconds of one render in a batch of count, or -1 when
    // the process failed.
    double Batch(int count)
    {
        FProcess.write(QByteArray::number(count) + '\n');
        QByteArray answer;
        bool number = false;
        const double median = ReadLine(answer) ? answer.toDouble(&number) : -1;
        if (!number || median <= 0) {
            Fail(QStringLiteral("its render failed"));
            return -1;
        }
        return median;
    }

    QString Version() const { return FVersion; }
    QString Failure() const { return FFailure; }

private:
    bool Install(const QDir& work)
    {
        const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
        if (npm.isEmpty())
            return Fail(QStringLiteral("it is not installed and npm is missing"));
        QProcess install;
        install.setWorkingDirectory(work.path());
        install.setProcessChannelMode(QProcess::MergedChannels);
        // The lock file pins every package and its checksum; no install
        // scripts run.
        install.start(npm, { "ci", "--ignore-scripts", "--no-audit", "--no-fund" });
        if (!install.waitForFinished(PeerTimeoutMs) || install.exitStatus() != QProcess::NormalExit
            || install.exitCode() != 0) {
            // Without its lock file the folder counts as not installed, so
            // the next run tries again instead of using what is left.
            QFile::remove(work.filePath(QStringLiteral("package-lock.json")));
            return Fail(QStringLiteral("it could not be installed (npm ci failed)\n")
                + QString::fromLocal8Bit(install.readAll()).trimmed());
        }
        return true;
    }

    bool ReadLine(QByteArray& line)
    {
        const QDeadlineTimer deadline(PeerTimeoutMs);
        while (!FProcess.canReadLine()) {
            if (FProcess.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            FProcess.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        line = FProcess.readLine().trimmed();
        return true;
    }

    bool Fail(const QString& reason)
    {
        if (FFailure.isEmpty()) {
            FFailure = reason;
            const QString errors
                = FProcess.isOpen() ? QString::fromLocal8Bit(FProcess.readAllStandardError()).trimmed() : QString();
            if (!errors.isEmpty())
                FFailure += QLatin1Char('\n') + errors;
        }
        return false;
    }

    QProcess FProcess;
    QString FVersion;
    QString FFailure;
};

// The receipt through this build's engine, each render telling where its
// time went: the median of each part.
void PrintBreakdown(const QByteArray& stream)
{
    const auto batch = [&] {
        std::vector<double> times;
        for (int run = 0; run < BatchRenders; ++run) {
            QElapsedTimer timer;
            timer.start();
            RenderingEngine::RenderRecordBytes(stream, RecordSize);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        return Median(times);
    };
    bool settled = false;
    WarmUp(batch, settled);
    std::vector<double> layout, codes, page, png, total;
    for (int run = 0; run < BreakdownRuns; ++run) {
        RenderingEngine::TRenderTimes times;
        QElapsedTimer timer;
        timer.start();
        RenderingEngine::RenderRecordBytes(stream, RecordSize, {}, &times);
        total.push_back(timer.nsecsElapsed() / 1e6);
        layout.push_back(times.Layout / 1e6);
        codes.push_back(times.Codes / 1e6);
        page.push_back(times.Page / 1e6);
        png.push_back(times.Png / 1e6);
    }
    std::printf("Where the receipt's time goes (this build's engine, medians of %d renders): layout and glyph blits "
                "%.3f ms, code symbols %.3f ms, page allocation and cropping %.3f ms, PNG encoding %.3f ms; whole "
                "render %.3f ms\n",
        BreakdownRuns, Median(layout), Median(codes), Median(page), Median(png), Median(total));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Another build of the library may be named, to compare with.
    const QByteArray path = argc > 1 ? QByteArray(argv[1]) : QByteArray(ORV_LIBRARY_PATH);
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.constData(), dlerror());
        return 2;
    }
    TExports exports;
    *reinterpret_cast<void**>(&exports.RenderPng) = dlsym(library, "RenderPNG");
    *reinterpret_cast<void**>(&exports.FreeOutput) = dlsym(library, "FreeAndNilOutput");
    if (!exports.RenderPng || !exports.FreeOutput) {
        std::fprintf(stderr, "the library lacks its exports\n");
        return 2;
    }
    const TReceipt receipt = MakeReceipt();
    const QByteArray stream = Records(receipt);
    int32_t pngSize = 0;
    const auto ours = [&] { return MedianMs(exports, stream, BatchRenders, pngSize); };

    TReceiptline receiptline;
    bool peerRuns = receiptline.Start(receipt);
    const auto theirs = [&] { return receiptline.Batch(BatchRenders); };

    bool oursSettled = false;
    const int ourWarmUps = WarmUp(ours, oursSettled);
    if (ourWarmUps < 0)
        return 2;
    bool theirsSettled = false;
    const int theirWarmUps = peerRuns ? WarmUp(theirs, theirsSettled) : 0;
    peerRuns = peerRuns && theirWarmUps > 0;

    TAlternation pairs;
    std::vector<double> oursAlone;
    if (peerRuns && !pairs.RunPairs(Pairs, theirs, ours)) {
        // Whose batch failed: a failed render of ours stops the benchmark.
        if (!receiptline.Failure().isEmpty())
            peerRuns = false;
        else
            return 2;
    }
    if (!peerRuns)
        for (int batch = 0; batch < Pairs; ++batch) {
            oursAlone.push_back(ours());
            if (oursAlone.back() < 0)
                return 2;
        }
    const double median = peerRuns ? pairs.MeasuredMedian() : Median(oursAlone);
    std::printf("RenderPNG (PNG bytes) median: %.3f ms, limit %.0f ms: %s; %zu lines, a QR code and a barcode, "
                "%d bytes of PNG, %d batches of %d renders after %d warm-up renders%s\n",
        median, LimitMs, median <= LimitMs ? "within" : "OVER", receipt.Lines.size(), int(pngSize), Pairs, BatchRenders,
        ourWarmUps * BatchRenders, oursSettled ? "" : " (still getting faster)");

    // A ratio whose receiptline side was not measured, or was still getting
    // faster, is not judged: it would flatter ours.
    const bool ratioJudged = peerRuns && theirsSettled;
    const double ratio = peerRuns ? pairs.RatioMedian() : 0;
    const bool ratioWithin = ratioJudged && ratio <= ReceiptlineRatioLimit;
    if (peerRuns) {
        std::printf("receiptline %s (SVG) median: %.3f ms; %d batches of %d renders alternating with ours, after %d "
                    "warm-up renders%s\n",
            qPrintable(receiptline.Version()), pairs.BaseMedian(), Pairs, BatchRenders, theirWarmUps * BatchRenders,
            theirsSettled ? "" : " (still getting faster)");
        const std::vector<double> ratios = pairs.Ratios();
        std::printf("Ratio RenderPNG / receiptline: %.2f (median of %d pairs' ratios, the middle half %.2f to %.2f), "
                    "goal at most %.2f: %s\n",
            ratio, pairs.Pairs(), Quantile(ratios, 0.25), Quantile(ratios, 0.75), ReceiptlineRatioLimit,
            !ratioJudged      ? "not judged, receiptline was still getting faster"
                : ratioWithin ? "met"
                              : "NOT MET");
    } else {
        std::printf("receiptline: not measured, %s\n", qPrintable(receiptline.Failure()));
        std::printf("Ratio RenderPNG / receiptline: not measured, goal at most %.2f\n", ReceiptlineRatioLimit);
    }

    // The breakdown comes from this build's engine, linked in; it tells
    // nothing about another build named to compare with.
    if (QFileInfo(QString::fromLocal8Bit(path)).canonicalFilePath()
        == QFileInfo(QStringLiteral(ORV_LIBRARY_PATH)).canonicalFilePath()) {
        ProtectedMemory::Viewer::Fonts::LoadFonts();
        PrintBreakdown(stream);
    } else
        std::printf("Where the receipt's time goes: not shown, only this build's engine can tell, and the library "
                    "timed is %s\n",
            path.constData());

    const double medium = MedianMs(exports, LongPrintout(receipt, MediumLines), MediumRuns, pngSize);
    if (medium < 0)
        return 2;
    std::printf("RenderPNG %d lines: %.2f ms, %d bytes of PNG; median of %d runs\n", MediumLines, medium, int(pngSize),
        MediumRuns);

    const QByteArray shortStream = LongPrintout(receipt, ShortLines);
    const QByteArray longStream = LongPrintout(receipt, LongLines);
    TAlternation lengths;
    if (!lengths.RunPairs(
            LongRuns, [&] { return RenderMs(exports, shortStream, pngSize); },
            [&] { return RenderMs(exports, longStream, pngSize); }))
        return 2;
    dlclose(library);
    const double lengthRatio = lengths.RatioMedian();
    std::printf("RenderPNG %d lines: %.1f ms, %d lines: %.1f ms, ratio %.2f, limit %.1f: %s; medians of %d "
                "alternating pairs\n",
        ShortLines, lengths.BaseMedian(), LongLines, lengths.MeasuredMedian(), lengthRatio, RatioLimit,
        lengthRatio <= RatioLimit ? "within" : "OVER", LongRuns);
    if (median > LimitMs || lengthRatio > RatioLimit || (ratioJudged && !ratioWithin))
        return 1;
    return ratioJudged ? 0 : 3;
}
