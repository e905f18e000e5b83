#pragma once
// Where the benchmarks keep their shops and how large the history is:
// HISTORY_DIR=dir keeps the shops in dir (HISTORY_KEEP=1 then uses the ones
// already there, see shop.h), HISTORY_DOCUMENTS sets the documents of the
// ten-year history.
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "windowkit/choicelists.h"
#include "shop.h"

#include <QDir>
#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

inline void execOn(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

// The folder of the shops: HISTORY_DIR, or `fallback`.
inline QString shopDir(const QString& fallback)
{
    const QString dir = qEnvironmentVariableIsSet("HISTORY_DIR") ? qEnvironmentVariable("HISTORY_DIR") + QLatin1Char('/')
                                                                 : fallback;
    QDir().mkpath(dir);
    return dir;
}

// The documents of the ten-year history: HISTORY_DOCUMENTS, 100,000 by default.
inline int historyDocuments()
{
    return qEnvironmentVariableIsSet("HISTORY_DOCUMENTS") ? qEnvironmentVariableIntValue("HISTORY_DOCUMENTS") : 100000;
}

// The ten-year shop, made in shopDir(fallbackDir) or kept there, opened
// through the data module with an operator who sees every document.
inline void UseTenYearShop(const QString& fallbackDir)
{
    const QString file = shopDir(fallbackDir) + QStringLiteral("history.mdb");
    MakeShop(file, Connection::NewPageSize, historyDocuments(), Global->dbPassword);
    dbhouse->closeAll();
    dbhouse->setDatabase(file, Global->dbPassword);
    dbhouse->adoconn.open();
    dbhouse->adobd.open();
    OperatorName = CurrentUserName = QStringLiteral("张三");
    CurrentUserId = QStringLiteral("001");
    CurrentUserScope = AllChoice;
}
