#pragma once
// The shops the benchmarks measure on: a database from the schema, as
// scripts/makedb makes it, with a generated history of `documents`
// documents. HISTORY_DIR=dir keeps the shops in dir and HISTORY_KEEP=1 uses
// the ones already there, for trying a change again and again.
#include "historygen.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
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

// A database from the schema with pages of pageSize and the shop's history
// of `documents` in it.
inline void makeShop(const QString& file, int pageSize, int documents, const QString& key)
{
    if (qEnvironmentVariableIsSet("HISTORY_KEEP") && QFile::exists(file))
        return;
    QFile::remove(file);
    QFile schema(QStringLiteral(SB_SOURCE_DIR "/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("no schema");
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection::keyHandle(h, key.toUtf8(), pageSize);
    execOn(h, schema.readAll().constData());
    HistorySize size;
    size.documents = documents;
    QElapsedTimer t;
    t.start();
    const HistoryCounts c = GenerateHistory(h, size);
    sqlite3_close(h);
    std::printf("built %s: %lld documents, %lld lines, %lld payments, %d KB pages, %.0f MB, in %.1f s\n",
                qPrintable(QFileInfo(file).fileName()), c.documents, c.lines, c.payments, pageSize / 1024,
                QFileInfo(file).size() / 1048576.0, t.elapsed() / 1000.0);
    std::fflush(stdout);
}
