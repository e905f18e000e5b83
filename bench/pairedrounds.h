#pragma once
// Sides of one comparison (the program's layer and the bare statements
// giving the same result) measured round by round: each round runs every
// side once, the order rotating from round to round, so that no side always
// runs first (a warmer cache, a machine getting busier or quieter). The
// figure of a side against another is the median of their per-round
// ratios, which a disturbed round moves less than it moves either median.
#include "timing.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

class PairedRounds {
public:
    // A side does its untimed preparation itself and returns the
    // milliseconds of its timed part (see msOf()).
    using Side = std::function<double()>;

    explicit PairedRounds(std::vector<Side> sides) : sides_(std::move(sides)), ms_(sides_.size()) {}

    void run(int rounds)
    {
        for (int r = 0; r < rounds; ++r, ++turn_)
            for (size_t i = 0; i < sides_.size(); ++i) {
                const size_t s = (i + size_t(turn_)) % sides_.size();
                ms_[s].push_back(sides_[s]());
            }
    }

    double median(size_t side) const { return ::median(ms_[side]); }
    // The median of side's per-round ratios to base.
    double ratio(size_t side, size_t base) const { return ::median(ratios(side, base)); }
    std::vector<double> ratios(size_t side, size_t base) const
    {
        std::vector<double> r;
        for (size_t i = 0; i < ms_[side].size(); ++i)
            r.push_back(ms_[side][i] / ms_[base][i]);
        return r;
    }
    // The median of side's per-round ratios to the fastest of `bases` in
    // each round: the tightest of several floors.
    double ratioToFastest(size_t side, const std::vector<size_t>& bases) const
    {
        std::vector<double> r;
        for (size_t i = 0; i < ms_[side].size(); ++i) {
            double floor = ms_[bases.front()][i];
            for (const size_t b : bases)
                floor = std::min(floor, ms_[b][i]);
            r.push_back(ms_[side][i] / floor);
        }
        return ::median(r);
    }
    QString spread(size_t side) const
    {
        const auto [lo, hi] = std::minmax_element(ms_[side].begin(), ms_[side].end());
        return QStringLiteral("%1-%2").arg(*lo, 0, 'f', 2).arg(*hi, 0, 'f', 2);
    }

    // "work  layer 3.10 ms (2.9-3.5)  bare 2.80 ms (...)  ratio 1.11x"
    void print(const char* work, size_t side = 1, size_t base = 0, const char* sideName = "layer",
               const char* baseName = "bare") const
    {
        std::printf("%-40s %s %8.2f ms (%s)  %s %8.2f ms (%s)  ratio %5.2fx\n", work, sideName, median(side),
                    qPrintable(spread(side)), baseName, median(base), qPrintable(spread(base)), ratio(side, base));
        std::fflush(stdout);
    }


private:
    std::vector<Side> sides_;
    std::vector<std::vector<double>> ms_;
    int turn_ = 0;
};
