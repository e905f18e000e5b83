#pragma once
// Timing helpers the benchmarks share.
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The milliseconds the work takes.
inline double msOf(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// The median of the round-by-round ratios of `side` to `base`.
inline double medianRatio(const std::vector<double>& side, const std::vector<double>& base)
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(side.size(), base.size()); ++i)
        r.push_back(side[i] / base[i]);
    return median(r);
}

// The processor time this process has used, in milliseconds: what a side
// costs itself, whatever else the machine runs meanwhile.
inline double cpuMsNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs `timed` (which returns its own milliseconds), adding the processor
// time it used to `cpu`.
inline double withCpu(std::vector<double>& cpu, const std::function<double()>& timed)
{
    const double before = cpuMsNow();
    const double ms = timed();
    cpu.push_back(cpuMsNow() - before);
    return ms;
}
