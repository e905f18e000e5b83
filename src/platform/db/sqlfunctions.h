#pragma once
struct sqlite3;

// Adds the small functions our statements use beyond SQLite's own:
// iif, len, left, right, mid, val, nz, ucase, lcase.
void registerSqlFunctions(sqlite3* db);
