#pragma once
// A shop's database for the benchmarks: made from the schema as
// scripts/makedb makes it, with pages of the size given, and the history of
// `documents` written by the history generator. HISTORY_KEEP=1 uses a file
// already there instead (the generator gives the same rows for the same
// size), so that a change can be tried again and again.
#include "historygen.h"
#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

inline void MakeShop(const QString& file, int pageSize, int documents, const QString& key)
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
    char* err = nullptr;
    if (sqlite3_exec(h, schema.readAll().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "error";
        sqlite3_free(err);
        sqlite3_close(h);
        throw std::runtime_error(m);
    }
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

// The memory a handle's page cache holds now, in MB (each handle keeps up
// to Connection::PageCacheKiB of the pages it has read).
inline double pageCacheMB(sqlite3* h)
{
    int now = 0, highest = 0;
    sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &now, &highest, 0);
    return now / 1048576.0;
}

inline void printPageCache(sqlite3* h)
{
    std::printf("\npage cache of the shop's handle: %.1f MB held, at most %d MB\n", pageCacheMB(h),
                Connection::PageCacheKiB / 1024);
    std::fflush(stdout);
}
