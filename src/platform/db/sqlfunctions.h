#pragma once
struct sqlite3;

// Adds the small functions our statements use beyond SQLite's own:
// iif, len, left, right, mid, val, nz, ucase, lcase, and rounddec(x, n),
// x rounded to n decimals as figures show (roundDecimals).
void registerSqlFunctions(sqlite3* db);
