#pragma once
#include <optional>

struct sqlite3;

// Adds the small functions our statements use beyond SQLite's own:
// iif, len, left, right, mid, val, nz, ucase, lcase, rounddec(x, n), x
// rounded to n decimals as figures show (roundDecimals), and the aggregate
// shownsum(x, n), the total of x as its figures show at n decimals, added
// exactly (FigureTotal); then every function added by addNumberFunction.
void registerSqlFunctions(sqlite3* db);

// A rule of the books over numbers that statements take as an SQL function,
// so that the SQL and the C++ read one coding of it. Each argument is read
// as a number, NULL as 0; none (nullopt) gives NULL.
using NumberFunction = std::optional<double> (*)(const double* args);
// Adds `name` with `args` arguments (at most eight) to every handle opened
// from now on; a later call with the same name and count replaces it. The
// layer that owns the rule adds it before any connection opens.
void addNumberFunction(const char* name, int args, NumberFunction f);
