// The rendering library as its host uses it: a 60-line receipt with a QR
// code and a barcode through RenderPNG to PNG bytes, loaded by path. Prints
// the median of one render beside the median of receiptline rendering the
// same receipt to SVG in the same run (installed from the committed
// package-lock.json with npm ci, run by the system's Node.js) and their
// ratio; when receiptline cannot be installed or run, only our figure is
// printed, and the output says so. Then where the receipt's time goes,
// through the engine itself: layout and glyph blits, code symbols, the page,
// PNG encoding. Then longer printouts: 1,000 lines, and the cost per row, a
// printout of 20,000 lines against one of 10,000, whose ratio stays near 2
// when the cost is linear. Exits with 1 when our median, our ratio to
// receiptline or the 20,000 to 10,000 ratio is over its limit.
#include "ORVPrintoutRendering.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RenderingEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 200;
constexpr int WarmUps = 10;
constexpr double LimitMs = 10.0;
// Ours to receiptline's, at most: one and a half times as fast.
constexpr double ReceiptlineRatioLimit = 0.67;
constexpr int RecordSize = 82;
constexpr int MediumLines = 1000;
constexpr int MediumRuns = 21;
// Lines of the two long printouts, and the most their times may differ by.
constexpr int ShortLines = 10000;
constexpr int LongLines = 20000;
constexpr int LongRuns = 7;
constexpr double RatioLimit = 2.2;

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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

// The receiptline figure, or why there is none.
QString ReceiptlineFigure(const TReceipt& receipt)
{
    const QString node = !QStandardPaths::findExecutable(QStringLiteral("nodejs")).isEmpty()
        ? QStandardPaths::findExecutable(QStringLiteral("nodejs"))
        : QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (node.isEmpty() || npm.isEmpty())
        return QStringLiteral("receiptline: not run, Node.js or npm is missing; only our figure is shown.");
    const QDir source(QStringLiteral(RECEIPTLINE_SOURCE_DIR));
    const QDir work(QStringLiteral(RECEIPTLINE_WORK_DIR));
    QDir().mkpath(work.path());
    for (const char* name : { "package.json", "package-lock.json", "render.js" }) {
        QFile::remove(work.filePath(QLatin1String(name)));
        QFile::copy(source.filePath(QLatin1String(name)), work.filePath(QLatin1String(name)));
    }
    QProcess install;
    install.setWorkingDirectory(work.path());
    install.setProcessChannelMode(QProcess::MergedChannels);
    // The lock file pins every package and its checksum; no install scripts run.
    install.start(npm, { "ci", "--ignore-scripts", "--no-audit", "--no-fund" });
    if (!install.waitForFinished(300000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        return QStringLiteral("receiptline: could not be installed (npm ci failed); only our figure is shown.\n")
            + QString::fromLocal8Bit(install.readAll()).trimmed();
    QFile text(work.filePath(QStringLiteral("receipt.txt")));
    if (!text.open(QIODevice::WriteOnly))
        return QStringLiteral("receiptline: not run, cannot write its receipt; only our figure is shown.");
    for (const QByteArray& line : receipt.Lines)
        text.write(line + '\n');
    text.write("BAR " + receipt.Barcode + "\nQR " + receipt.QRCode + '\n');
    text.close();
    QProcess render;
    render.setWorkingDirectory(work.path());
    render.start(node, { QStringLiteral("render.js"), text.fileName(), QString::number(Runs) });
    if (!render.waitForFinished(300000) || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0)
        return QStringLiteral("receiptline: the render failed; only our figure is shown.\n")
            + QString::fromLocal8Bit(render.readAllStandardError()).trimmed();
    return QString::fromLocal8Bit(render.readAllStandardOutput()).trimmed();
}

// The median in receiptline's line, or a negative value.
double ReceiptlineMs(const QString& figure)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("median: ([0-9.]+) ms")).match(figure);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// The receipt through the engine itself, each render telling where its time
// went: the median of each part.
void PrintBreakdown(const QByteArray& stream)
{
    std::vector<double> layout, codes, page, png, total;
    for (int run = 0; run < WarmUps + Runs; ++run) {
        RenderingEngine::TRenderTimes times;
        QElapsedTimer timer;
        timer.start();
        RenderingEngine::RenderRecordBytes(stream, RecordSize, {}, &times);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (run < WarmUps)
            continue;
        layout.push_back(times.Layout / 1e6);
        codes.push_back(times.Codes / 1e6);
        page.push_back(times.Page / 1e6);
        png.push_back(times.Png / 1e6);
        total.push_back(elapsed);
    }
    std::printf("Where the receipt's time goes (the engine, medians of %d renders): layout and glyph blits %.3f ms, "
                "code symbols %.3f ms, page allocation and cropping %.3f ms, PNG encoding %.3f ms; whole render "
                "%.3f ms\n",
        Runs, Median(layout), Median(codes), Median(page), Median(png), Median(total));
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
    std::vector<double> times;
    int32_t pngSize = 0;
    for (int run = 0; run < WarmUps + Runs; ++run) {
        const double elapsed = RenderMs(exports, stream, pngSize);
        if (elapsed < 0)
            return 2;
        if (run >= WarmUps)
            times.push_back(elapsed);
    }
    const double median = Median(times);
    std::printf("RenderPNG (PNG bytes) median: %.3f ms, limit %.0f ms: %s; %zu lines, a QR code and a barcode, "
                "%d bytes of PNG, %d runs\n",
        median, LimitMs, median <= LimitMs ? "within" : "OVER", receipt.Lines.size(), int(pngSize), Runs);
    const QString figure = ReceiptlineFigure(receipt);
    std::printf("%s\n", qPrintable(figure));
    const double theirs = ReceiptlineMs(figure);
    const bool receiptlineWithin = theirs <= 0 || median / theirs <= ReceiptlineRatioLimit;
    if (theirs > 0)
        std::printf("Ratio RenderPNG / receiptline: %.2f, goal at most %.2f: %s\n", median / theirs,
            ReceiptlineRatioLimit, receiptlineWithin ? "met" : "NOT MET");

    ProtectedMemory::Viewer::Fonts::LoadFonts();
    PrintBreakdown(stream);

    const double medium = MedianMs(exports, LongPrintout(receipt, MediumLines), MediumRuns, pngSize);
    if (medium < 0)
        return 2;
    std::printf("RenderPNG %d lines: %.2f ms, %d bytes of PNG; median of %d runs\n", MediumLines, medium, int(pngSize),
        MediumRuns);

    std::vector<double> shortTimes;
    std::vector<double> longTimes;
    const QByteArray shortStream = LongPrintout(receipt, ShortLines);
    const QByteArray longStream = LongPrintout(receipt, LongLines);
    for (int run = 0; run < LongRuns; ++run) {
        shortTimes.push_back(RenderMs(exports, shortStream, pngSize));
        longTimes.push_back(RenderMs(exports, longStream, pngSize));
        if (shortTimes.back() < 0 || longTimes.back() < 0)
            return 2;
    }
    dlclose(library);
    const double ratio = Median(longTimes) / Median(shortTimes);
    std::printf("RenderPNG %d lines: %.1f ms, %d lines: %.1f ms, ratio %.2f, limit %.1f: %s; medians of %d runs\n",
        ShortLines, Median(shortTimes), LongLines, Median(longTimes), ratio, RatioLimit,
        ratio <= RatioLimit ? "within" : "OVER", LongRuns);
    return median <= LimitMs && ratio <= RatioLimit && receiptlineWithin ? 0 : 1;
}
