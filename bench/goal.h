#pragma once
// The bound a benchmark holds its program to. A figure over its goal is
// said on a line of its own, and the benchmark ends failing: a program made
// slower (or larger) than its bound is caught, not only printed.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

// Whether `figure` (a ratio, or megabytes) stays within `goal`; when it
// does not, says so and fails the benchmark.
inline bool withinGoal(const std::string& what, double figure, double goal, const char* unit = "x")
{
    if (figure <= goal)
        return true;
    std::fprintf(stderr, "OVER THE GOAL: %s: %.2f%s, the goal is %.2f%s\n", what.c_str(), figure, unit, goal, unit);
    std::printf("OVER THE GOAL: %s: %.2f%s, the goal is %.2f%s\n", what.c_str(), figure, unit, goal, unit);
    std::fflush(stdout);
    ADD_FAILURE() << what << ": " << figure << unit << " over the goal of " << goal << unit;
    return false;
}
