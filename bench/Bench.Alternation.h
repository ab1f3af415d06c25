#pragma once

// Two sides of a comparison timed in alternating batches, so that whatever
// else the machine does weighs on both alike: each pair runs one batch of
// each side, the base first in even pairs and last in odd ones, and the
// comparison is taken pair by pair (the median of the pairs' ratios), never
// as the ratio of figures measured at different times.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Bench::Alternation {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which that fraction of the values lies.
inline double Quantile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5))];
}

class TAlternation
{
public:
    // Runs one pair. A side's batch answers its own figure (a time), or a
    // negative value when it failed; then nothing is recorded and the answer
    // is false.
    template <typename TBase, typename TMeasured> bool RunPair(TBase&& base, TMeasured&& measured)
    {
        const bool baseFirst = FBase.size() % 2 == 0;
        const double first = baseFirst ? base() : measured();
        if (first < 0)
            return false;
        const double second = baseFirst ? measured() : base();
        if (second < 0)
            return false;
        FBase.push_back(baseFirst ? first : second);
        FMeasured.push_back(baseFirst ? second : first);
        return true;
    }

    template <typename TBase, typename TMeasured> bool RunPairs(int pairs, TBase&& base, TMeasured&& measured)
    {
        for (int pair = 0; pair < pairs; ++pair)
            if (!RunPair(base, measured))
                return false;
        return true;
    }

    int Pairs() const { return int(FBase.size()); }
    double BaseMedian() const { return Median(FBase); }
    double MeasuredMedian() const { return Median(FMeasured); }

    // The measured side against the base, pair by pair.
    std::vector<double> Ratios() const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < FBase.size(); ++i)
            ratios.push_back(FBase[i] > 0 ? FMeasured[i] / FBase[i] : 0);
        return ratios;
    }
    std::vector<double> Differences() const
    {
        std::vector<double> differences;
        for (size_t i = 0; i < FBase.size(); ++i)
            differences.push_back(FMeasured[i] - FBase[i]);
        return differences;
    }
    double RatioMedian() const { return Median(Ratios()); }
    double DifferenceMedian() const { return Median(Differences()); }

private:
    std::vector<double> FBase;
    std::vector<double> FMeasured;
};

// Runs batches of one side until its time settles: until the median of the
// last window of batch figures is no longer lower than the median of the
// window before it by more than the tolerance (a JIT compiler, caches and
// lazily made tables speed the first renders up). Answers the batches run,
// or -1 when a batch failed; the batches are capped, and a side still
// getting faster at the cap answers the cap, and settled false.
template <typename TBatch>
int WarmUp(TBatch&& batch, bool& settled, int window = 5, int maxBatches = 200, double tolerance = 0.02)
{
    std::vector<double> figures;
    settled = false;
    while (int(figures.size()) < maxBatches) {
        const double figure = batch();
        if (figure < 0)
            return -1;
        figures.push_back(figure);
        const size_t n = figures.size();
        if (n < size_t(2 * window))
            continue;
        const std::vector<double> earlier(figures.end() - 2 * window, figures.end() - window);
        const std::vector<double> latest(figures.end() - window, figures.end());
        if (Median(latest) >= (1 - tolerance) * Median(earlier)) {
            settled = true;
            break;
        }
    }
    return int(figures.size());
}

} // namespace Bench::Alternation
