// The readable sequence notation of the raw-sequence views: a ".seq" file
// of 1 MiB (their size limit) shown, saved, sent and re-framed, and texts
// whose escapes keep failing or nest. Each is timed at a quarter of the size
// and at the full size: linear work gives a ratio of about 4.
#include "Common.Conversions.h"
#include "Protocol.SequenceCodec.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
constexpr qsizetype MiB = 1024 * 1024;

// The best of three runs, in seconds.
double Seconds(const std::function<void()>& work)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

QByteArray RandomBytes(qsizetype size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

struct TCase
{
    const char* Name;
    std::function<QString(qsizetype size)> Text; // the notation of about size characters
    std::function<void(const QString& text)> Work;
};

} // namespace

int main()
{
    using namespace Protocol::SequenceCodec;
    qsizetype sink = 0;
    const TCase cases[] = {
        { "1 MiB .seq file decoded (\"Wyślij\", \"Zapisz\")",
            [](qsizetype size) { return EncodeSequence(RandomBytes(size)); },
            [&](const QString& text) { sink += DecodeSequence(text).size(); } },
        { "1 MiB .seq file re-framed (\"CRC\")", [](qsizetype size) { return EncodeSequence(RandomBytes(size)); },
            [&](const QString& text) { sink += EncodeSequence(ReframeWithCheck(DecodeSequence(text))).size(); } },
        { "1 MiB of bytes encoded (\"Otwórz\")", [](qsizetype size) { return QString::fromLatin1(RandomBytes(size)); },
            [&](const QString& text) { sink += EncodeSequence(text.toLatin1()).size(); } },
        { "\"<\" before an escape that never closes",
            [](qsizetype size) { return QString(size / 2, u'<') + QStringLiteral("#$") + QString(size / 2, u'0'); },
            [&](const QString& text) { sink += DecodeSequence(text).size(); } },
        { "escapes that make escapes",
            [](qsizetype size) { return QStringLiteral("<#$3C>").repeated(size / 6) + QStringLiteral("#$41>"); },
            [&](const QString& text) { sink += DecodeSequence(text).size(); } },
        { "open markers, printable form", [](qsizetype size) { return QStringLiteral("<#$").repeated(size / 3); },
            [&](const QString& text) { sink += TConverter::PrintableToStr(text).size(); } },
    };
    // The first decoding of a file, in memory the process has never used:
    // what "Wyślij" costs the first time.
    {
        const QString file = cases[0].Text(MiB);
        const auto start = Clock::now();
        cases[0].Work(file);
        std::printf("%-50s %9lld characters: %8.1f ms, first run in fresh memory\n", cases[0].Name,
            static_cast<long long>(file.size()),
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // From here on the allocator keeps what it got: a large block is no
    // longer mapped and unmapped on each run, whose page faults some kernels
    // make cost more than the decoding itself, and the ratios show the work.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    bool linear = true;
    for (const TCase& c : cases) {
        const QString quarter = c.Text(MiB / 4);
        const QString whole = c.Text(MiB);
        const double small = Seconds([&] { c.Work(quarter); });
        const double large = Seconds([&] { c.Work(whole); });
        const double ratio = large / std::max(small, 1e-9);
        std::printf("%-50s %9lld characters: %8.1f ms; a quarter of it %7.1f ms, ratio %.2f\n", c.Name,
            static_cast<long long>(whole.size()), large * 1e3, small * 1e3, ratio);
        // Linear: about 4; well short of the 16 of quadratic work.
        linear = linear && ratio <= 8;
    }
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return linear ? 0 : 1;
}
