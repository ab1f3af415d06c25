// An answer that arrives in 1-byte pieces, the reader looking for the frame
// end after every piece (a reader woken by each append, the worst case):
// 4 MiB and 16 MiB alternately in the same run, the ratio taken pair by pair.
// The search goes on where it stopped, so four times the bytes should cost
// about four times the time, not sixteen.
#include "Bench.Alternation.h"
#include "Communication.IOBuffer.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(qsizetype answerSize)
{
    const QByteArray frameEnd("\x1B\\");
    TIOBuffer buffer;
    const QList<QByteArray> terminators { frameEnd };
    const QByteArray piece(1, 'x');
    const auto start = Clock::now();
    for (qsizetype i = 0; i < answerSize; ++i) {
        buffer.Append(piece);
        if (!buffer.Extract(2147483647, terminators).isEmpty()) {
            std::fprintf(stderr, "a frame end where there is none\n");
            return -1;
        }
    }
    buffer.Append(frameEnd);
    const QByteArray answer = buffer.Extract(2147483647, terminators);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (answer.size() != answerSize + frameEnd.size()) {
        std::fprintf(stderr, "the answer came back incomplete\n");
        return -1;
    }
    return seconds;
}

} // namespace

int main()
{
    constexpr qsizetype MiB = 1024 * 1024;
    constexpr int Pairs = 3;
    Bench::Alternation::TAlternation sizes;
    if (!sizes.RunPairs(
            Pairs, [] { return Seconds(4 * MiB); }, [] { return Seconds(16 * MiB); }))
        return 1;
    const double small = sizes.BaseMedian();
    const double large = sizes.MeasuredMedian();
    const double ratio = sizes.RatioMedian();
    std::printf("Answer in 1-byte pieces,  4 MiB: %7.2f s (%6.1f ns per byte)\n", small, small * 1e9 / (4 * MiB));
    std::printf("Answer in 1-byte pieces, 16 MiB: %7.2f s (%6.1f ns per byte)\n", large, large * 1e9 / (16 * MiB));
    std::printf(
        "16 MiB against 4 MiB: ratio %.2f (linear: 4, limit 5); medians of %d alternating pairs\n", ratio, Pairs);
    return ratio <= 5 ? 0 : 1;
}
