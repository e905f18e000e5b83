#pragma once
// Statements run on a connection's handle as they are written: what a test
// does to a database that no function of the program does (a pragma, an
// attached copy, a table dropped to damage a file).
#include "platform/db/connection.h"
#include "platform/db/sqliteerror.h"

#include <QString>
#include <sqlite3.h>

inline void RawExec(Connection& c, const QString& sql)
{
    if (sqlite3_exec(c.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseSqliteError(c.handle(), true);
}
