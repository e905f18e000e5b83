#pragma once
// The check every benchmark makes before it times anything: that its two
// sides give the same result. A benchmark whose sides disagree times
// nothing worth a ratio, so it ends there, failing, with a line that says
// what differs.
#include <QString>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

// Whether the two sides of a benchmark agree; when they do not, says so on
// a line of its own (the caller then fails: ASSERT_TRUE(sidesAgree(...))).
template <class T>
bool sidesAgree(const std::string& what, const T& program, const T& bare)
{
    if (program == bare)
        return true;
    std::ostringstream line;
    line << "THE TWO SIDES DISAGREE: " << what;
    if constexpr (std::is_same_v<T, QString>)
        line << ": the program gives " << program.toStdString() << ", the bare work " << bare.toStdString();
    else if constexpr (requires(std::ostream& o, const T& v) { o << v; })
        line << ": the program gives " << program << ", the bare work " << bare;
    std::fprintf(stderr, "%s\n", line.str().c_str());
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
    return false;
}

// The same for a check that says where the sides differ itself: an empty
// difference is agreement.
inline bool sidesAgree(const std::string& what, const std::string& difference)
{
    if (difference.empty())
        return true;
    const std::string line = "THE TWO SIDES DISAGREE: " + what + ": " + difference;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return false;
}
